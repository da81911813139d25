// A board from outside the catalogue: proven before it opens, played on the level screen with
// its own title and par, its win stored under its own keys (no coins, the modes' progress
// untouched), and Continue back to the menu. A board that cannot be won never opens.
#include <gtest/gtest.h>

#include <string>

#include "core/game/OutsideBoards.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PlayerState.h"
#include "platform/prefs/pref_store.h"
#include "support/screens_fixture.h"
#include "ui/game/Zorvan_GameScreens.h"

namespace {

using MyGame::OutsideVerdict;
using zorvan::solver::Board;

// Opens boards that have no catalogue number; a test tells them apart by kind and key, under which
// their moves and results are stored.
class OutsideBoardTest : public testsupport::ScreensTest {
 protected:
  // Valid only while a level scene is up, as the instance is dereferenced unchecked; OpenFromMenu
  // waits for that.
  Zorvan_LevelManager& Level() { return *Zorvan_LevelManager::Instance(); }
  // One ball to put on its group: par 1.
  static MyGame::OutsideRequest Small() {
    // Holders take 4 balls. The first has three of colour 0 and the second has the fourth, so
    // moving holder 1 onto holder 0 wins in one move, while the empty third leaves room for
    // detours.
    return {Board{4, {{0, 0, 0}, {0}, {}}}, "Code", "Ab-9_z", "Shared"};
  }
  // Opens the request from the menu and waits for its board.
  void OpenFromMenu(const MyGame::OutsideRequest& request) {
    Open("Zorvan_MainMenu");
    ASSERT_TRUE(MyGame::OpenOutsideBoard(request, false).Winnable());
    ASSERT_TRUE(eng.StepUntil(
        [&] {
          // The null test must come first, since Level() dereferences the instance. Outside()
          // rules out an ordinary level, and the curtain must be gone before the board is tapped.
          return Zorvan_LevelManager::Instance() != nullptr && Level().Outside() &&
                 !Zorvan_SharedUIManager::LoadingPanel()->Showing();
        },
        600));
    eng.Step();
  }
  // Puts the three modes' counts in one string, such as "0 1 0 ", so one comparison shows a change
  // in any of them.
  std::string Progress() const {
    std::string s;
    for (GameMode m : {GameMode::Easy, GameMode::Normal, GameMode::Hard})
      s += std::to_string(Zorvan_ResourceManager::GetCompletedLevel(m)) + " ";
    return s;
  }
};

TEST_F(OutsideBoardTest, AWonBoardIsStoredUnderItsOwnKeysAndLeadsBackToTheMenu) {
  Boot();
  // Coins and progress start above zero, so a reset would show as clearly as an unwanted reward.
  PrefKeys::Write(PrefKeys::COINS, 40);
  Zorvan_ResourceManager::CompleteLevel(GameMode::Normal, 1);
  const std::string progress = Progress();
  OpenFromMenu(Small());
  EXPECT_EQ(TextOf("LevelText"), "Shared");
  EXPECT_EQ(Level().Par(), 1);
  EXPECT_FALSE(Find("Skip")->ActiveSelf()) << "no next level to skip to";

  // Taps work in pairs, source then target: the six here make three moves, 0 to 2, 2 to 0 and 1 to
  // 0. Against a par of 1 that earns one star and a best of 3.
  autoplay::TapHolder(Level(), 0);  // a detour: 0 -> 2 and back, then the win
  autoplay::TapHolder(Level(), 2);
  EXPECT_TRUE(engine::Prefs().Has(PrefKeys::OutsideMovesKey("Code", "Ab-9_z")))
      << "a half-played board comes back";
  autoplay::TapHolder(Level(), 2);
  autoplay::TapHolder(Level(), 0);
  autoplay::TapHolder(Level(), 1);
  autoplay::TapHolder(Level(), 0);
  ASSERT_TRUE(Level().Won());
  // Stored at the winning move, before any card: a kill now loses nothing.
  const MyGame::OutsideRequest r = Small();
  const OutsideBoard board{r.kind, r.key, r.title, 1};
  EXPECT_EQ(Zorvan_PlayerState::Stars(board), 1);
  EXPECT_EQ(Zorvan_PlayerState::BestMoves(board), 3);
  // The win must drop the saved moves, or the next opening would bring back the finished game and
  // not a fresh board.
  EXPECT_FALSE(engine::Prefs().Has(PrefKeys::OutsideMovesKey("Code", "Ab-9_z")));
  EXPECT_EQ(Level().Won()->coins, 0);
  EXPECT_EQ(Zorvan_PlayerState::Coins(), 40) << "a board from outside pays no coins";
  EXPECT_EQ(Progress(), progress) << "the modes' progress is untouched";

  ASSERT_TRUE(Settle(Find("levelCompletePanel")->GetComponent<Zorvan_ShowHidable>(),
                     Zorvan_ShowState::Show));
  EXPECT_EQ(TextOf("levelCompleteMoves"), "Moves 3 \u00b7 Par 1");
  EXPECT_EQ(TextOf("levelCompleteCoins"), "Boards outside the levels earn no coins.");
  ASSERT_TRUE(Press("Continue"));
  ASSERT_TRUE(eng.StepUntil([&] { return eng.ActiveSceneName() == "Zorvan_MainMenu"; }, 600));

  // A better win keeps the best of each; a worse one lowers nothing.
  OpenFromMenu(Small());
  // Straight from holder 1 to holder 0: one move, equal to par, hence three stars.
  autoplay::TapHolder(Level(), 1);
  autoplay::TapHolder(Level(), 0);
  EXPECT_EQ(Zorvan_PlayerState::Stars(board), 3);
  EXPECT_EQ(Zorvan_PlayerState::BestMoves(board), 1);
  OpenFromMenu(Small());
  // The ball goes by way of holder 2, which makes two moves; the stored best of 1 and the three
  // stars must survive it.
  autoplay::TapHolder(Level(), 1);
  autoplay::TapHolder(Level(), 2);
  autoplay::TapHolder(Level(), 2);
  autoplay::TapHolder(Level(), 0);
  EXPECT_EQ(Zorvan_PlayerState::Stars(board), 3);
  EXPECT_EQ(Zorvan_PlayerState::BestMoves(board), 1);
  EXPECT_EQ(Progress(), progress);
}

TEST_F(OutsideBoardTest, RestartAndAReturnKeepTheSameBoard) {
  OpenFromMenu(Small());
  // One move is made first, so that the zero after the restart proves something was cleared.
  autoplay::TapHolder(Level(), 0);
  autoplay::TapHolder(Level(), 2);
  ASSERT_TRUE(Press("Restart"));
  eng.Step();
  ASSERT_TRUE(Level().Outside());
  EXPECT_EQ(Level().Outside()->key, "Ab-9_z");
  EXPECT_EQ(Level().Moves(), 0) << "a restart starts afresh";
  EXPECT_EQ(TextOf("LevelText"), "Shared");

  autoplay::TapHolder(Level(), 0);
  autoplay::TapHolder(Level(), 2);
  // Leaves the level by opening the menu scene directly, with no button pressed on the way out, so
  // the move must have been saved when it was made.
  OpenFromMenu(Small());
  EXPECT_EQ(Level().Moves(), 1) << "the half-played board comes back as it was left";
}

TEST_F(OutsideBoardTest, ABoardThatCannotBeOpenedSaysWhyAndStaysInTheMenu) {
  Open("Zorvan_MainMenu");
  // Both holders are full and no colour is complete, so there is no room for a single move.
  const Board stuck{4, {{0, 1, 0, 1}, {1, 0, 1, 0}}};
  // One ball in each of 15 holders, one holder over the limit, with the capacity of 4 kept valid
  // so that it is not the reason for the refusal.
  const Board fifteen{4, std::vector<std::vector<int>>(15, std::vector<int>{0})};
  // The problem text is sought as a fragment of the message, so a row names just the telling part.
  // The rows with a bad key or kind reuse the winnable small board, which leaves the name as the
  // only ground for refusal.
  const struct {
    const char* name;
    MyGame::OutsideRequest request;
    OutsideVerdict verdict;
    const char* problem;
  } cases[] = {
      {"no move", {stuck, "Code", "x", "t"}, OutsideVerdict::CannotBeWon, ""},
      {"sorted",
       {Board{4, {{0, 0, 0, 0}, {}}}, "Code", "x", "t"},
       OutsideVerdict::AlreadySorted,
       ""},
      {"15 holders",
       {fifteen, "Code", "x", "t"},
       OutsideVerdict::NotPlayable,
       "15 holders, more than 14"},
      {"capacity 3",
       {Board{3, {{0, 0}, {0}}}, "Code", "x", "t"},
       OutsideVerdict::NotPlayable,
       "holders take 4 balls, not 3"},
      {"colour 16",
       {Board{4, {{16}, {}}}, "Code", "x", "t"},
       OutsideVerdict::NotPlayable,
       "the colour 16"},
      {"key with a dot",
       {Small().board, "Code", "a.b", "t"},
       OutsideVerdict::NotPlayable,
       "is not 1 to 64"},
      {"empty kind", {Small().board, "", "a", "t"}, OutsideVerdict::NotPlayable, "is not 1 to 64"},
  };
  for (const auto& c : cases) {
    const MyGame::OutsideProof proof = MyGame::OpenOutsideBoard(c.request, false);
    EXPECT_EQ(proof.verdict, c.verdict) << c.name;
    EXPECT_NE(proof.problem.find(c.problem), std::string::npos) << c.name << ": " << proof.problem;
    // The verdict comes back at once, but a scene change could still follow, so a few frames pass
    // before the scene is checked.
    for (int i = 0; i < 3; ++i) eng.Step();
    EXPECT_EQ(eng.ActiveSceneName(), "Zorvan_MainMenu") << c.name;
  }
}

}  // namespace
