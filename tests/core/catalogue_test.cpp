/*
 * Checks how level files become the playable levels of each mode and how stored progress and coins
 * are read. The fixture registers level texts, then loads a scene whose catalogue component reads
 * them, one file per mode in the order Easy, Normal, Hard. Lookups go through static calls that
 * combine those levels with the progress in the preferences. The catalogue survives scene loads,
 * so a test that wants other files must destroy it first. Bad input is expected to cost a log line
 * and some levels or a corrected value, not the scene or the other modes.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PrefManager.h"
#include "core/solver/solver.h"
#include "platform/base/log.h"
#include "platform/prefs/pref_store.h"
#include "support/game_fixture.h"

namespace {

using testsupport::GameTest;

// Builds a valid file with levels numbered 1 to 10 in order, as the reader demands. Each has two
// groups on two holders, one of them empty, so it passes the checks that rule out a win.
std::string TenLevels() {
  std::string s = R"({"levels": [)";
  for (int i = 1; i <= 10; ++i) {
    s += (i > 1 ? "," : "") + std::string(R"({"no": )") + std::to_string(i) +
         R"(, "map": [{"values": [2, 2, 0]}, {"values": []}]})";
  }
  return s + "]}";
}

// Gives the tests a catalogue read from texts held in memory. Only two files are listed in the
// scene, so Hard has no levels here.
class CatalogueTest : public GameTest {
 protected:
  // The texts are registered before the scene loads, because the catalogue reads them then. If a
  // catalogue is already there it is kept and the new texts are not read, which is why repeated
  // calls need EngineReset in between.
  void Open(const std::string& easy, const std::string& normal) {
    eng.Scenes().RegisterText("levels/test_easy.json", easy);
    eng.Scenes().RegisterText("levels/test_normal.json", normal);
    AddScene("start",
             R"({"objects": [{"id": "services", "components": [{"type": "Zorvan_ResourceManager",
        "fields": {"_modeLvlAssets": ["levels/test_easy.json", "levels/test_normal.json"]}}]}]})");
    ASSERT_TRUE(eng.LoadSceneNow("start"));
  }
  // Removes the catalogue, so that the next Open reads the files again.
  void EngineReset() {
    // Without a catalogue there is nothing to destroy, so the reset may also come before the first
    // Open.
    if (auto* c = Zorvan_ResourceManager::Instance()) eng.DestroyNow(c->GetObject());
    eng.Step();
  }
  // Writes the preference directly and so passes by CompleteLevel, which would not lower a value.
  // That lets a test set progress of any size, even out of range.
  static void Progress(GameMode m, int n) {
    Zorvan_PrefManager::SetInt(PrefKeys::LevelCompleteKey(GameModeName(m)), n);
  }
};

TEST_F(CatalogueTest, LookupsLockAndProgress) {
  Open(TenLevels(), R"({"levels": []})");
  const auto E = GameMode::Easy;
  ASSERT_EQ(Zorvan_ResourceManager::GetLevels(E).size(), 10u);
  // Without a number the lookup gives the level after the last completed one, here level 1 as
  // nothing is completed. That level is open and the ones after it are locked.
  EXPECT_EQ(Zorvan_ResourceManager::GetLevel(E).no, 1);
  EXPECT_FALSE(Zorvan_ResourceManager::IsLevelLocked(E, 1));
  EXPECT_TRUE(Zorvan_ResourceManager::IsLevelLocked(E, 2));
  EXPECT_EQ(Zorvan_ResourceManager::GetLevel(E, 10).no, 10);
  EXPECT_TRUE(Zorvan_ResourceManager::GetLevel(E, 11).IsEmpty());
  EXPECT_TRUE(Zorvan_ResourceManager::GetLevel(E, 0).IsEmpty())
      << "numbers below 1 give the empty record";
  EXPECT_TRUE(Zorvan_ResourceManager::HasLevel(E, 10));
  EXPECT_FALSE(Zorvan_ResourceManager::HasLevel(E, 11));
  EXPECT_EQ(Zorvan_ResourceManager::GetLevel(E, 3).map[0].values, (std::vector<int32_t>{2, 2, 0}));
  EXPECT_TRUE(Zorvan_ResourceManager::GetLevels(GameMode::Hard).empty())
      << "a mode without a file has no levels";

  // Five completed levels make 6 the next one: it is open, and 7 is the first locked level.
  Progress(E, 5);
  EXPECT_EQ(Zorvan_ResourceManager::GetLevel(E).no, 6);
  EXPECT_FALSE(Zorvan_ResourceManager::IsLevelLocked(E, 6));
  EXPECT_TRUE(Zorvan_ResourceManager::IsLevelLocked(E, 7));

  struct Case {
    int stored, completed, after;
  };
  // The result is the larger of the stored and the completed number: 5 then 3 stays 5, while 5
  // then 9 becomes 9, even though levels were skipped.
  for (Case c : {Case{5, 3, 5}, Case{5, 6, 6}, Case{5, 9, 9}, Case{10, 10, 10}, Case{10, 4, 10}}) {
    Progress(E, c.stored);
    Zorvan_ResourceManager::CompleteLevel(E, c.completed);
    EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(E), c.after)
        << c.stored << " then " << c.completed;
  }
  // The key is spelled out to pin the stored name; with another name, progress already saved would
  // no longer be found.
  EXPECT_EQ(Zorvan_PrefManager::GetInt("Easy_Level_Complete", -1), 10);
}

TEST_F(CatalogueTest, AMissingFileLeavesItsModeEmptyAndTheOthersPlay) {
  engine::LogCapture log;
  eng.Scenes().RegisterText("levels/test_easy.json", TenLevels());
  // The list position picks the mode: the absent file stands for Normal and the path outside the
  // assets for Hard. Both must end in an error line of their own mode and leave Easy alone.
  AddScene("start",
           R"({"objects": [{"id": "services", "components": [{"type": "Zorvan_ResourceManager",
      "fields": {"_modeLvlAssets": ["levels/test_easy.json", "levels/none.json", "/etc/passwd"]}}]}]})");
  ASSERT_TRUE(eng.LoadSceneNow("start")) << "the scene opens without the missing files";
  EXPECT_EQ(Zorvan_ResourceManager::GetLevels(GameMode::Easy).size(), 10u);
  EXPECT_TRUE(Zorvan_ResourceManager::GetLevels(GameMode::Normal).empty());
  EXPECT_TRUE(Zorvan_ResourceManager::GetLevels(GameMode::Hard).empty());
  EXPECT_EQ(log.Count("cannot read the Normal levels: "), 1u);
  EXPECT_EQ(log.Count("cannot read the Hard levels: "), 1u) << "a path outside the assets folder";
}

TEST_F(CatalogueTest, ABrokenFileLeavesItsModeEmptyAndTheGameGoesOn) {
  engine::LogCapture log;
  // The second ball id is far above 2147483647, the largest 32-bit value. The message locates it
  // by indexes counted from 0, so values[1] is the second value of the first holder.
  Open(TenLevels(), "{\"levels\": [{\"no\": 1, \"map\": [{\"values\": [1, 99999999999]}]}]}");
  EXPECT_EQ(Zorvan_ResourceManager::GetLevels(GameMode::Easy).size(), 10u);
  EXPECT_TRUE(Zorvan_ResourceManager::GetLevels(GameMode::Normal).empty());
  ASSERT_EQ(log.Count("cannot read levels"), 1u);
  EXPECT_TRUE(
      log.Contains("at levels[0].map[0].values[1]: number 99999999999 is out of 32-bit range"));
}

// A level file of the given level texts, one a line.
std::string File(const std::vector<std::string>& levels) {
  std::string s = "{\"levels\": [";
  for (size_t i = 0; i < levels.size(); ++i) s += (i > 0 ? ",\n" : "\n") + levels[i];
  return s + "]}";
}
// The map is pasted in as raw text, so a case can pass "null" or "[]" as easily as a proper board.
std::string LevelText(int no, const std::string& map) {
  return R"({"no": )" + std::to_string(no) + R"(, "map": )" + map + "}";
}
// A board that passes every check: two mixed holders, an empty one to move into, and two balls of
// each group. Cases put it before or after a broken level to see which levels are kept.
const std::string kBoard = R"([{"values": [0, 1]}, {"values": [1, 0]}, {"values": []}])";

// Every problem is one error line naming the file and the place; the refused level and those
// after it are left out; the other mode plays.
TEST_F(CatalogueTest, EveryBrokenLevelFileGivesOneErrorLineAndTheOtherModesPlay) {
  // One holder more than the 14 allowed. Its fifteen balls of group 0 are over the capacity too,
  // but the expected message is about the holders, so that check has to come first.
  const std::string fifteen = [] {
    std::string m = "[";
    for (int i = 0; i < 15; ++i) m += i > 0 ? R"(, {"values": [0]})" : R"({"values": [0]})";
    return m + "]";
  }();
  // The message is the beginning of the expected text or a part of it, since it is searched for
  // and not compared whole.
  struct Case {
    const char* name;
    std::string normal;
    size_t kept;  // Normal levels that play
    std::string message;
  };
  const std::string at = "levels/test_normal.json: at ";
  // Text that is not valid JSON keeps no level at all, even when level 1 is good as in the last
  // case, and is located by line and column. A fault inside a level keeps the levels before it and
  // is located by a path. For the numbers 1, 1, 3 the second level is refused, and the third gives
  // no error of its own because 3 belongs at that place, yet it is left out too.
  const std::vector<Case> cases = {
      {"number too large", "{\"levels\": [\n{\"no\": 1e400}]}", 0,
       "levels/test_normal.json:2:8: invalid JSON: number overflow parsing '1e400'"},
      {"no levels", "{}", 0, "levels/test_normal.json: there is no \"levels\" array"},
      {"levels null", R"({"levels": null})", 0,
       at + "levels: expected an array of levels, got null"},
      {"root an array", "[]", 0,
       "levels/test_normal.json: the root is an object with a \"levels\" array, got an empty "
       "array"},
      {"over capacity",
       File({LevelText(1, kBoard), LevelText(2, R"([{"values": [0, 0, 0, 0, 0]}, {}])")}), 1,
       at + "levels[1].map[0]: 5 balls, more than a holder takes (4)"},
      {"too many holders", File({LevelText(1, fifteen)}), 0,
       at + "levels[0].map: 15 holders, more than the board lays out (14)"},
      {"no holders", File({LevelText(1, "[]")}), 0, at + "levels[0].map: no holders"},
      {"no map", File({LevelText(1, kBoard), R"({"no": 2})"}), 1,
       at + "levels[1]: the level has no \"map\""},
      {"map null", File({LevelText(1, "null")}), 0, at + "levels[0]: the level has no \"map\""},
      {"no balls", File({LevelText(1, R"([{"values": []}, {}])")}), 0,
       at + "levels[0].map: no balls: nothing can be moved, so the level can never be won"},
      // Counts that rule out a win; the extra member sends the second file to the general
      // reader, the others are read on the plain path first.
      {"a group over capacity",
       File({LevelText(1, kBoard), LevelText(2, R"([{"values": [0, 0, 1]}, {"values": [0, 0, 0]},
            {"values": [1]}, {}])")}),
       1,
       at + "levels[1].map: group 0 has 5 balls, more than a holder takes (4), so the level "
            "can never be won"},
      {"a group over capacity, off the plain path",
       File({LevelText(1, kBoard),
             R"({"no": 2, "name": "x", "map": [{"values": [3, 3, 3]}, {"values": [3, 3]}, {}]})"}),
       1, at + "levels[1].map: group 3 has 5 balls"},
      {"more groups than holders",
       File({LevelText(1, R"([{"values": [0, 1]}, {"values": [2, 0]}])")}), 0,
       at + "levels[0].map: 3 groups of balls on 2 holders: each group needs a holder of its own, "
            "so the level can never be won"},
      {"every holder full and mixed",
       File({LevelText(1, R"([{"values": [0, 0, 0, 1]}, {"values": [1, 1, 1, 0]}])")}), 0,
       at + "levels[0].map: every holder is full: no ball can be moved, so the level can never "
            "be won"},
      {"level not an object", File({LevelText(1, kBoard), "[1]"}), 1,
       at + "levels[1]: expected a level object, got an array of 1"},
      {"negative ball id", File({LevelText(1, R"([{"values": [0, -1]}, {}])")}), 0,
       at + "levels[0].map[0].values[1]: ball id -1 is outside 0 to 15"},
      {"huge ball id", File({LevelText(1, R"([{"values": [2000000000]}, {}])")}), 0,
       at + "levels[0].map[0].values[0]: ball id 2000000000 is outside 0 to 15"},
      {"no missing", File({R"({"map": [{"values": [0]}]})"}), 0,
       at + "levels[0]: the level has no \"no\"; at this position it is 1"},
      {"negative no", File({LevelText(-1, kBoard)}), 0,
       at + "levels[0].no: level number -1 where 1 belongs"},
      {"duplicated no", File({LevelText(1, kBoard), LevelText(1, kBoard), LevelText(3, kBoard)}), 1,
       at + "levels[1].no: level number 1 where 2 belongs"},
      {"a number skipped", File({LevelText(1, kBoard), LevelText(3, kBoard), LevelText(3, kBoard)}),
       1, at + "levels[1].no: level number 3 where 2 belongs"},
      {"no key twice", "{\"levels\": [\n" + LevelText(1, kBoard) + ",\n{\"no\": 2, \"no\": 3}]}", 0,
       "levels/test_normal.json:3:11: invalid JSON: the member \"no\" is given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    // The catalogue of the previous case has to go first; otherwise Open would keep it and this
    // case would check the old levels.
    EngineReset();
    Open(TenLevels(), c.normal);
    EXPECT_EQ(Zorvan_ResourceManager::GetLevels(GameMode::Easy).size(), 10u);
    EXPECT_EQ(Zorvan_ResourceManager::GetLevels(GameMode::Normal).size(), c.kept);
    std::vector<std::string> errors;
    // Only error lines are counted, so lines of another level do not disturb the check for exactly
    // one.
    for (const auto& l : log.Lines()) {
      if (l.level == engine::LogLevel::Error) errors.push_back(l.text);
    }
    // The assertion ends the test when the list is empty, as the next line reads its first
    // element.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
    EXPECT_NE(errors[0].find("cannot read levels: " + c.message), std::string::npos) << errors[0];
    // Progress counts the levels that play.
    for (const Level& l : Zorvan_ResourceManager::GetLevels(GameMode::Normal))
      EXPECT_EQ(Zorvan_ResourceManager::GetLevel(GameMode::Normal, l.no).no, l.no);
  }
}

TEST_F(CatalogueTest, ProblemsOfManyLevelsAreEachNamedUpToALimit) {
  std::vector<std::string> levels;
  // Even levels have no holders, which gives 15 faults among 30 levels. The odd ones are good, but
  // from level 3 on they follow a refused level and are left out, so level 1 alone plays.
  for (int i = 1; i <= 30; ++i) levels.push_back(LevelText(i, i % 2 == 0 ? "[]" : kBoard));
  engine::LogCapture log;
  Open(TenLevels(), File(levels));
  EXPECT_EQ(Zorvan_ResourceManager::GetLevels(GameMode::Normal).size(), 1u);
  // Ten faults are named, from levels[1] to levels[19] in steps of two. One further line sums up
  // the other 15 - 10 = 5, hence the limit plus one.
  EXPECT_EQ(log.Count("cannot read levels: "), MAX_LEVEL_ERRORS + 1);
  EXPECT_TRUE(log.Contains("at levels[1].map: no holders"));
  EXPECT_TRUE(log.Contains("at levels[19].map: no holders"));
  EXPECT_TRUE(log.Contains("levels/test_normal.json: 5 more levels are refused"));
  EXPECT_TRUE(log.Contains("Normal plays levels 1 to 1 and leaves out levels 2 to 30"));
}

// What the catalogue plays, the solver takes: the largest ids, capacity and holder count.
TEST(LevelLimitsTest, TheSolverTakesEveryBoardTheReaderAccepts) {
  // The limits come from the same constants as the board built below, so raising one of them makes
  // this test try the larger board on the solver as well.
  const LevelLimits limits{MAX_HOLDER_CAPACITY, MAX_HOLDER_COUNT};
  std::string map = "[";
  for (int h = 0; h < MAX_HOLDER_COUNT; ++h) {
    map += h == 0 ? "" : ", ";
    // The first two holders mix the smallest and the largest group id in opposite order, and the
    // rest are empty. Such a board can be won in three moves, so Solved is the right answer and
    // not just an absence of errors.
    if (h == 0) {
      map += R"({"values": [0, )" + std::to_string(MAX_GROUP_ID) + "]}";
    } else if (h == 1) {
      map += R"({"values": [)" + std::to_string(MAX_GROUP_ID) + ", 0]}";
    } else {
      map += "{}";
    }
  }
  map += "]";
  // The reader is called directly, without engine or scene, and returns its errors instead of
  // logging them.
  const LevelFile read = ReadLevelFile(File({LevelText(1, map)}), "f.json", limits);
  ASSERT_TRUE(read.errors.empty()) << read.errors[0];
  ASSERT_EQ(read.levels.size(), 1u);
  zorvan::solver::Board board;
  // The level record gives only the balls; the capacity has to be handed to the solver separately.
  board.capacity = limits.holderCapacity;
  for (const auto& column : read.levels[0].map)
    board.holders.emplace_back(column.begin(), column.end());
  // Declared outside the macro so that the status can still be checked after the call.
  zorvan::solver::SolveResult result;
  ASSERT_NO_THROW(result = zorvan::solver::Solve(board));
  EXPECT_EQ(result.status, zorvan::solver::SolveStatus::Solved);
}

TEST_F(CatalogueTest, TheCatalogueIsReadOnceAcrossSceneReloads) {
  Open(TenLevels(), "{}");
  auto* first = Zorvan_ResourceManager::Instance();
  ASSERT_NE(first, nullptr);
  // The Easy text is replaced by an empty list before the scene loads again. Ten levels afterwards
  // therefore mean that the file was not read a second time, and the single instance that the
  // scene's own catalogue did not stay beside the first.
  eng.Scenes().RegisterText("levels/test_easy.json", R"({"levels": []})");
  eng.LoadScene("start");
  eng.Step();
  EXPECT_EQ(Zorvan_ResourceManager::Instance(), first);
  EXPECT_EQ(eng.FindObjectsOfType<Zorvan_ResourceManager>().size(), 1u);
  EXPECT_EQ(Zorvan_ResourceManager::GetLevels(GameMode::Easy).size(), 10u);
}

// No fixture and no scene here: the static lookups must cope with a missing catalogue and answer
// with empty results.
TEST(CatalogueWithoutInstance, AnswersEmpty) {
  EXPECT_TRUE(Zorvan_ResourceManager::GetLevels(GameMode::Easy).empty());
  EXPECT_TRUE(Zorvan_ResourceManager::GetLevel(GameMode::Easy, 1).IsEmpty());
  EXPECT_FALSE(Zorvan_ResourceManager::HasLevel(GameMode::Easy, 1));
}

// Stored progress outside what it can mean is read within it, with one warning line per key and
// value: a negative one opens level 1, one past the last level reads as every level done (and
// the next level's number cannot overflow); a number kept as a text is that number, and a win
// of an earlier level does not lower it.
TEST_F(CatalogueTest, StoredProgressIsReadWithinItsMeaning) {
  Open(TenLevels(), R"({"levels": []})");
  const auto E = GameMode::Easy;
  const std::string key = PrefKeys::LevelCompleteKey("Easy");
  struct Case {
    const char* name;
    int32_t stored;
    int read;
    bool warned;
  };
  // Each value differs from the others, so a warning in one case cannot be held back by the same
  // warning in an earlier one.
  for (const Case& c : std::vector<Case>{{"negative", -3, 0, true},
                                         {"most negative", INT32_MIN, 0, true},
                                         {"in range", 4, 4, false},
                                         {"every level", 10, 10, false},
                                         {"past the last level", 11, 10, true},
                                         {"largest", INT32_MAX, 10, true}}) {
    Progress(E, c.stored);
    engine::LogCapture log;
    EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(E), c.read) << c.name;
    EXPECT_EQ(Zorvan_ResourceManager::IsLevelLocked(E, 1), false) << c.name;
    // With all ten levels done there is no next one, and the empty record has number 0. A stored 4
    // gives level 5, and -3 reads as 0 and gives level 1.
    EXPECT_EQ(Zorvan_ResourceManager::GetLevel(E).no, c.read < 10 ? c.read + 1 : 0) << c.name;
    // The answer is not needed; the call reads the progress once more, and the count below shows
    // that this adds no second warning.
    Zorvan_ResourceManager::IsLevelLocked(E, 2);
    ASSERT_EQ(log.Lines().size(), c.warned ? 1u : 0u) << c.name;
    if (c.warned) {
      EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning) << c.name;
      EXPECT_TRUE(log.Contains(key)) << log.Texts()[0];
    }
    Zorvan_ResourceManager::CompleteLevel(E, 1);
    // Level 1 beats a value read as 0, so -3 is replaced by 1. A stored 11 reads as 10 and is left
    // at 11, because reading does not write the corrected value back.
    EXPECT_EQ(Zorvan_PrefManager::GetInt(key, -99), c.read == 0 ? 1 : c.stored)
        << c.name << ": a win stores only progress past what is read";
  }

  // The text counts as progress 5: level 6 is open, and completing level 1 changes nothing.
  // Completing level 6 then stores a real number, which GetInt can read, and the whole sequence
  // logs a single line.
  engine::Prefs().SetText(key, "5");
  engine::LogCapture log;
  EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(E), 5);
  EXPECT_FALSE(Zorvan_ResourceManager::IsLevelLocked(E, 6));
  EXPECT_EQ(log.Count("holds the number 5 as a text"), 1u);
  Zorvan_ResourceManager::CompleteLevel(E, 1);
  EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(E), 5) << "five levels kept";
  Zorvan_ResourceManager::CompleteLevel(E, 6);
  EXPECT_EQ(Zorvan_PrefManager::GetInt(key, 0), 6);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// Coins stored below 0 read as 0; adding to coins at the top stays at the top.
TEST_F(CatalogueTest, CoinsAreReadWithinTheirRangeAndAddedWithoutOverflow) {
  Zorvan_PrefManager::SetInt("Coins", -40);
  engine::LogCapture log;
  EXPECT_EQ(PrefKeys::Read(PrefKeys::COINS), 0);
  EXPECT_EQ(PrefKeys::Read(PrefKeys::COINS), 0);
  EXPECT_EQ(log.Count("\"Coins\" holds -40"), 1u) << "one line for the key and value";
  // Adding 100 here would pass the largest value by 50, so the sum stops at INT32_MAX. At the
  // other end 30 - 50 stops at 0, while 300 - 50 stays within the range and gives the plain
  // result.
  const int32_t top = INT32_MAX - 50;
  EXPECT_EQ(PrefKeys::AddWithin(PrefKeys::COINS, top, 100), INT32_MAX);
  EXPECT_EQ(PrefKeys::AddWithin(PrefKeys::COINS, 30, -50), 0);
  EXPECT_EQ(PrefKeys::AddWithin(PrefKeys::COINS, 300, -50), 250);
}

}  // namespace
