#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/prefs/pref_store.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePrefStore;

class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) /
           fmt::format("zorvan_{}_{}_{}", test->test_suite_name(), test->name(), getpid());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    engine::SetWallClock({});
    fs::remove_all(dir_);
  }
  fs::path File() const { return dir_ / "prefs.sqlite3"; }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }

  fs::path dir_;
};

TEST_F(PrefStoreTest, AbsentKeysGiveTheCallersDefault) {
  SqlitePrefStore store(File());
  EXPECT_EQ(store.GetInt("Coins"), 0);
  EXPECT_EQ(store.GetInt("Coins", 7), 7);
  EXPECT_EQ(store.GetText("Name"), "");
  EXPECT_EQ(store.GetText("Name", "guest"), "guest");
  EXPECT_FALSE(store.Has("Coins"));
  store.Delete("Coins");  // deleting an absent key is no error
  EXPECT_TRUE(store.Persistent());
}

// Every value comes back exactly, after the store has been closed and opened again. Keys are
// data: one that looks like SQL is just a key, and case matters.
TEST_F(PrefStoreTest, ValuesRoundTripThroughReopening) {
  const std::vector<std::pair<std::string, int32_t>> ints = {
      {"Coins", 100},
      {"coins", -1},
      {"COINS", std::numeric_limits<int32_t>::min()},
      {"max", std::numeric_limits<int32_t>::max()},
      {"zero", 0},
      {"", 42},
      {"x'); DROP TABLE prefs;--", 13},
      {"key with spaces and ünïcødé", 5},
  };
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"empty", ""},
      {"quotes", "it's \"quoted\" ''"},
      {"unicode", "Grüße 🎈 颜色 Ω"},
      {"sql", "'); DELETE FROM prefs; --"},
      {"long", std::string(100000, 'z')},
  };
  {
    SqlitePrefStore store(File());
    for (const auto& [key, value] : ints) store.SetInt(key, value);
    for (const auto& [key, value] : texts) store.SetText(key, value);
  }
  SqlitePrefStore store(File());
  for (const auto& [key, value] : ints) {
    EXPECT_EQ(store.GetInt(key, 99), value) << key;
    EXPECT_TRUE(store.Has(key)) << key;
  }
  for (const auto& [key, value] : texts) EXPECT_EQ(store.GetText(key, "absent"), value) << key;
  EXPECT_FALSE(store.Has("cOINS"));
  EXPECT_EQ(store.IntegrityCheck(), "ok");

  // The listing holds every key once, of its kind, in key (byte) order.
  std::map<std::string, std::string> expected;
  for (const auto& [key, value] : ints) expected[key] = "int " + std::to_string(value);
  for (const auto& [key, value] : texts) expected[key] = "text " + value;
  std::vector<std::pair<std::string, std::string>> listed;
  for (const auto& e : store.Entries()) {
    listed.emplace_back(e.key,
                        e.isText ? "text " + e.textValue : "int " + std::to_string(e.intValue));
  }
  EXPECT_EQ(listed,
            (std::vector<std::pair<std::string, std::string>>(expected.begin(), expected.end())));
}

TEST_F(PrefStoreTest, AKeyHoldsOneKindAndReadsTheOtherAsTheDefault) {
  SqlitePrefStore store(File());
  store.SetInt("k", 5);
  EXPECT_EQ(store.GetText("k", "def"), "def");
  EXPECT_TRUE(store.Has("k"));
  store.SetText("k", "five");
  EXPECT_EQ(store.GetInt("k", -3), -3);
  EXPECT_EQ(store.GetText("k"), "five");
  store.SetInt("k", 6);
  EXPECT_EQ(store.GetText("k", "def"), "def");
  EXPECT_EQ(store.GetInt("k"), 6);
}

TEST_F(PrefStoreTest, DeleteRemovesOneKeyAndDeleteAllEveryKey) {
  SqlitePrefStore store(File());
  store.SetInt("a", 1);
  store.SetText("b", "two");
  store.SetInt("c", 3);
  store.Delete("b");
  EXPECT_FALSE(store.Has("b"));
  EXPECT_EQ(store.GetText("b", "gone"), "gone");
  EXPECT_TRUE(store.Has("a"));
  EXPECT_TRUE(store.Has("c"));
  store.DeleteAll();
  EXPECT_FALSE(store.Has("a"));
  EXPECT_FALSE(store.Has("c"));
  store.SetInt("a", 4);
  EXPECT_EQ(store.GetInt("a"), 4);
}

// Another process holding the database: the write is refused with a message that names the key
// and the file; reads go on, and writes work again once the other side lets go.
TEST_F(PrefStoreTest, ARefusedWriteRaisesAnErrorNamingKeyAndFile) {
  SqlitePrefStore store(File(), {.busyTimeoutMs = 0});
  store.SetInt("Coins", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  try {
    store.SetInt("Coins", 2);
    ADD_FAILURE() << "the write went through";
  } catch (const engine::PrefStoreError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("\"Coins\""), std::string::npos) << what;
    EXPECT_NE(what.find(File().string()), std::string::npos) << what;
    EXPECT_NE(what.find("locked"), std::string::npos) << what;
  }
  EXPECT_THROW(store.DeleteAll(), engine::PrefStoreError);
  EXPECT_EQ(store.GetInt("Coins"), 1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store.SetInt("Coins", 3);
  EXPECT_EQ(store.GetInt("Coins"), 3);
}

// A damaged file or one that is not ours: one error line, the file kept aside under a
// timestamped name with its journal beside it, and a fresh, working store in its place.
struct BadFile {
  const char* name;
  void (*make)(const fs::path& file);
};

void Garbage(const fs::path& file) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += fmt::format("not a database {} \x01\xff\n", i);
  std::ofstream(file, std::ios::binary) << bytes;
  std::ofstream(fs::path(file) += "-wal", std::ios::binary) << "stray journal";
}

void Truncated(const fs::path& file) {
  {
    SqlitePrefStore store(file);
    for (int i = 0; i < 400; ++i) store.SetText(fmt::format("key{}", i), std::string(200, 'v'));
  }
  fs::resize_file(file, fs::file_size(file) / 2);
}

void ForeignTable(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, score REAL)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Someone else's database, without the store's table: taking it over would write into it.
void OtherTables(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE scores(name TEXT, score REAL); INSERT INTO scores VALUES('a', 1)",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void PrintTo(const BadFile& file, std::ostream* out) {
  *out << file.name;
}

class PrefStoreBadFileTest : public PrefStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PrefStoreBadFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
  engine::SetWallClock([] {
    return engine::WallTime(std::chrono::seconds(1798040701));  // 2026-12-23 15:45:01 UTC
  });
  GetParam().make(File());
  const std::string original = Read(File());
  const fs::path wal = fs::path(File()) += "-wal";
  const std::string originalWal = fs::exists(wal) ? Read(wal) : "";

  engine::LogCapture capture;
  {
    SqlitePrefStore store(File());
    EXPECT_TRUE(store.Persistent());
    EXPECT_FALSE(store.Has("key1"));
    store.SetInt("Coins", 7);
  }
  const fs::path aside = dir_ / "prefs.sqlite3.corrupt-20261223-154501";
  ASSERT_EQ(capture.Lines().size(), 1u) << fmt::format("{}", fmt::join(capture.Texts(), "\n"));
  EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Error);
  EXPECT_TRUE(capture.Contains(File().string())) << capture.Texts()[0];
  EXPECT_TRUE(capture.Contains(aside.filename().string())) << capture.Texts()[0];
  EXPECT_TRUE(Read(aside) == original) << "the moved file differs from the original";
  if (!originalWal.empty()) {
    EXPECT_EQ(Read(fs::path(aside) += "-wal"), originalWal);
  }

  capture.Clear();
  SqlitePrefStore reopened(File());
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(reopened.GetInt("Coins"), 7);
  EXPECT_EQ(reopened.IntegrityCheck(), "ok");
}

INSTANTIATE_TEST_SUITE_P(Files, PrefStoreBadFileTest,
                         ::testing::Values(BadFile{"Garbage", Garbage},
                                           BadFile{"TruncatedDatabase", Truncated},
                                           BadFile{"ForeignTable", ForeignTable},
                                           BadFile{"OtherTables", OtherTables}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreTest, ASecondBadFileInTheSameSecondGetsItsOwnName) {
  engine::SetWallClock([] { return engine::WallTime(std::chrono::seconds(1798040701)); });
  for (int i = 0; i < 2; ++i) {
    Write(File(), fmt::format("garbage number {} ............................................", i));
    SqlitePrefStore store(File());
  }
  EXPECT_EQ(Read(dir_ / "prefs.sqlite3.corrupt-20261223-154501").substr(0, 16), "garbage number 0");
  EXPECT_EQ(Read(dir_ / "prefs.sqlite3.corrupt-20261223-154501-2").substr(0, 16),
            "garbage number 1");
}

// A file that cannot be opened at all is left alone; the store keeps this run's values in memory.
TEST_F(PrefStoreTest, AFileThatCannotBeOpenedLeavesTheStoreInMemory) {
  Write(dir_ / "not_a_folder", "x");
  const fs::path file = dir_ / "not_a_folder" / "prefs.sqlite3";
  engine::LogCapture capture;
  SqlitePrefStore store(file);
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_TRUE(capture.Contains(file.string()));
  EXPECT_TRUE(capture.Contains("in memory"));
  EXPECT_FALSE(store.Persistent());
  store.SetInt("Coins", 3);
  EXPECT_EQ(store.GetInt("Coins"), 3);
}

// The game's own store opens lazily under the data folder, and closing lets it reopen there.
TEST_F(PrefStoreTest, TheProcessWideStoreOpensInTheDataFolder) {
  const testsupport::ScopedEnv data("ZORVAN_DATA_DIR", dir_.string());
  engine::Prefs().SetInt("Coins", 11);
  EXPECT_EQ(engine::DefaultPrefsFile(), File());
  EXPECT_TRUE(fs::exists(File()));
  engine::ClosePrefs();
  EXPECT_EQ(engine::Prefs().GetInt("Coins"), 11);
  engine::OpenPrefs(dir_ / "other.sqlite3");
  EXPECT_FALSE(engine::Prefs().Has("Coins"));
  engine::ClosePrefs();
}

// A store table that lost its primary key collected a row per write: it is rebuilt in place with
// the newest value of each key, with one line, and writes replace again.
TEST_F(PrefStoreTest, AStoreTableWithoutItsPrimaryKeyIsRebuiltKeepingTheNewestValues) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs(key TEXT, kind INTEGER, int_value INTEGER, "
                         "text_value TEXT);"
                         "INSERT INTO prefs VALUES('Easy_Level_Complete', 0, 3, NULL);"
                         "INSERT INTO prefs VALUES('Coins', 0, 100, NULL);"
                         "INSERT INTO prefs VALUES('Easy_Level_Complete', 0, 7, NULL);"
                         "INSERT INTO prefs VALUES('Name', 1, NULL, 'ann');"
                         "INSERT INTO prefs VALUES('Easy_Level_Complete', 0, 9, NULL);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  engine::LogCapture capture;
  {
    SqlitePrefStore store(File());
    ASSERT_EQ(capture.Lines().size(), 1u) << fmt::format("{}", fmt::join(capture.Texts(), "\n"));
    EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Warning);
    EXPECT_TRUE(capture.Contains(File().string()));
    EXPECT_TRUE(capture.Contains("2 older rows dropped")) << capture.Texts()[0];
    EXPECT_TRUE(store.Persistent());
    EXPECT_EQ(store.GetInt("Easy_Level_Complete"), 9) << "the newest row";
    EXPECT_EQ(store.GetInt("Coins"), 100);
    EXPECT_EQ(store.GetText("Name"), "ann");
    store.SetInt("Easy_Level_Complete", 10);
    EXPECT_EQ(store.Entries().size(), 3u);
  }
  capture.Clear();
  SqlitePrefStore reopened(File());
  EXPECT_TRUE(capture.Lines().empty()) << "repaired once";
  EXPECT_EQ(reopened.GetInt("Easy_Level_Complete"), 10);
  EXPECT_EQ(reopened.IntegrityCheck(), "ok");
}

// An integer kept as a text (by hand, or by an older writer) is read as that integer, with one
// warning line for the key; a text that is no whole number still reads as the default.
TEST_F(PrefStoreTest, AnIntegerKeptAsATextIsReadAsThatInteger) {
  SqlitePrefStore store(File());
  store.SetText("Easy_Level_Complete", "5");
  store.SetText("Name", "5 apples");
  store.SetText("Big", "99999999999");
  engine::LogCapture capture;
  EXPECT_EQ(store.GetInt("Easy_Level_Complete"), 5);
  EXPECT_EQ(store.GetInt("Easy_Level_Complete"), 5);
  EXPECT_EQ(store.GetText("Easy_Level_Complete"), "5");
  EXPECT_EQ(store.GetInt("Name", -1), -1);
  EXPECT_EQ(store.GetInt("Big", -1), -1);
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_TRUE(capture.Contains("\"Easy_Level_Complete\" holds the number 5 as a text"));
}

// Writes inside a batch are seen by its reads and land together on commit; a batch left without
// a commit, or one with an undone batch inside, keeps none of them.
TEST_F(PrefStoreTest, ABatchKeepsAllItsWritesOrNone) {
  SqlitePrefStore store(File());
  store.SetInt("Coins", 50);
  {
    engine::PrefBatch batch(store);
    store.SetInt("Coins", 0);
    store.SetText("Easy_Level_1_Moves", "x");
    EXPECT_EQ(store.GetInt("Coins"), 0);
  }
  EXPECT_EQ(store.GetInt("Coins"), 50);
  EXPECT_FALSE(store.Has("Easy_Level_1_Moves"));
  {
    engine::PrefBatch outer(store);
    store.SetInt("Coins", 1);
    { engine::PrefBatch inner(store); }
    EXPECT_THROW(outer.Commit(), engine::PrefStoreError);
  }
  EXPECT_EQ(store.GetInt("Coins"), 50);
  {
    engine::PrefBatch outer(store);
    store.SetInt("Coins", 0);
    engine::PrefBatch inner(store);
    store.SetText("Easy_Level_1_Moves", "x");
    inner.Commit();
    outer.Commit();
  }
  SqlitePrefStore reopened(File());
  EXPECT_EQ(reopened.GetInt("Coins"), 0);
  EXPECT_EQ(reopened.GetText("Easy_Level_1_Moves"), "x");
}

// A file system over the default one whose files, once `Break()` is called, fail every read and
// write, as a file does when the disk under it fills up or fails; files opened after that work.
class BreakingVfs {
 public:
  static const char* Name() {
    static const bool registered = [] {
      real_ = sqlite3_vfs_find(nullptr);
      static sqlite3_vfs vfs = *real_;
      vfs.zName = "zorvan_breaking";
      vfs.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
      vfs.xOpen = Open;
      return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    return registered ? "zorvan_breaking" : nullptr;
  }
  // Files open now fail from here on.
  static void Break() { broken_ = opened_; }
  static void Mend() { broken_ = 0; }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    int serial;
  };
  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real; }
  static bool Broken(sqlite3_file* f) { return Of(f)->serial <= broken_; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out) {
    File* f = Of(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->serial = ++opened_;
    file->pMethods = nullptr;
    const int rc = real_->xOpen(real_, name, f->real, flags, out);
    if (f->real->pMethods == nullptr) return rc;
    static sqlite3_io_methods methods = *f->real->pMethods;
    methods.xClose = [](sqlite3_file* x) { return Real(x)->pMethods->xClose(Real(x)); };
    methods.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 at) {
      return Broken(x) ? SQLITE_IOERR_READ : Real(x)->pMethods->xRead(Real(x), b, n, at);
    };
    methods.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 at) {
      return Broken(x) ? SQLITE_FULL : Real(x)->pMethods->xWrite(Real(x), b, n, at);
    };
    methods.xTruncate = [](sqlite3_file* x, sqlite3_int64 n) {
      return Broken(x) ? SQLITE_IOERR_TRUNCATE : Real(x)->pMethods->xTruncate(Real(x), n);
    };
    methods.xSync = [](sqlite3_file* x, int fl) {
      return Broken(x) ? SQLITE_IOERR_FSYNC : Real(x)->pMethods->xSync(Real(x), fl);
    };
    methods.xFileSize = [](sqlite3_file* x, sqlite3_int64* n) {
      return Real(x)->pMethods->xFileSize(Real(x), n);
    };
    methods.xLock = [](sqlite3_file* x, int l) { return Real(x)->pMethods->xLock(Real(x), l); };
    methods.xUnlock = [](sqlite3_file* x, int l) { return Real(x)->pMethods->xUnlock(Real(x), l); };
    methods.xCheckReservedLock = [](sqlite3_file* x, int* r) {
      return Real(x)->pMethods->xCheckReservedLock(Real(x), r);
    };
    methods.xFileControl = [](sqlite3_file* x, int op, void* a) {
      return Real(x)->pMethods->xFileControl(Real(x), op, a);
    };
    methods.xSectorSize = [](sqlite3_file* x) { return Real(x)->pMethods->xSectorSize(Real(x)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* x) {
      return Real(x)->pMethods->xDeviceCharacteristics(Real(x));
    };
    methods.xShmMap = [](sqlite3_file* x, int region, int size, int extend, void volatile** p) {
      return Broken(x) ? SQLITE_IOERR_SHMSIZE
                       : Real(x)->pMethods->xShmMap(Real(x), region, size, extend, p);
    };
    methods.xShmLock = [](sqlite3_file* x, int at, int n, int fl) {
      return Broken(x) ? SQLITE_IOERR_SHMLOCK : Real(x)->pMethods->xShmLock(Real(x), at, n, fl);
    };
    methods.xShmBarrier = [](sqlite3_file* x) { Real(x)->pMethods->xShmBarrier(Real(x)); };
    methods.xShmUnmap = [](sqlite3_file* x, int del) {
      return Real(x)->pMethods->xShmUnmap(Real(x), del);
    };
    // No memory-mapped reads: every read goes through xRead.
    methods.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** p) {
      *p = nullptr;
      return SQLITE_OK;
    };
    methods.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
    file->pMethods = &methods;
    return rc;
  }

  static inline sqlite3_vfs* real_ = nullptr;
  static inline int opened_ = 0;
  static inline int broken_ = 0;
};

// Reads and writes that fail after the store opened (a disk that filled up under it) move the
// store into memory with what the file still gives: one error line, the game's calls answered,
// this run's changes kept in memory, the file left as it was.
TEST_F(PrefStoreTest, AStoreThatFailsInUseGoesOnInMemory) {
  ASSERT_NE(BreakingVfs::Name(), nullptr);
  {
    SqlitePrefStore store(File());
    store.SetInt("Easy_Level_Complete", 12);
    store.SetText("Name", "ann");
  }
  const std::string saved = Read(File());
  engine::LogCapture capture;
  {
    SqlitePrefStore store(File(), {.vfs = BreakingVfs::Name()});
    ASSERT_TRUE(store.Persistent());
    EXPECT_EQ(store.GetInt("Easy_Level_Complete"), 12);
    ASSERT_TRUE(capture.Lines().empty());
    BreakingVfs::Break();
    EXPECT_EQ(store.GetInt("Easy_Level_Complete"), 12) << "read from what the file still gives";
    ASSERT_EQ(capture.Lines().size(), 1u) << fmt::format("{}", fmt::join(capture.Texts(), "\n"));
    EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(capture.Contains(File().string())) << capture.Texts()[0];
    EXPECT_TRUE(capture.Contains("progress will not be saved")) << capture.Texts()[0];
    EXPECT_FALSE(store.Persistent());
    EXPECT_EQ(store.GetText("Name"), "ann");
    store.SetInt("Easy_Level_Complete", 13);
    EXPECT_EQ(store.GetInt("Easy_Level_Complete"), 13);
    EXPECT_EQ(capture.Lines().size(), 1u);
  }
  BreakingVfs::Mend();
  EXPECT_TRUE(Read(File()) == saved) << "the file changed";
  SqlitePrefStore reopened(File());
  EXPECT_EQ(reopened.GetInt("Easy_Level_Complete"), 12);
}

// The same in the middle of a batch: its earlier writes go with it into memory, and it commits
// there whole.
TEST_F(PrefStoreTest, ABatchGoesOnInMemoryWhenTheFileFailsUnderIt) {
  ASSERT_NE(BreakingVfs::Name(), nullptr);
  {
    SqlitePrefStore store(File());
    store.SetInt("Coins", 50);
  }
  engine::LogCapture capture;
  {
    SqlitePrefStore store(File(), {.vfs = BreakingVfs::Name()});
    engine::PrefBatch batch(store);
    store.SetInt("Coins", 0);
    BreakingVfs::Break();
    store.SetText("Easy_Level_1_Moves", "x");
    batch.Commit();
    EXPECT_FALSE(store.Persistent());
    EXPECT_EQ(store.GetInt("Coins"), 0);
    EXPECT_EQ(store.GetText("Easy_Level_1_Moves"), "x");
    EXPECT_EQ(capture.Lines().size(), 1u) << fmt::format("{}", fmt::join(capture.Texts(), "\n"));
  }
  BreakingVfs::Mend();
  SqlitePrefStore reopened(File());
  EXPECT_EQ(reopened.GetInt("Coins"), 50) << "the file keeps its last commit";
  EXPECT_FALSE(reopened.Has("Easy_Level_1_Moves"));
}

}  // namespace
