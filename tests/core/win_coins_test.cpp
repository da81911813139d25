#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "platform/base/log.h"
#include "platform/prefs/pref_store.h"
#include "support/game_fixture.h"

namespace {

using testsupport::GameTest;

constexpr GameMode E = GameMode::Easy;
constexpr int LEVELS = 10;
const Zorvan_PlayerState::StarCoins PAY{0, 3, 6, 10};

int Coins() {
  return PrefKeys::Read(PrefKeys::COINS);
}

// A level pays for each of its stars once: a replay pays only for stars beyond its best, so an
// easy level won again and again pays nothing more.
TEST_F(GameTest, AWinPaysTheCoinsOfItsNewStarsOnly) {
  constexpr int SKIP = -1;
  struct Case {
    const char* name;
    std::vector<int> wins;  // the stars of each win in turn, or SKIP
    std::vector<int> paid;  // what each pays
  };
  const std::vector<Case> cases = {
      {"a first win", {3}, {10}},
      {"a replay at the same stars", {2, 2, 2}, {6, 0, 0}},
      {"better stars pay the difference", {1, 2, 3}, {3, 3, 4}},
      {"fewer stars pay nothing", {3, 1, 2}, {10, 0, 0}},
      {"a board without par earns nothing, a later win with par pays", {0, 1}, {0, 3}},
      {"a skipped level pays when it is won", {SKIP, 2}, {0, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs().DeleteAll();
    PrefKeys::Write(PrefKeys::COINS, 7);
    int expected = 7;
    for (size_t i = 0; i < c.wins.size(); ++i) {
      const int paid = c.wins[i] == SKIP ? (Zorvan_PlayerState::Skip(E, 4, LEVELS), 0)
                                         : Zorvan_PlayerState::Win(E, 4, LEVELS, c.wins[i], PAY);
      expected += c.paid[i];
      EXPECT_EQ(paid, c.paid[i]) << "win " << i;
      EXPECT_EQ(Coins(), expected) << "win " << i;
    }
  }
  engine::Prefs().DeleteAll();
  PrefKeys::Write(PrefKeys::COINS, INT32_MAX - 2);
  EXPECT_EQ(Zorvan_PlayerState::Win(E, 1, LEVELS, 3, PAY), 2) << "what fits below the top";
  EXPECT_EQ(Coins(), INT32_MAX);
}

// A store that refuses one write of a batch, or to forget a key, as a full disk or an I/O error
// does in the middle of it.
class RefusingOneKey : public engine::SqlitePrefStore {
 public:
  RefusingOneKey(const std::filesystem::path& file, std::string key)
      : SqlitePrefStore(file), key_(std::move(key)) {}
  void SetInt(std::string_view key, int32_t value) override {
    if (key == key_) throw engine::PrefStoreError("disk full writing " + std::string(key));
    SqlitePrefStore::SetInt(key, value);
  }
  void Delete(std::string_view key) override {
    if (key == key_) throw engine::PrefStoreError("I/O error deleting " + std::string(key));
    SqlitePrefStore::Delete(key);
  }

 private:
  std::string key_;
};

// The coins land with the win or not at all: whichever of its writes fails, neither the coins
// nor anything else of the win is kept, and one line says so.
TEST_F(GameTest, TheCoinsOfAWinLandWithItOrNotAtAll) {
  for (const std::string& refused :
       {PrefKeys::LevelCompleteKey("Easy"), PrefKeys::LevelMovesKey("Easy", 1),
        PrefKeys::LevelStarsKey("Easy", 1), std::string(PrefKeys::COINS.Name)}) {
    SCOPED_TRACE(refused);
    const auto file = dataDir / ("refusing " + refused + ".sqlite3");
    engine::SetPrefs(std::make_unique<RefusingOneKey>(file, refused));
    engine::Prefs().SetInt(PrefKeys::COINS.Name == refused ? "unused" : PrefKeys::COINS.Name, 5);
    engine::Prefs().SetText(PrefKeys::LevelMovesKey("Easy", 1), "moves");
    const auto before = engine::Prefs().Entries();
    engine::LogCapture log;
    EXPECT_EQ(Zorvan_PlayerState::Win(E, 1, LEVELS, 3, PAY), 0);
    EXPECT_EQ(log.Count("cannot store the completion of Easy level 1"), 1u);
    const auto after = engine::Prefs().Entries();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].key, before[i].key);
      EXPECT_EQ(after[i].intValue, before[i].intValue) << after[i].key;
    }
  }
}

}  // namespace
