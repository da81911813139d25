/*
 * Drives the menu through a headless engine: a test writes progress prefs, opens the scene,
 * presses buttons by name and steps frames until the levels panel settles. Stored progress goes in
 * before the panel is shown, because the checks read what the tiles display from it. The tests
 * share the fixture's lookups and the engine-wide audio, motion and platform switches, so a test
 * that changes one within its run has to put it back before relying on the default.
 */
#include <gtest/gtest.h>

#include "core/audio/Zorvan_AudioManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "platform/base/device.h"
#include "platform/base/reduce_motion.h"
#include "platform/ui/ui_query.h"
#include "platform/world/animator.h"
#include "platform/world/audio.h"
#include "support/screens_fixture.h"
#include "ui/menu/Zorvan_MenuScreens.h"

namespace {

using testsupport::ScreensTest;

class MenuTest : public ScreensTest {
 protected:
  // The platform pretences belong to the engine, not to the fixture, so they outlive a test.
  // Clearing them here also covers a test that leaves early on a failed ASSERT.
  ~MenuTest() override {
    engine::PretendMobilePlatform(false);
    engine::PretendBrowser(false);
  }
  // Looked up afresh on each call and dereferenced unchecked, so the menu scene must be open
  // first.
  Zorvan_LevelsPanel& Levels() { return *MainMenu::Zorvan_UIManager::Instance()->LevelsPanel(); }
  // Takes the level number as the player sees it, counted from 1: Tile(6) reads index 5. A number
  // past the end throws from at() instead of reading a wrong tile.
  Zorvan_LevelTileUI& Tile(int no) { return *Levels().Tiles().at(static_cast<size_t>(no - 1)); }
  // Sums up a tile's look in one string so that a single comparison catches a missing mark as well
  // as an extra one: a locked tile reads "locked faded", and a check wrongly left beside the lock
  // would read "completedlocked faded".
  static std::string Marks(Zorvan_LevelTileUI& t) {
    auto child = [&](const char* n) { return t.GetObject()->FindChild(n); };
    const float fill = child("Fill")->GetComponent<engine::Image>()->Opacity();
    return std::string(child("CompleteMark")->ActiveSelf() ? "completed" : "") +
           (child("LockMark")->ActiveSelf() ? "locked" : "") + (fill == 0 ? " faded" : "");
  }
};

// Completed levels carry the check, the next one is open (no mark), every later one is locked
// and faded; a locked tile refuses a tap, the open tile opens its level behind a slow curtain
// and asks for an interstitial in the same handler.
TEST_F(MenuTest, TilesFollowTheStoredProgressAndOnlyOpenOnesLoadTheirLevel) {
  // Five finished Normal levels make 6 the open one. Nothing is stored for Easy here, so its first
  // tile is open and its second is already locked.
  Zorvan_PrefManager::SetInt("Normal_Level_Complete", 5);
  testsupport::FakeAds& ads = AddAds();
  Open("Zorvan_MainMenu");
  ASSERT_TRUE(Press("Play"));
  ASSERT_TRUE(Settle(&Levels(), Zorvan_ShowState::Show));
  EXPECT_EQ(Levels().GameMode(), GameMode::Easy) << "play opens Easy";
  EXPECT_EQ(Marks(Tile(1)), "");
  EXPECT_EQ(Marks(Tile(2)), "locked faded");
  const size_t tiles = Levels().Tiles().size();
  EXPECT_EQ(tiles, Zorvan_ResourceManager::GetLevels(GameMode::Easy).size());

  ASSERT_TRUE(Press("Back"));
  ASSERT_TRUE(Settle(&Levels(), Zorvan_ShowState::Hide));
  ASSERT_TRUE(Press("Normal"));
  ASSERT_TRUE(Settle(&Levels(), Zorvan_ShowState::Show));
  EXPECT_EQ(Levels().Tiles().size(), tiles) << "the tiles are reused";
  // The rows sit on both sides of each change: 5 and 6 around the last finished level, 6 and 7
  // around the open one, with 40 to show that the lock goes on down the list.
  const std::pair<int, const char*> expected[] = {
      {1, "completed"}, {5, "completed"}, {6, ""}, {7, "locked faded"}, {40, "locked faded"}};
  for (const auto& [no, marks] : expected) EXPECT_EQ(Marks(Tile(no)), marks) << "level " << no;
  EXPECT_EQ(Tile(6).GetObject()->FindChild("Number")->GetComponent<engine::Text>()->GetText(), "6");

  ASSERT_TRUE(TapObject(*Tile(7).GetObject()));
  // A load would start behind the curtain and not at once, so some frames pass before the test
  // concludes that nothing was started.
  eng.Step(30);
  EXPECT_EQ(eng.ActiveSceneName(), "Zorvan_MainMenu") << "a locked tile refuses the tap";
  EXPECT_FALSE(Zorvan_SharedUIManager::LoadingPanel()->Showing());
  EXPECT_EQ(ads.Count("ShowInterstitial"), 0);

  ASSERT_TRUE(TapObject(*Tile(6).GetObject()));
  // Checked before any frame is stepped: the count can only have risen inside the tap's own
  // handler.
  EXPECT_EQ(ads.Count("ShowInterstitial"), 1);
  auto* curtain = Zorvan_SharedUIManager::LoadingPanel();
  EXPECT_TRUE(curtain->Showing());
  EXPECT_FLOAT_EQ(curtain->Speed(), 0.2f);
  eng.RunFor(2);
  EXPECT_EQ(eng.ActiveSceneName(), "Zorvan_MainMenu") << "the scene waits for the slow curtain";
  ASSERT_TRUE(eng.StepUntil([&] { return eng.ActiveSceneName() == "Zorvan_Main"; }, 600));
  auto* level = Zorvan_LevelManager::Instance();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GameMode(), GameMode::Normal);
  EXPECT_EQ(level->Level().no, 6);
}

// A locked tile answers a tap with its shake (none when less motion is asked for) and one soft
// knock (none with the sound off), and still loads nothing; the open tile neither shakes nor
// knocks: it clicks as a button does and loads its level as before.
TEST_F(MenuTest, ALockedTileShakesAndKnocksOnceWhereTheOpenTileLoads) {
  struct Case {
    const char* name;
    bool reduceMotion, sound;
    bool shakes;
    size_t knocks;
  } cases[] = {{"as shipped", false, true, true, 1},
               {"less motion", true, true, false, 1},
               {"sound off", false, false, true, 0}};
  Open("Zorvan_MainMenu");
  ASSERT_TRUE(Press("Play"));
  ASSERT_TRUE(Settle(&Levels(), Zorvan_ShowState::Show));
  // Tile 3 stays locked in every pass, since no Easy progress is stored and a refused tap loads
  // nothing, so one open panel serves all the cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SetReduceMotion(c.reduceMotion);
    Zorvan_AudioManager::IsSoundEnable(c.sound);
    auto* shake = Tile(3).GetComponent<engine::Animator>();
    ASSERT_NE(shake, nullptr);
    // The order matters: the old shake must run out before the rest position is read, or a place
    // in mid-swing would be taken for it, and the sound log is emptied so that the counts below
    // belong to this tap alone.
    eng.Step(60);  // the last case's shake has ended
    engine::Audio().ClearPlayed();
    const engine::Vec3 rest = Tile(3).GetObject()->LocalPosition();
    ASSERT_TRUE(TapObject(*Tile(3).GetObject()));
    // The state's name alone is not enough, because an ended shake from an earlier case may still
    // be the current state; only one that is still running counts as an answer to this tap.
    EXPECT_EQ(shake->IsInState("Shake") && !shake->CurrentStateEnded(), c.shakes);
    EXPECT_EQ(engine::Audio().CountPlayed("locked"), c.knocks);
    // Whatever else was played fails here too, so the knock cannot come together with the usual
    // click.
    for (const engine::PlayedSound& p : engine::Audio().Played()) {
      EXPECT_EQ(p.clip, "locked");
      EXPECT_FLOAT_EQ(p.volume, 0.5f);
    }
    eng.Step(3);
    EXPECT_EQ(Tile(3).GetObject()->LocalPosition().x != rest.x, c.shakes) << "it moves";
    eng.Step(60);
    EXPECT_FLOAT_EQ(Tile(3).GetObject()->LocalPosition().x, rest.x) << "and comes back";
    EXPECT_EQ(engine::Audio().CountPlayed("locked"), c.knocks) << "one knock a tap";
    EXPECT_EQ(eng.ActiveSceneName(), "Zorvan_MainMenu");
    EXPECT_FALSE(Zorvan_SharedUIManager::LoadingPanel()->Showing());
  }
  // The last case leaves the sound off, and the click counted below would then be missing.
  engine::SetReduceMotion(false);
  Zorvan_AudioManager::IsSoundEnable(true);
  engine::Audio().ClearPlayed();
  ASSERT_TRUE(TapObject(*Tile(1).GetObject()));
  EXPECT_EQ(engine::Audio().CountPlayed("locked"), 0u);
  EXPECT_EQ(engine::Audio().CountPlayed("click"), 1u) << "it clicks as a button does";
  EXPECT_EQ(Tile(1).GetComponent<engine::Animator>()->CurrentState(), "");
  EXPECT_TRUE(Zorvan_SharedUIManager::LoadingPanel()->Showing()) << "the open tile loads";
}

// The levels panel's title names the mode it shows, whichever way it was opened.
TEST_F(MenuTest, TheLevelsPanelIsTitledWithItsMode) {
  Open("Zorvan_MainMenu");
  for (const char* mode : {"Normal", "Hard", "Easy"}) {
    ASSERT_TRUE(Press(mode));
    ASSERT_TRUE(Settle(&Levels(), Zorvan_ShowState::Show));
    EXPECT_EQ(TextOf("levelsTitle"), mode);
    ASSERT_TRUE(Press("Back"));
    ASSERT_TRUE(Settle(&Levels(), Zorvan_ShowState::Hide));
  }
  // Three finished levels still leave some in Easy, so Play has to choose Easy by itself; this
  // covers the way in that names no mode.
  Zorvan_PrefManager::SetInt("Easy_Level_Complete", 3);
  ASSERT_TRUE(Press("Play"));
  ASSERT_TRUE(Settle(&Levels(), Zorvan_ShowState::Show));
  EXPECT_EQ(TextOf("levelsTitle"), "Easy");
}

// Play opens the first mode that has a level left to finish, and Hard, the last, once every
// mode is finished.
TEST_F(MenuTest, PlayOpensTheFirstModeWithLevelsLeft) {
  Open("Zorvan_MainMenu");
  // Counts come from the catalogue, so "finished" stays true in the table below when levels are
  // added or removed.
  auto all = [](GameMode m) {
    return static_cast<int>(Zorvan_ResourceManager::GetLevels(m).size());
  };
  struct Case {
    const char* name;
    int easy, normal, hard;
    GameMode opens;
  } cases[] = {
      {"none finished", 0, 0, 0, GameMode::Easy},
      {"Easy nearly finished, Normal begun", all(GameMode::Easy) - 1, 4, 0, GameMode::Easy},
      {"Easy finished", all(GameMode::Easy), 0, 0, GameMode::Normal},
      {"Easy and Normal finished", all(GameMode::Easy), all(GameMode::Normal), 7, GameMode::Hard},
      {"all finished", all(GameMode::Easy), all(GameMode::Normal), all(GameMode::Hard),
       GameMode::Hard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three counts are written in each pass, since the values of the case before are still
    // stored.
    Zorvan_PrefManager::SetInt("Easy_Level_Complete", c.easy);
    Zorvan_PrefManager::SetInt("Normal_Level_Complete", c.normal);
    Zorvan_PrefManager::SetInt("Hard_Level_Complete", c.hard);
    // The choice is checked directly and then through the button, which tells a wrong choice from
    // a button that ignores it.
    EXPECT_EQ(MainMenu::Zorvan_MenuPanel::FirstModeWithLevelsLeft(), c.opens);
    ASSERT_TRUE(Press("Play"));
    ASSERT_TRUE(Settle(&Levels(), Zorvan_ShowState::Show));
    EXPECT_EQ(Levels().GameMode(), c.opens);
    EXPECT_EQ(TextOf("levelsTitle"), GameModeName(c.opens));
    ASSERT_TRUE(Press("Back"));
    ASSERT_TRUE(Settle(&Levels(), Zorvan_ShowState::Hide));
  }
}

// With 500 Hard levels finished the open tile is 501, far below the first screenful. It must be
// reachable without scrolling by hand, while tile 1 must not be: that shows the list really moved
// and that the query does not simply accept any tile.
TEST_F(MenuTest, TheOpenTileIsScrolledIntoViewFarDownTheList) {
  Zorvan_PrefManager::SetInt("Hard_Level_Complete", 500);
  Open("Zorvan_MainMenu");
  ASSERT_TRUE(Press("Hard"));
  ASSERT_TRUE(Settle(&Levels(), Zorvan_ShowState::Show));
  eng.Step();
  std::string why;
  EXPECT_TRUE(engine::UiQuery::Reachable(*Tile(501).GetObject(), why)) << why;
  EXPECT_FALSE(engine::UiQuery::Reachable(*Tile(1).GetObject(), why));
  ASSERT_TRUE(TapObject(*Tile(501).GetObject()));
  ASSERT_TRUE(eng.StepUntil([&] { return eng.ActiveSceneName() == "Zorvan_Main"; }, 900));
  EXPECT_EQ(Zorvan_LevelManager::Instance()->Level().no, 501);
}

TEST_F(MenuTest, ExitEndsTheGameOnTheDesktopAndTheRatingPopUpIsOfferedWhenDue) {
  // The count is set before the menu opens, because the prompt is expected without any press.
  MyGame::Zorvan_GameManager::TOTAL_GAME_COUNT(6);
  Open("Zorvan_MainMenu");
  auto* rating = Zorvan_SharedUIManager::RatingPopUp();
  ASSERT_TRUE(Settle(rating, Zorvan_ShowState::Show)) << "six games counted: the prompt is due";
  ASSERT_TRUE(Press("Later"));
  ASSERT_TRUE(Settle(rating, Zorvan_ShowState::Hide));
  // "Later" puts the prompt off by 50 games: counted at 6, it is next due at 56, so it is no
  // longer available now.
  EXPECT_EQ(Zorvan_RatingPopUp::NEXT_MIN_COUNT(), 56);
  EXPECT_FALSE(Zorvan_RatingPopUp::Available());
  ASSERT_TRUE(Press("Exit"));
  eng.Step();
  // The headless engine keeps running; the request to end is what the desktop acts on.
  EXPECT_TRUE(eng.QuitRequested());
}

// A phone leaves ending to the system and a page cannot close itself: there Exit does nothing
// and the menu plays on.
TEST_F(MenuTest, ExitDoesNothingOnAPhoneOrInABrowser) {
  Open("Zorvan_MainMenu");
  const std::pair<bool, bool> platforms[] = {{true, false}, {false, true}};  // {mobile, browser}
  // Both switches are set in each pass, so the browser case does not inherit the phone setting
  // from the first.
  for (const auto& [mobile, browser] : platforms) {
    engine::PretendMobilePlatform(mobile);
    engine::PretendBrowser(browser);
    ASSERT_TRUE(Press("Exit"));
    eng.Step();
    EXPECT_FALSE(eng.QuitRequested()) << "mobile " << mobile << ", browser " << browser;
  }
  ASSERT_TRUE(Press("Play"));
  EXPECT_TRUE(Settle(&Levels(), Zorvan_ShowState::Show));
}

}  // namespace
