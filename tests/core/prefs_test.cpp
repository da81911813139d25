/*
 * Exercises the game's preferences against a real SQLite file. The fixture opens a fresh store for
 * each test as the process-wide one, and the static calls of Zorvan_PrefManager, PrefKeys and
 * ConstantsZV all reach it, so a value written through one can be checked through another. The
 * last test swaps in a store whose integer writes throw, to fix which calls let that error out.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/prefs/ConstantsZV.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PrefManager.h"
#include "platform/prefs/pref_store.h"

namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests that run at the same time in separate processes off
    // each other's file.
    dir_ = fs::path(::testing::TempDir()) / fmt::format("zorvan_{}_{}", test->name(), getpid());
    fs::create_directories(dir_);
    engine::OpenPrefs(File());
  }
  void TearDown() override {
    // The store closes before its directory goes, so no open database is left on removed files.
    engine::ClosePrefs();
    fs::remove_all(dir_);
  }
  fs::path File() const { return dir_ / "prefs.sqlite3"; }

  fs::path dir_;
};

TEST_F(PrefsTest, GetBoolIsTrueOnlyForAStoredOne) {
  struct Case {
    std::optional<int> stored;
    bool def;
    bool expected;
  };
  // Nothing stored gives the default; a stored value overrides it and is true only when it is 1,
  // so 2 and -1 read false even with a default of true.
  const std::vector<Case> cases = {
      {std::nullopt, true, true}, {std::nullopt, false, false},
      {1, false, true},           {0, true, false},
      {2, true, false},           {-1, true, false},
  };
  for (const Case& c : cases) {
    Zorvan_PrefManager::Clear();
    if (c.stored) Zorvan_PrefManager::SetInt("flag", *c.stored);
    EXPECT_EQ(Zorvan_PrefManager::GetBool("flag", c.def), c.expected)
        << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing") << ", default " << c.def;
  }
  Zorvan_PrefManager::SetBool("flag", true);
  EXPECT_EQ(Zorvan_PrefManager::GetInt("flag", 0), 1);
  Zorvan_PrefManager::SetBool("flag", false);
  // The default 7 tells a stored 0 from a missing key.
  EXPECT_EQ(Zorvan_PrefManager::GetInt("flag", 7), 0);
}

// A stored 2 means "off" for a Bool key and "given" for the consent key.
TEST_F(PrefsTest, EachFlagKeyFollowsItsOwnRule) {
  for (int stored : {2, -1}) {
    Zorvan_PrefManager::SetInt("IsSoundEnable", stored);
    Zorvan_PrefManager::SetInt("HaveSetupConsent", stored);
    EXPECT_FALSE(PrefKeys::ReadFlag(PrefKeys::IS_SOUND_ENABLE)) << stored;
    EXPECT_TRUE(PrefKeys::ReadFlag(PrefKeys::HAVE_SETUP_CONSENT)) << stored;
  }
  PrefKeys::WriteFlag(PrefKeys::HAVE_SETUP_CONSENT, false);
  EXPECT_FALSE(PrefKeys::ReadFlag(PrefKeys::HAVE_SETUP_CONSENT));
}

// The key table as the rest of the game knows it: names exact, defaults as a fresh install sees
// them, also after every key has been overwritten and the store cleared.
TEST_F(PrefsTest, AfterClearEveryKeyReadsItsDefault) {
  const std::vector<std::pair<std::string, int>> table = {
      {"Coins", 0}, {"IsSoundEnable", 1},    {"TOTAL_GAME_COUNT", 0}, {"Rating_NEXT_MIN_COUNT", 5},
      {"Rated", 0}, {"HaveSetupConsent", 0}, {"IsFirstTime", 1},
  };
  // Equal sizes plus a match for each listed name mean that the key table holds no extra key.
  ASSERT_EQ(PrefKeys::FIXED_KEYS.size(), table.size());
  const std::vector<std::string> modes = {"Easy", "Normal", "Hard"};
  // 77, and the 9 below, differ from every default, so a value that outlived Clear would show up
  // in the checks.
  for (const PrefKey& key : PrefKeys::FIXED_KEYS) PrefKeys::Write(key, 77);
  for (const auto& mode : modes) Zorvan_PrefManager::SetInt(PrefKeys::LevelCompleteKey(mode), 9);
  Zorvan_PrefManager::Clear();

  for (const auto& [name, def] : table) {
    // The init capture is needed because a C++17 lambda cannot capture a structured binding such
    // as name.
    const auto* key = std::find_if(PrefKeys::FIXED_KEYS.begin(), PrefKeys::FIXED_KEYS.end(),
                                   [&wanted = name](const PrefKey& k) { return k.Name == wanted; });
    ASSERT_NE(key, PrefKeys::FIXED_KEYS.end()) << name << " is missing from the key table";
    EXPECT_FALSE(Zorvan_PrefManager::HasKey(name)) << name;
    EXPECT_EQ(PrefKeys::Read(*key), def) << name;
    // The flag of a missing key follows its default, where any value but 0 counts as true: 5 reads
    // true just as 1 does.
    EXPECT_EQ(PrefKeys::ReadFlag(*key), def != 0) << name;
  }
  for (const auto& mode : modes) {
    const std::string key = PrefKeys::LevelCompleteKey(mode);
    EXPECT_EQ(key, mode + "_Level_Complete");
    EXPECT_EQ(Zorvan_PrefManager::GetInt(key, PrefKeys::LEVEL_COMPLETE_DEFAULT), 0) << key;
  }
}

TEST_F(PrefsTest, ConstantsZVOffersTheSameStore) {
  EXPECT_FALSE(ConstantsZV::FirebaseInitilized);
  EXPECT_EQ(ConstantsZV::adsRemoteConfigStatus, "1");

  // On an empty store these reads fall back to 0, an empty text and false, with no default passed
  // in.
  EXPECT_EQ(ConstantsZV::Getprefs("Coins"), 0);
  EXPECT_EQ(ConstantsZV::Getprefstring("Name"), "");
  EXPECT_FALSE(ConstantsZV::GetBoolpref("Rated"));

  EXPECT_TRUE(ConstantsZV::SetBoolpref("Rated", true));
  EXPECT_TRUE(ConstantsZV::GetBoolpref("Rated"));
  EXPECT_EQ(Zorvan_PrefManager::GetInt("Rated", 0), 1);
  ConstantsZV::SetPref("Coins", 300);
  ConstantsZV::SetPrefstring("Name", "Ada");
  EXPECT_EQ(Zorvan_PrefManager::GetInt("Coins", 0), 300);
  EXPECT_EQ(Zorvan_PrefManager::GetString("Name", ""), "Ada");
  ConstantsZV::DeletePref("Coins");
  EXPECT_FALSE(Zorvan_PrefManager::HasKey("Coins"));
  EXPECT_TRUE(Zorvan_PrefManager::HasKey("Name"));
}

// A store whose every integer write fails, as on a full disk.
class FullDisk : public engine::SqlitePrefStore {
 public:
  using SqlitePrefStore::SqlitePrefStore;
  // Only integer writes fail; reads and the other operations still go to the real store on the
  // file.
  void SetInt(std::string_view key, int32_t) override {
    throw engine::PrefStoreError(fmt::format("Preferences: cannot write \"{}\": disk full", key));
  }
};

TEST_F(PrefsTest, OnlySetBoolprefSwallowsAnErrorOfTheStore) {
  // Takes the place of the store that SetUp opened; TearDown then closes this one.
  engine::SetPrefs(std::make_unique<FullDisk>(File()));
  // SetBoolpref turns the exception into a false result. That SetBool throws as well shows that a
  // Bool is written through the store's SetInt.
  EXPECT_FALSE(ConstantsZV::SetBoolpref("Rated", true));
  EXPECT_THROW(Zorvan_PrefManager::SetBool("Rated", true), engine::PrefStoreError);
  EXPECT_THROW(Zorvan_PrefManager::SetInt("Coins", 1), engine::PrefStoreError);
  EXPECT_THROW(ConstantsZV::SetPref("Coins", 1), engine::PrefStoreError);
  EXPECT_FALSE(ConstantsZV::GetBoolpref("Rated"));
}

}  // namespace
