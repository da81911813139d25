// A store whose file cannot be written: the saved preferences are still read, one line says that
// progress will not be saved, and this run's changes live in memory without touching the file.
//
// The conditions are made so that they hold for root too (the tests run as root in CI): a file
// system shim that opens the store's file read-only or may not create files, and a file size
// limit, which the kernel enforces for every user, standing in for a full disk. The same
// conditions made with file modes are checked as well when the tests do not run as root.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/log.h"
#include "platform/prefs/pref_store.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePrefStore;

// A file system over the default one. "zorvan_read_only_file" opens the database file read-only
// and says so, as the operating system makes SQLite do for a file it may not write;
// "zorvan_no_new_files" refuses to create a file, as in a folder that may not be written.
int ReadOnlyFileOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                     int* outFlags) {
  auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
  if ((flags & SQLITE_OPEN_MAIN_DB) != 0) {
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  return real->xOpen(real, name, file, flags, outFlags);
}

int NoNewFilesOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                   int* outFlags) {
  auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
  if ((flags & SQLITE_OPEN_CREATE) != 0 && (name == nullptr || access(name, F_OK) != 0)) {
    return SQLITE_CANTOPEN;
  }
  return real->xOpen(real, name, file, flags, outFlags);
}

void RegisterShims() {
  static const bool registered = [] {
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs readOnlyFile = *real;
    readOnlyFile.zName = "zorvan_read_only_file";
    readOnlyFile.pAppData = real;
    readOnlyFile.xOpen = ReadOnlyFileOpen;
    static sqlite3_vfs noNewFiles = *real;
    noNewFiles.zName = "zorvan_no_new_files";
    noNewFiles.pAppData = real;
    noNewFiles.xOpen = NoNewFilesOpen;
    return sqlite3_vfs_register(&readOnlyFile, 0) == SQLITE_OK &&
           sqlite3_vfs_register(&noNewFiles, 0) == SQLITE_OK;
  }();
  ASSERT_TRUE(registered);
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Unwritable {
  const char* name;
  const char* vfs;     // the file system the store opens its file through
  bool fileSizeLimit;  // files may not grow: a full disk
  mode_t fileMode;     // 0: unchanged; needs a user other than root
  mode_t folderMode;   // 0: unchanged; needs a user other than root
};

void PrintTo(const Unwritable& u, std::ostream* out) {
  *out << u.name;
}

class PrefStoreUnwritableTest : public ::testing::TestWithParam<Unwritable> {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           fmt::format("zorvan_unwritable_{}_{}", GetParam().name, getpid());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    Lift();
    fs::remove_all(dir_);
  }
  // Makes the condition; false when it cannot be made for this user.
  bool Impose() {
    const Unwritable& u = GetParam();
    if ((u.fileMode != 0 || u.folderMode != 0) && geteuid() == 0) return false;
    if (u.fileMode != 0) fs::permissions(File(), static_cast<fs::perms>(u.fileMode));
    if (u.folderMode != 0) fs::permissions(dir_, static_cast<fs::perms>(u.folderMode));
    if (u.fileSizeLimit) {
      getrlimit(RLIMIT_FSIZE, &savedLimit_);
      rlimit limit = savedLimit_;
      limit.rlim_cur = 1024;  // below the size of the file and of its shared-memory index
      oldHandler_ = signal(SIGXFSZ, SIG_IGN);
      setrlimit(RLIMIT_FSIZE, &limit);
      limited_ = true;
    }
    return true;
  }
  void Lift() {
    if (limited_) {
      setrlimit(RLIMIT_FSIZE, &savedLimit_);
      signal(SIGXFSZ, oldHandler_);
      limited_ = false;
    }
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    std::error_code ec;
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
  }
  fs::path File() const { return dir_ / "prefs.sqlite3"; }

  fs::path dir_;
  rlimit savedLimit_{};
  bool limited_ = false;
  void (*oldHandler_)(int) = nullptr;
};

TEST_P(PrefStoreUnwritableTest, SavedValuesAreReadAndNothingIsWritten) {
  RegisterShims();
  {
    SqlitePrefStore store(File());
    store.SetInt("Easy_Level_Complete", 12);
    store.SetText("Name", "ann");
  }
  const std::string saved = Read(File());
  if (!Impose()) GTEST_SKIP() << "file modes do not hold for root";

  engine::LogCapture capture;
  {
    SqlitePrefStore store(File(), {.vfs = GetParam().vfs});
    ASSERT_EQ(capture.Lines().size(), 1u) << fmt::format("{}", fmt::join(capture.Texts(), "\n"));
    EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(capture.Contains(File().string())) << capture.Texts()[0];
    EXPECT_TRUE(capture.Contains("progress will not be saved")) << capture.Texts()[0];
    EXPECT_FALSE(store.Persistent());
    EXPECT_EQ(store.GetInt("Easy_Level_Complete"), 12);
    EXPECT_EQ(store.GetText("Name"), "ann");
    // This run goes on with its own changes.
    store.SetInt("Easy_Level_Complete", 13);
    store.Delete("Name");
    EXPECT_EQ(store.GetInt("Easy_Level_Complete"), 13);
    EXPECT_FALSE(store.Has("Name"));
  }
  EXPECT_EQ(capture.Lines().size(), 1u);
  Lift();
  EXPECT_TRUE(Read(File()) == saved) << "the file changed";
  SqlitePrefStore reopened(File());
  EXPECT_TRUE(reopened.Persistent());
  EXPECT_EQ(reopened.GetInt("Easy_Level_Complete"), 12);
  EXPECT_EQ(reopened.GetText("Name"), "ann");
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, PrefStoreUnwritableTest,
    ::testing::Values(Unwritable{"ReadOnlyFile", "zorvan_read_only_file", false, 0, 0},
                      Unwritable{"ReadOnlyFolder", "zorvan_no_new_files", false, 0, 0},
                      Unwritable{"FullDisk", nullptr, true, 0, 0},
                      Unwritable{"ReadOnlyFileMode", nullptr, false, 0444, 0},
                      Unwritable{"ReadOnlyFolderMode", nullptr, false, 0, 0555}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
