#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/Zorvan_PrefManager.h"
#include "core/solver/solver.h"
#include "platform/base/reduce_motion.h"
#include "platform/world/animator.h"
#include "support/screens_fixture.h"
#include "ui/game/Zorvan_GameScreens.h"

namespace {

using testsupport::ScreensTest;

class GameScreensTest : public ScreensTest {
 protected:
  Zorvan_LevelManager& Level() { return *Zorvan_LevelManager::Instance(); }
  Zorvan_ShowHidable& Panel(const char* name) {
    return *Find(name)->GetComponent<Zorvan_ShowHidable>();
  }
  // Wins a two-holder level: the lone ball goes onto its group.
  void WinSmallLevel() {
    autoplay::TapHolder(Level(), 1);
    autoplay::TapHolder(Level(), 0);
  }
  // Waits for the level-complete panel to have fully come in.
  void AwaitLevelComplete() {
    ASSERT_TRUE(Settle(&Panel("levelCompletePanel"), Zorvan_ShowState::Show));
  }
  static ::Level Small(int no) { return MakeLevel({{0, 0, 0}, {0}}, no); }
};

// A level won: after the win sequence the panel shows one of its lines and asks for an
// interstitial; continue opens the next level of the mode behind the curtain at normal speed.
TEST_F(GameScreensTest, AWonLevelLeadsThroughTheCompletePanelToTheNextLevel) {
  testsupport::FakeAds& ads = AddAds();
  OpenGame(GameMode::Easy, Small(1));
  EXPECT_EQ(TextOf("LevelText"), "Level 1");
  EXPECT_EQ(ads.Count("LoadInterstitial"), 1) << "the gameplay panel preloads one";
  WinSmallLevel();
  EXPECT_TRUE(TimeManager::Timeover) << "the win halts the timer";
  ASSERT_TRUE(eng.StepUntil([&] { return Find("WinEffect")->ActiveSelf(); }, 600));
  AwaitLevelComplete();
  EXPECT_FALSE(Find("WinEffect")->ActiveSelf());
  const std::string line = TextOf("ToastText");
  EXPECT_TRUE(Find("ToastText")->ActiveSelf());
  EXPECT_NE(std::string("Great job! Well sorted! Brilliant! Nicely done! Superb!").find(line),
            std::string::npos)
      << line;
  EXPECT_EQ(ads.Count("ShowInterstitial"), 1);
  EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(GameMode::Easy), 1);
  EXPECT_EQ(MyGame::Zorvan_GameManager::TOTAL_GAME_COUNT(), 1) << "a won level is a game";

  ASSERT_TRUE(Press("Continue"));
  EXPECT_FLOAT_EQ(Zorvan_SharedUIManager::LoadingPanel()->Speed(), 1);
  ASSERT_TRUE(eng.StepUntil([&] { return Level().Level().no == 2; }, 600));
  EXPECT_EQ(Level().GameMode(), GameMode::Easy);
  EXPECT_EQ(Level().Level().map.size(),
            Zorvan_ResourceManager::GetLevel(GameMode::Easy, 2).map.size());
  eng.Step();
  EXPECT_EQ(TextOf("LevelText"), "Level 2");
}

// The card shows what the win earned: its moves against par, its coins (paid with the win, so
// the coin count shows them as the card comes) and its stars, which come in one after another
// once the card is up, or all at once when motion is reduced. The headline follows the stars;
// the congratulation line is still one of the scene's.
TEST_F(GameScreensTest, TheCompletePanelShowsTheStarsMovesAndCoinsOfTheWin) {
  AddAds();
  struct Case {
    const char* name;
    int detour;  // moves of a ball between the two empty holders before the shortest solution
    int best;    // the stars stored before
    bool reduceMotion;
    std::string moves, coins, headline;
    int stars;
  };
  // An Easy level of par 8 whose empty holders are 3 and 4, on which parking holder 0's top ball
  // in holder 3 starts a shortest solution (so a detour of 2k moves costs k moves), found by
  // its shape so that the cases below hold whatever level number it has.
  int no = 0;
  for (int n = 1; n <= 1000 && no == 0; ++n) {
    zorvan::solver::Board board{4, {}};
    for (const auto& column : CatalogueLevel(GameMode::Easy, n).map)
      board.holders.push_back(column.values);
    if (board.holders.size() != 5 || board.holders[0].empty() || !board.holders[3].empty() ||
        !board.holders[4].empty() || zorvan::solver::Solve(board).moves.size() != 8) {
      continue;
    }
    zorvan::solver::Apply(board, {0, 3});
    if (zorvan::solver::Solve(board).moves.size() == 7) no = n;
  }
  ASSERT_NE(no, 0) << "no Easy level of that shape";
  std::printf("Easy level %d\n", no);
  const std::vector<Case> cases = {
      {"three stars", 0, 0, false, "Moves 8 \u00b7 Par 8", "+10 coins", "Perfect!", 3},
      {"two stars", 2, 0, false, "Moves 9 \u00b7 Par 8", "+6 coins", "Well played", 2},
      {"one star", 4, 0, false, "Moves 11 \u00b7 Par 8", "+3 coins", "Level complete", 1},
      {"two stars beating one", 2, 1, false, "Moves 9 \u00b7 Par 8", "+3 coins", "Well played", 2},
      {"a replay at the best stars", 0, 3, false, "Moves 8 \u00b7 Par 8", "New stars earn coins.",
       "Perfect!", 3},
      {"three stars, motion reduced", 0, 0, true, "Moves 8 \u00b7 Par 8", "+10 coins", "Perfect!",
       3},
  };
  const char* starNames[] = {"StarOne", "StarTwo", "StarThree"};
  auto starsIn = [&] {
    int in = 0;
    for (const char* name : starNames) in += FindUnder(Find(name), "Earned")->ActiveSelf() ? 1 : 0;
    return in;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs().DeleteAll();
    PrefKeys::WriteFlag(PrefKeys::IS_FIRST_TIME, false);
    Zorvan_PrefManager::SetInt(PrefKeys::LevelStarsKey("Easy", no), c.best);
    engine::SetReduceMotion(c.reduceMotion);
    OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, no));
    ASSERT_EQ(Level().Par(), 8);
    for (int i = 0; i < c.detour; ++i) {
      autoplay::TapHolder(Level(), i == 0 ? 0 : 3 + (i + 1) % 2);
      autoplay::TapHolder(Level(), 3 + i % 2);
    }
    ASSERT_TRUE(autoplay::SolveAndPlay());
    eng.Step();
    const int paid = Level().Won()->coins;
    EXPECT_EQ(TextOf("CoinText"), std::to_string(paid)) << "shown at once";
    EXPECT_EQ(PrefKeys::Read(PrefKeys::COINS), paid);
    AwaitLevelComplete();
    EXPECT_EQ(starsIn(), c.reduceMotion ? c.stars : 1) << "as the card is up";
    EXPECT_EQ(
        FindUnder(Find("StarOne"), "Earned")->GetComponent<engine::Animator>()->CurrentState(),
        c.reduceMotion ? "" : "In");
    eng.RunFor(0.31f);
    EXPECT_EQ(starsIn(), c.reduceMotion ? c.stars : std::min(c.stars, 2));
    eng.RunFor(1);
    EXPECT_EQ(starsIn(), c.stars);
    EXPECT_EQ(TextOf("levelCompleteMoves"), c.moves);
    EXPECT_EQ(TextOf("levelCompleteCoins"), c.coins);
    EXPECT_EQ(TextOf("levelCompleteTitle"), c.headline);
    EXPECT_NE(std::string("Great job! Well sorted! Brilliant! Nicely done! Superb!")
                  .find(TextOf("ToastText")),
              std::string::npos);
  }
  engine::SetReduceMotion(false);
}

TEST_F(GameScreensTest, AfterTheLastLevelOfAModeCongratulationsLeadToTheMenu) {
  Boot();
  const int last = static_cast<int>(Zorvan_ResourceManager::GetLevels(GameMode::Hard).size());
  OpenGame(GameMode::Hard, Small(last));
  WinSmallLevel();
  AwaitLevelComplete();
  ASSERT_TRUE(Press("Continue"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  EXPECT_EQ(Texts(PopUp()),
            "Congratulations! / You have successfully Completed this Game Mode [Ok]");
  EXPECT_EQ(eng.ActiveSceneName(), "Zorvan_Main");
  ASSERT_TRUE(Press("Ok"));
  EXPECT_FLOAT_EQ(Zorvan_SharedUIManager::LoadingPanel()->Speed(), 5);
  ASSERT_TRUE(eng.StepUntil([&] { return eng.ActiveSceneName() == "Zorvan_MainMenu"; }, 600));
}

TEST_F(GameScreensTest, RestartReopensTheSameLevelAtOnceWithAFreshBoard) {
  testsupport::FakeAds& ads = AddAds();
  OpenGame(GameMode::Normal, CatalogueLevel(GameMode::Normal, 3));
  autoplay::TapHolder(Level(), 0);
  engine::Ref<Zorvan_LevelManager> before = &Level();
  ASSERT_TRUE(Press("Restart"));
  EXPECT_EQ(ads.Count("ShowInterstitial"), 1);
  EXPECT_FALSE(Zorvan_SharedUIManager::LoadingPanel()->Showing()) << "no curtain";
  eng.Step();
  EXPECT_FALSE(before);
  EXPECT_EQ(Level().GameMode(), GameMode::Normal);
  EXPECT_EQ(Level().Level().no, 3);
  for (const auto& h : Level().Holders()) EXPECT_FALSE(h->IsPending());
}

// The menu button asks first; "No" keeps the level, "Yes" opens the menu behind the curtain.
// While the dialog is up the timer is halted, and it runs again when it has gone.
TEST_F(GameScreensTest, TheMenuButtonAsksAndHaltsTheTimerWhileAsking) {
  testsupport::FakeAds& ads = AddAds();
  OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 1));
  EXPECT_FALSE(TimeManager::Timeover);
  ASSERT_TRUE(Press("Menu"));
  EXPECT_EQ(ads.Count("ShowInterstitial"), 1) << "asked before the dialog";
  EXPECT_TRUE(TimeManager::Timeover);
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  EXPECT_EQ(Texts(PopUp()), "Exit? / Are you sure want to exit the game? [No] [Yes]");
  const std::string frozen = TextOf("TimerText");
  eng.RunFor(2);
  EXPECT_EQ(TextOf("TimerText"), frozen);
  ASSERT_TRUE(Press("No"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  EXPECT_FALSE(TimeManager::Timeover);
  eng.RunFor(1.1);
  EXPECT_NE(TextOf("TimerText"), frozen);
  EXPECT_EQ(eng.ActiveSceneName(), "Zorvan_Main");

  ASSERT_TRUE(Press("Menu"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  ASSERT_TRUE(Press("Yes"));
  EXPECT_FLOAT_EQ(Zorvan_SharedUIManager::LoadingPanel()->Speed(), 5);
  ASSERT_TRUE(eng.StepUntil([&] { return eng.ActiveSceneName() == "Zorvan_MainMenu"; }, 600));
}

// The back key answers on the topmost panel only: in play it asks to leave, on the dialog it
// answers "No".
TEST_F(GameScreensTest, TheBackKeyGoesBackOneStepOnTheTopmostScreen) {
  OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 1));
  auto back = [&] {
    eng.GetInput().QueueKeyDown("escape");
    eng.GetInput().QueueKeyUp("escape");
    eng.Step();
  };
  back();
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  EXPECT_EQ(PopUp().MViewModel().Title, "Exit?");
  back();
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  eng.Step(30);
  EXPECT_EQ(eng.ActiveSceneName(), "Zorvan_Main");
  EXPECT_FALSE(PopUp().Showing()) << "the menu button behind the dialog did not answer too";
}

// Level 1 of Easy allows 35 s: the first running frame shows 00:34, the failed panel comes in
// the frame that leaves less than a second, the board stays playable, a video is asked for once
// below 7 s, and more time needs a watched video.
TEST_F(GameScreensTest, RunningOutOfTimeShowsTheFailedPanelAndMoreTimeNeedsAWatchedVideo) {
  testsupport::FakeAds& ads = AddAds();
  OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 1));
  EXPECT_EQ(TextOf("TimerText"), "00:34");
  auto* timer = eng.FindObjectOfType<TimeManager>();
  ASSERT_TRUE(eng.StepUntil([&] { return timer->CurrentTime() < 7; }));
  EXPECT_EQ(ads.Count("LoadRewardedVideo"), 1);
  engine::Object* failed = Find("LevelFailPanel");
  ASSERT_TRUE(eng.StepUntil([&] { return failed->ActiveSelf(); }));
  EXPECT_LT(timer->CurrentTime(), 1);
  EXPECT_GT(timer->CurrentTime(), 1 - 1.5f / 60);
  EXPECT_EQ(TextOf("TimerText"), "00:00");
  EXPECT_TRUE(TimeManager::Timeover);
  EXPECT_EQ(ads.Count("LoadRewardedVideo"), 1) << "once per level";

  ASSERT_TRUE(Press("+15 s"));
  EXPECT_TRUE(failed->ActiveSelf()) << "no video ready: the panel stays";
  EXPECT_EQ(ads.Count("LoadRewardedVideo"), 2);
  ads.rewardedReady = true;
  ASSERT_TRUE(Press("+15 s"));
  EXPECT_TRUE(failed->ActiveSelf()) << "up until the reward comes";
  EXPECT_TRUE(TimeManager::Timeover);
  ads.EarnReward();
  EXPECT_FALSE(failed->ActiveSelf());
  eng.Step();
  EXPECT_EQ(TextOf("TimerText"), "00:14");
  EXPECT_FALSE(TimeManager::Timeover);

  // The board never looked at the timer: the level can still be won.
  ASSERT_TRUE(autoplay::SolveAndPlay());
  EXPECT_TRUE(TimeManager::Timeover);
}

// Once the board is won its timer is done: a dialog answered during the win sequence does not
// set it running again, and undo is not offered, so no "Time is up" comes under the win.
TEST_F(GameScreensTest, AWonBoardsTimerIsDoneAndUndoIsNotOffered) {
  AddAds();
  OpenGame(GameMode::Easy, Small(1));
  eng.Step();
  const std::string shown = TextOf("TimerText");
  WinSmallLevel();
  eng.Step();
  EXPECT_TRUE(Buttons("Undo").empty()) << "the won board's move is not offered for undo";
  ASSERT_TRUE(Press("Menu"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  ASSERT_TRUE(Press("No"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  AwaitLevelComplete();
  eng.RunFor(40);  // more than the level's 35 s
  EXPECT_FALSE(Find("LevelFailPanel")->ActiveSelf());
  EXPECT_EQ(TextOf("TimerText"), shown);
  EXPECT_TRUE(Buttons("Undo").empty());
}

TEST_F(GameScreensTest, TheTutorialComesOnTheVeryFirstGameOnlyAndHoldsTheTimerUntilClosed) {
  PrefKeys::WriteFlag(PrefKeys::IS_FIRST_TIME, true);
  TimeManager::Timeover = true;
  OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 1));
  auto& tutorial = Panel("tutorialPanel");
  ASSERT_TRUE(Settle(&tutorial, Zorvan_ShowState::Show));
  EXPECT_FALSE(PrefKeys::ReadFlag(PrefKeys::IS_FIRST_TIME)) << "cleared when asked for";
  eng.RunFor(3);
  EXPECT_TRUE(TimeManager::Timeover);
  EXPECT_EQ(TextOf("TimerText"), "") << "never updated while halted";
  autoplay::TapHolder(Level(), 0);
  for (const auto& h : Level().Holders())
    EXPECT_FALSE(h->IsPending()) << "the tutorial covers the board";

  ASSERT_TRUE(Press("Got it"));
  ASSERT_TRUE(Settle(&tutorial, Zorvan_ShowState::Hide));
  EXPECT_FALSE(TimeManager::Timeover) << "closing it starts the level";
  eng.Step();
  EXPECT_EQ(TextOf("TimerText"), "00:34");

  ASSERT_TRUE(Press("Restart"));
  eng.Step();
  EXPECT_FALSE(Panel("tutorialPanel").Showing()) << "never again";
  EXPECT_FALSE(TimeManager::Timeover);
}

TEST_F(GameScreensTest, CoinTextFollowsTheStoredCountAndAWatchedVideoAddsAHundred) {
  testsupport::FakeAds& ads = AddAds();
  OpenGame(GameMode::Easy, Small(1));
  EXPECT_EQ(TextOf("CoinText"), "0");
  PrefKeys::Write(PrefKeys::COINS, 250);
  eng.Step();
  EXPECT_EQ(TextOf("CoinText"), "250");
  WinSmallLevel();
  AwaitLevelComplete();
  ASSERT_TRUE(Press("+100"));
  EXPECT_EQ(ads.Count("LoadRewardedVideo"), 1) << "nothing ready: a load, no coins";
  ads.rewardedReady = true;
  for (int expected : {350, 450}) {
    ASSERT_TRUE(Press("+100"));
    ads.EarnReward();
    eng.Step();
    EXPECT_EQ(PrefKeys::Read(PrefKeys::COINS), expected);
    EXPECT_EQ(TextOf("CoinText"), std::to_string(expected));
  }
  ASSERT_TRUE(Press("+100"));
  ads.pendingReward = nullptr;  // closed early
  eng.Step();
  EXPECT_EQ(PrefKeys::Read(PrefKeys::COINS), 450);
}

// Coins near the top of their range stay there after "+100" instead of wrapping negative.
TEST_F(GameScreensTest, AWatchedVideoAtTheTopOfTheCoinsKeepsThemThere) {
  testsupport::FakeAds& ads = AddAds();
  OpenGame(GameMode::Easy, Small(1));
  PrefKeys::Write(PrefKeys::COINS, std::numeric_limits<int32_t>::max() - 50);
  WinSmallLevel();
  AwaitLevelComplete();
  ads.rewardedReady = true;
  ASSERT_TRUE(Press("+100"));
  ads.EarnReward();
  eng.Step();
  EXPECT_EQ(PrefKeys::Read(PrefKeys::COINS), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(TextOf("CoinText"), "2147483647");
}

// Undo and skip ask, then play a video; only the reward does the work.
TEST_F(GameScreensTest, UndoAndSkipAreDoneByTheRewardOnly) {
  testsupport::FakeAds& ads = AddAds();
  OpenGame(GameMode::Easy, MakeLevel({{0, 1}, {}, {1}, {0}}, 4));
  EXPECT_TRUE(Buttons("Undo").empty()) << "nothing to undo: not interactable";
  autoplay::TapHolder(Level(), 0);
  autoplay::TapHolder(Level(), 1);
  eng.Step();
  ASSERT_TRUE(Press("Undo"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  EXPECT_EQ(Texts(PopUp()), "Undo Move / Watch Video to Undo this Last Move [No] [Yes]");
  ASSERT_TRUE(Press("Yes"));
  EXPECT_EQ(ads.Count("LoadRewardedVideo"), 1) << "no video ready";
  EXPECT_TRUE(Level().HaveUndo());
  ads.rewardedReady = true;
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  ASSERT_TRUE(Press("Undo"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  ASSERT_TRUE(Press("Yes"));
  EXPECT_TRUE(Level().HaveUndo()) << "not before the reward";
  ads.EarnReward();
  EXPECT_FALSE(Level().HaveUndo());
  EXPECT_EQ(Level().Holders()[0]->Balls().size(), 2u);
  EXPECT_EQ(ads.Count("LoadRewardedVideo"), 2);

  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  ASSERT_TRUE(Press("Skip"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  EXPECT_EQ(Texts(PopUp()), "Skip / Watch Video to skip this level [No] [Yes]");
  ASSERT_TRUE(Press("Yes"));
  ads.EarnReward();
  EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(GameMode::Easy), 4) << "counted as completed";
  ASSERT_TRUE(eng.StepUntil([&] { return Level().Level().no == 5; }, 600));
}

// Without an ad service every ad step is skipped and the rest of each handler runs; a service
// that fails is no different.
TEST_F(GameScreensTest, AdCallsAreSkippedWithoutAServiceAndFailuresAreDropped) {
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "failing service" : "no service");
    testsupport::FakeAds* ads = nullptr;
    if (failing) {
      ads = &AddAds();
      ads->fail = true;
      ads->rewardedReady = true;
    }
    engine::LogCapture log;
    OpenGame(GameMode::Easy, MakeLevel({{0, 1}, {}, {1}, {0}}, 1));
    autoplay::TapHolder(Level(), 0);
    autoplay::TapHolder(Level(), 1);
    eng.Step();
    ASSERT_TRUE(Press("Undo"));
    ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
    ASSERT_TRUE(Press("Yes"));
    ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
    EXPECT_TRUE(Level().HaveUndo());
    ASSERT_TRUE(Press("Restart"));
    eng.Step();
    EXPECT_FALSE(Level().HaveUndo()) << "the restart still happened";
    for (const auto& line : log.Lines())
      EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    if (ads != nullptr) {
      EXPECT_GT(ads->calls.size(), 3u);
      eng.DestroyNow(ads->GetObject());
    }
  }
}

}  // namespace
