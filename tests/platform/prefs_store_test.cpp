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
  store.SetText("k", "5");
  EXPECT_EQ(store.GetInt("k", -3), -3);
  EXPECT_EQ(store.GetText("k"), "5");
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
                                           BadFile{"ForeignTable", ForeignTable}),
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

}  // namespace
