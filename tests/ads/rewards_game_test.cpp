// The game with its real ad service over the platform's ad network, played through the
// automation driver: undo, skip, more time and coins are paid by a rewarded video watched to
// the end; nothing is granted when the video is closed early or when none is ready.
#include <sstream>

#include "ads/service/AdmobAdsManagerZV.h"
#include "apps/driver/driver.h"
#include "core/controller/LevelAutoplay.h"
#include "platform/ads_network/ad_network.h"
#include "support/screens_fixture.h"

namespace {

class RewardsGameTest : public testsupport::ScreensTest {
 protected:
  RewardsGameTest() { realAds = true; }

  // The start scene's service on a network whose units all fill; the splash's app-open ad
  // gives nothing, so the start screens stay as they are.
  void BootWithAds() {
    Boot();
    adnet::NetworkProfile p = adnet::NetworkProfile::Filling(0.2);
    p.units["zv-android/app-open"] = {adnet::UnitAnswer::NoFill};
    adnet::Network().SetProfile(p);
    driver = std::make_unique<driver::Driver>(eng, out);
  }
  Zorvan_LevelManager& Level() { return *Zorvan_LevelManager::Instance(); }
  AdmobAdsManagerZV& Ads() { return *eng.FindObjectOfType<AdmobAdsManagerZV>(); }
  // A driver command; its answer.
  std::string Do(const std::string& command) {
    const size_t from = out.str().size();
    driver->Execute(command);
    std::istringstream lines(out.str().substr(from));
    std::string last;
    for (std::string l; std::getline(lines, l);) {
      if (!l.empty() && l[0] != '[') last = l;
    }
    return last;
  }
  bool VideoReady() {
    return eng.StepUntil([&] { return Ads().IsRewardedAdReady(); }, 600);
  }
  // A rewarded video is on screen and the game stands still behind it.
  bool VideoShown() {
    const auto ad = adnet::Network().FullScreenAd();
    return ad && ad->format == "rewarded" && eng.Paused();
  }
  // Asks through the shared pop-up and answers Yes.
  void Confirm(const std::string& button) {
    const std::string pressed = Do("press " + button);
    ASSERT_EQ(pressed.rfind("ok", 0), 0u) << pressed;
    ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
    ASSERT_EQ(Do("press Yes").rfind("ok", 0), 0u);
  }
  void SetRewardedUnits(adnet::UnitAnswer answer) {
    for (const char* tier : {"high", "medium", "low"}) {
      adnet::Network().SetUnit(std::string("zv-android/rad/") + tier, {answer, 0.2});
    }
  }

  std::ostringstream out;
  std::unique_ptr<driver::Driver> driver;
};

TEST_F(RewardsGameTest, UndoAndSkipArePaidByAWatchedVideoOnly) {
  BootWithAds();
  OpenGame(GameMode::Easy, MakeLevel({{0, 1}, {}, {1}, {0}}, 4));
  ASSERT_TRUE(VideoReady());
  Do("holder 0");
  Do("holder 1");
  ASSERT_TRUE(Level().HaveUndo());

  // Closed early: nothing.
  Confirm("Undo");
  ASSERT_TRUE(VideoShown());
  Do("wait 1");
  ASSERT_EQ(Do("ad close").rfind("ok ad close", 0), 0u);
  Do("wait 1");
  EXPECT_FALSE(eng.Paused());
  EXPECT_TRUE(Level().HaveUndo()) << "a video closed early undoes nothing";

  // Watched to the end: the move is undone.
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  ASSERT_TRUE(VideoReady()) << "a closed video asks for the next one at once";
  Confirm("Undo");
  ASSERT_TRUE(VideoShown());
  EXPECT_TRUE(Level().HaveUndo()) << "not before the end";
  SetRewardedUnits(adnet::UnitAnswer::NoFill);  // for the request the close makes
  ASSERT_EQ(Do("ad watch").rfind("ok ad watch rewarded", 0), 0u);
  Do("wait 1");
  EXPECT_FALSE(Level().HaveUndo());
  EXPECT_EQ(Level().Holders()[0]->Balls().size(), 2u);

  // No video ready: a load, nothing else.
  Do("wait 2");  // the request made after the last close walks down and finds nothing
  ASSERT_FALSE(Ads().IsRewardedAdReady());
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  Confirm("Skip");
  Do("wait 1");
  EXPECT_FALSE(adnet::Network().FullScreenAd());
  EXPECT_EQ(Level().Level().no, 4) << "no video, no skip";

  // Skip watched to the end: the level counts as completed and the next one opens.
  SetRewardedUnits(adnet::UnitAnswer::Fill);
  Do("wait 2");
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
  Confirm("Skip");
  Do("wait 1");
  if (!VideoShown()) {  // the first Yes above asked for a video; this one shows it
    ASSERT_TRUE(VideoReady());
    ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));
    Confirm("Skip");
  }
  ASSERT_TRUE(VideoShown());
  ASSERT_EQ(Do("ad watch").rfind("ok ad watch rewarded", 0), 0u);
  ASSERT_TRUE(eng.StepUntil([&] { return Level().Level().no == 5; }, 900));
  EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(GameMode::Easy), 4);
}

// The skip's video holds the game while the dialog that asked is still hiding; the skip of a
// mode's last level then brings "Congratulations!" all the same, whichever of the reward and
// the close the network reports first.
TEST_F(RewardsGameTest, SkippingTheLastLevelOfAModeCongratulatesAfterTheVideo) {
  BootWithAds();
  const int last = static_cast<int>(Zorvan_ResourceManager::GetLevels(GameMode::Normal).size());
  for (const bool rewardAfterClose : {false, true}) {
    SCOPED_TRACE(rewardAfterClose ? "reward after the close" : "reward before the close");
    adnet::NetworkProfile p = adnet::Network().Profile();
    p.rewardAfterClose = rewardAfterClose;
    adnet::Network().SetProfile(p);
    OpenGame(GameMode::Normal, MakeLevel({{0, 1}, {}, {1}, {0}}, last));
    ASSERT_TRUE(VideoReady());
    engine::LogCapture log;
    Confirm("Skip");
    ASSERT_TRUE(VideoShown());
    ASSERT_EQ(Do("ad watch").rfind("ok ad watch rewarded", 0), 0u);
    ASSERT_TRUE(eng.StepUntil(
        [&] {
          return PopUp().CurrentShowState() == Zorvan_ShowState::Show &&
                 PopUp().MViewModel().Title == "Congratulations!";
        },
        600));
    EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(GameMode::Normal), last);
    EXPECT_FALSE(log.Contains("Reward callback failed"));
    ASSERT_EQ(Do("press Ok").rfind("ok", 0), 0u);
    ASSERT_TRUE(eng.StepUntil([&] { return eng.ActiveSceneName() == "Zorvan_MainMenu"; }, 900));
    ASSERT_TRUE(Settle(Zorvan_SharedUIManager::LoadingPanel(), Zorvan_ShowState::Hide));
  }
}

TEST_F(RewardsGameTest, MoreTimeAndCoinsArePaidByAWatchedVideo) {
  BootWithAds();
  OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 1));
  ASSERT_TRUE(VideoReady());
  engine::Object* failed = Find("LevelFailPanel");
  ASSERT_TRUE(eng.StepUntil([&] { return failed->ActiveSelf(); }, 60 * 60));
  ASSERT_EQ(Do("press +15 s").rfind("ok", 0), 0u);
  ASSERT_TRUE(VideoShown());
  ASSERT_EQ(Do("ad close").rfind("ok ad close", 0), 0u);
  Do("wait 1");
  // Closed early: no time, and the player is back at the card, the board out of reach under it.
  EXPECT_TRUE(TimeManager::Timeover);
  EXPECT_TRUE(failed->ActiveSelf());
  EXPECT_EQ(TextOf("TimerText"), "00:00");
  const std::string tap = Do("holder 0");
  EXPECT_NE(tap.find("which takes the tap), selected none"), std::string::npos) << tap;

  ASSERT_TRUE(VideoReady());
  ASSERT_EQ(Do("press +15 s").rfind("ok", 0), 0u);
  ASSERT_TRUE(VideoShown());
  ASSERT_EQ(Do("ad watch").rfind("ok ad watch rewarded", 0), 0u);
  Do("wait 0.5");
  EXPECT_FALSE(TimeManager::Timeover);
  EXPECT_FALSE(failed->ActiveSelf());
  EXPECT_EQ(TextOf("TimerText"), "00:14");

  // Won: the level-complete panel shows an interstitial, then +100 pays 100 coins for a video.
  ASSERT_TRUE(autoplay::SolveAndPlay());
  ASSERT_TRUE(eng.StepUntil([&] { return adnet::Network().FullScreenAd().has_value(); }, 900));
  EXPECT_EQ(adnet::Network().FullScreenAd()->format, "interstitial");
  ASSERT_EQ(Do("ad close").rfind("ok ad close", 0), 0u);
  Do("wait 1");
  ASSERT_TRUE(VideoReady());
  const int before = PrefKeys::Read(PrefKeys::COINS);
  ASSERT_EQ(Do("press +100").rfind("ok", 0), 0u);
  ASSERT_TRUE(VideoShown());
  ASSERT_EQ(Do("ad watch").rfind("ok ad watch rewarded", 0), 0u);
  Do("wait 1");
  EXPECT_EQ(PrefKeys::Read(PrefKeys::COINS), before + 100);
  ASSERT_TRUE(VideoReady());
  ASSERT_EQ(Do("press +100").rfind("ok", 0), 0u);
  ASSERT_EQ(Do("ad close").rfind("ok ad close", 0), 0u);
  Do("wait 1");
  EXPECT_EQ(PrefKeys::Read(PrefKeys::COINS), before + 100) << "closed early: no coins";
}

}  // namespace
