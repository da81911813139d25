#include <gtest/gtest.h>

#include "core/levels/Zorvan_ResourceManager.h"
#include "platform/base/device.h"
#include "platform/ui/ui_query.h"
#include "support/screens_fixture.h"
#include "ui/menu/Zorvan_MenuScreens.h"

namespace {

using testsupport::ScreensTest;

class MenuTest : public ScreensTest {
 protected:
  ~MenuTest() override {
    engine::PretendMobilePlatform(false);
    engine::PretendBrowser(false);
  }
  Zorvan_LevelsPanel& Levels() { return *MainMenu::Zorvan_UIManager::Instance()->LevelsPanel(); }
  Zorvan_LevelTileUI& Tile(int no) { return *Levels().Tiles().at(static_cast<size_t>(no - 1)); }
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
  const std::pair<int, const char*> expected[] = {
      {1, "completed"}, {5, "completed"}, {6, ""}, {7, "locked faded"}, {40, "locked faded"}};
  for (const auto& [no, marks] : expected) EXPECT_EQ(Marks(Tile(no)), marks) << "level " << no;
  EXPECT_EQ(Tile(6).GetObject()->FindChild("Number")->GetComponent<engine::Text>()->GetText(), "6");

  ASSERT_TRUE(TapObject(*Tile(7).GetObject()));
  eng.Step(30);
  EXPECT_EQ(eng.ActiveSceneName(), "Zorvan_MainMenu") << "a locked tile refuses the tap";
  EXPECT_FALSE(Zorvan_SharedUIManager::LoadingPanel()->Showing());
  EXPECT_EQ(ads.Count("ShowInterstitial"), 0);

  ASSERT_TRUE(TapObject(*Tile(6).GetObject()));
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
  MyGame::Zorvan_GameManager::TOTAL_GAME_COUNT(6);
  Open("Zorvan_MainMenu");
  auto* rating = Zorvan_SharedUIManager::RatingPopUp();
  ASSERT_TRUE(Settle(rating, Zorvan_ShowState::Show)) << "six games counted: the prompt is due";
  ASSERT_TRUE(Press("Later"));
  ASSERT_TRUE(Settle(rating, Zorvan_ShowState::Hide));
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
