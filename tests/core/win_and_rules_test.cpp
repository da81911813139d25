#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/PrefKeys.h"
#include "core/solver/board.h"
#include "platform/base/log.h"
#include "platform/prefs/pref_store.h"
#include "support/board_fixture.h"

namespace {

using testsupport::BoardTest;
using zorvan::solver::Board;
using zorvan::solver::Move;
using State = Zorvan_LevelManager::State;

// Autoplay after a player's move solves the board on screen, not the level's starting one: the
// starting board's solution begins with a drop the move has made illegal.
TEST_F(BoardTest, AutoplayAfterAMoveSolvesTheBoardAsItStands) {
  Open({{0, 1}, {1, 0}, {}});
  Tap(1);
  Tap(2);
  ASSERT_EQ(Controller().CurrentBoard().holders, (std::vector<std::vector<int>>{{0, 1}, {1}, {0}}));
  Tap(0);  // left selected: autoplay starts from nothing selected
  EXPECT_TRUE(autoplay::SolveAndPlay());
  EXPECT_EQ(Controller().CurrentState(), State::Over);
}

TEST_F(BoardTest, AutoplayReportsALevelItDidNotWin) {
  Open({{0}, {1}});  // sorted from the start: nothing to play, and no move ends the level
  EXPECT_FALSE(autoplay::SolveAndPlay());
  EXPECT_EQ(Controller().CurrentState(), State::Playing);
}

// The win is stored at the winning move; the fly-away that follows may be cut short.
TEST_F(BoardTest, LeavingBetweenTheWinningMoveAndLevelCompletedKeepsTheWin) {
  AddScene("Elsewhere", R"({"objects": []})");
  struct Case {
    const char* name;
    std::function<void()> leave;
  };
  const std::vector<Case> cases = {
      {"restart",
       [&] {
         Open({{0}, {1}}, GameMode::Normal, 2);
       }},
      {"another scene", [&] { ASSERT_TRUE(eng.LoadSceneNow("Elsewhere")); }},
  };
  for (const auto& c : cases) {
    Zorvan_PrefManager::Clear();
    PrefKeys::WriteFlag(PrefKeys::IS_FIRST_TIME, false);  // no tutorial in front of the board
    Open({{0, 1}, {1}}, GameMode::Normal, 1);
    int raised = 0;
    const int sub = Zorvan_LevelManager::LevelCompleted.Add([&] { ++raised; });
    Tap(0);
    Tap(1);
    ASSERT_EQ(Controller().CurrentState(), State::Over) << c.name;
    EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(GameMode::Normal), 1) << c.name;
    eng.Step(10);
    c.leave();
    eng.RunFor(5);
    EXPECT_EQ(raised, 0) << c.name << ": the sequence was left before its end";
    EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(GameMode::Normal), 1) << c.name;
    Zorvan_LevelManager::LevelCompleted.Remove(sub);
  }
}

// A store whose every write fails, as a read-only file or a full disk does.
class RefusingWrites : public engine::SqlitePrefStore {
 public:
  using SqlitePrefStore::SqlitePrefStore;
  void SetInt(std::string_view key, int32_t) override {
    throw engine::PrefStoreError("disk full writing " + std::string(key));
  }
  void SetText(std::string_view key, std::string_view) override {
    throw engine::PrefStoreError("disk full writing " + std::string(key));
  }
};

TEST_F(BoardTest, AFailingProgressWriteIsLoggedOnceAndTheWinSequenceGoesOn) {
  const auto path = dataDir / "refusing.sqlite3";
  {  // the tutorial was seen before the disk filled up
    engine::SqlitePrefStore before(path);
    before.SetInt(PrefKeys::IS_FIRST_TIME.Name, 0);
  }
  engine::SetPrefs(std::make_unique<RefusingWrites>(path));
  Open({{0, 1}, {1}, {2}}, GameMode::Hard, 1);
  bool raised = false;
  const int sub = Zorvan_LevelManager::LevelCompleted.Add([&] { raised = true; });
  engine::LogCapture log;
  Tap(0);
  Tap(1);
  EXPECT_EQ(Controller().CurrentState(), State::Over);
  EXPECT_TRUE(eng.StepUntil([&] { return raised; }, 60 * 5)) << "LevelCompleted is raised";
  EXPECT_EQ(log.Count("cannot store the completion of Hard level 1: disk full writing"), 1u);
  EXPECT_EQ(log.Count("cannot count the game played: disk full writing TOTAL_GAME_COUNT"), 1u);
  size_t problems = 0;
  for (const auto& line : log.Lines()) problems += line.level != engine::LogLevel::Info ? 1 : 0;
  EXPECT_EQ(problems, 2u) << "one line for each failed write and nothing else";
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Holder(i).FinalEffect) << "holder " << i;
  EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(GameMode::Hard), 0);
  Zorvan_LevelManager::LevelCompleted.Remove(sub);
}

// A store that refuses to delete a key (an I/O error) while it still writes.
class RefusingDeletes : public engine::SqlitePrefStore {
 public:
  using SqlitePrefStore::SqlitePrefStore;
  void Delete(std::string_view key) override {
    throw engine::PrefStoreError("I/O error deleting " + std::string(key));
  }
};

// A win is one stored step: when its stored moves cannot be forgotten, its completion is not
// kept either, and one line says so.
TEST_F(BoardTest, AWinWhoseMovesCannotBeForgottenStoresNoneOfIt) {
  engine::SetPrefs(std::make_unique<RefusingDeletes>(dataDir / "refusing.sqlite3"));
  PrefKeys::Write(PrefKeys::IS_FIRST_TIME, 0);
  Open({{0, 1}, {1}, {0}}, GameMode::Hard, 1);
  Tap(0);
  Tap(1);
  const std::string moves = PrefKeys::LevelMovesKey("Hard", 1);
  ASSERT_TRUE(engine::Prefs().Has(moves));
  engine::LogCapture log;
  Tap(2);
  Tap(0);
  ASSERT_EQ(Controller().CurrentState(), State::Over);
  EXPECT_EQ(log.Count("cannot store the completion of Hard level 1: I/O error deleting"), 1u);
  EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(GameMode::Hard), 0);
  EXPECT_TRUE(engine::Prefs().Has(moves));
}

// The controller's drops, completions and wins follow the solver's rules, with the holder's
// capacity from its template.
TEST_F(BoardTest, TheControllerAndTheSolverAgreeOnDropsCompletionsAndWins) {
  struct Case {
    const char* name;
    int capacity;
    Columns columns;
    Move move;
    bool legal;     // the drop is made
    bool complete;  // the target holder is full of one group afterwards
    bool won;
  };
  const std::vector<Case> cases = {
      {"onto an empty holder", 4, {{0, 1}, {}}, {0, 1}, true, false, true},
      {"onto its own group with room", 4, {{0, 1}, {2, 1}, {}}, {0, 1}, true, false, false},
      {"onto its own group, full", 3, {{0, 1}, {1, 1, 1}}, {0, 1}, false, true, false},
      {"onto another group", 4, {{0, 1}, {2}}, {0, 1}, false, false, false},
      {"the top decides, not the bottom", 4, {{1, 2}, {2, 1}}, {0, 1}, false, false, false},
      {"a fifth ball fits a holder of five", 5, {{0, 1}, {1, 1, 1, 1}}, {0, 1}, true, true, true},
      {"four of a group do not complete a holder of five",
       5,
       {{0, 1, 1}, {1, 1, 1}, {}},
       {0, 1},
       true,
       false,
       false},
      {"three of a group complete a holder of three",
       3,
       {{0, 2}, {2, 2}},
       {0, 1},
       true,
       true,
       true},
      {"holders need not be full to win", 4, {{3, 3}, {3}, {1}}, {1, 0}, true, false, true},
      {"a group spread over two holders", 4, {{3, 3}, {3}, {3}}, {1, 0}, true, false, false},
  };
  for (const auto& c : cases) {
    UseHolderCapacity(c.capacity);
    Open(c.columns);
    Board board = Controller().CurrentBoard();
    ASSERT_EQ(board.capacity, c.capacity) << c.name;
    EXPECT_EQ(zorvan::solver::IsLegal(board, c.move), c.legal) << c.name << " (solver)";
    if (c.legal) zorvan::solver::Apply(board, c.move);
    const auto& target = board.holders[static_cast<size_t>(c.move.to)];
    EXPECT_EQ(zorvan::solver::IsComplete(target, c.capacity), c.complete) << c.name << " (solver)";
    EXPECT_EQ(zorvan::solver::IsWon(board), c.won) << c.name << " (solver)";

    Tap(c.move.from);
    Tap(c.move.to);
    EXPECT_EQ(Controller().CurrentBoard().holders, board.holders) << c.name << " (controller)";
    EXPECT_EQ(Holder(c.move.to).FullwithsameId, c.complete) << c.name << " (controller)";
    EXPECT_EQ(Controller().CurrentState() == State::Over, c.won) << c.name << " (controller)";
  }
}

}  // namespace
