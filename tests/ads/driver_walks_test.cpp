// The ad service's walks as the automation driver shows them: the whole game from its start
// scene, its real ad service over the platform's ad network, the units' answers set with the
// driver's ad-unit and network commands before the first frame that advances time. Each walk is
// the log trace of one format, line by line in the order the driver wrote it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/service/AdmobAdsManagerZV.h"
#include "apps/driver/driver.h"
#include "core/prefs/ConstantsZV.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Json = nlohmann::json;

// The failure report's text form for a unit that had nothing to give.
std::string NoFill(const std::string& unit) {
  return R"({"code":1,"reason":"NoFill","message":"No ad to show.","unit":"zv-android/)" + unit +
         "\"}";
}

// A first start up to Easy level 1 in play: consent given, the level tile's interstitial (when
// one comes) closed, the tutorial dismissed.
Lines ToEasyLevelOne(bool interstitial) {
  Lines script = {"press Yes", "wait 11", "press Play", "wait 1", "press 1"};
  if (interstitial) script.emplace_back("ad close");
  script.insert(script.end(), {"wait 8", "press Got it", "wait 1"});
  return script;
}

class DriverWalkTest : public ::testing::Test {
 protected:
  DriverWalkTest() {
    AdmobAdsManagerZV::ResetProcessState();
    ConstantsZV::adsRemoteConfigStatus = "1";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::path(::testing::TempDir()) / "zorvan_driver_walks" / info->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    dataEnv = std::make_unique<testsupport::ScopedEnv>("ZORVAN_DATA_DIR", dir.string());
    driver::DriverOptions options;
    options.seed = 7;
    d = std::make_unique<driver::Driver>(out, options);
    started = d->Start();
  }

  // Sends the commands in turn; every line the driver wrote since the last call.
  Lines Run(const Lines& script) {
    for (const std::string& command : script) d->Execute(command);
    Lines lines;
    std::istringstream in(out.str().substr(read));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    read = out.str().size();
    all.insert(all.end(), lines.begin(), lines.end());
    return lines;
  }
  // The log lines (without their "[info] ") that contain one of the markers.
  static Lines Of(const Lines& lines, std::initializer_list<const char*> markers) {
    Lines out;
    for (const std::string& l : lines) {
      if (l.rfind("[info] ", 0) != 0) continue;
      const std::string text = l.substr(7);
      for (const char* m : markers) {
        if (text.find(m) != std::string::npos) {
          out.push_back(text);
          break;
        }
      }
    }
    return out;
  }
  // Every answer began with "ok".
  void ExpectAnswered() const {
    for (const std::string& l : all) EXPECT_NE(l.rfind("error", 0), 0u) << l;
  }
  Json State() {
    const Lines lines = Run({"state"});
    EXPECT_FALSE(lines.empty());
    return lines.empty() ? Json() : Json::parse(lines.back().substr(3), nullptr, false);
  }

  std::ostringstream out;
  std::unique_ptr<testsupport::ScopedEnv> dataEnv;
  std::unique_ptr<driver::Driver> d;
  bool started = false;
  size_t read = 0;
  Lines all;
};

const std::initializer_list<const char*> kInterstitial = {":iad:", "_iAd_", "_iad_"};
const std::initializer_list<const char*> kRewarded = {":rad:", "_rAd_", "rAd_", "BindRewarded"};
const std::initializer_list<const char*> kLeftBanner = {":smallBanner:", "_SB_", "SmallBanner_"};

TEST_F(DriverWalkTest, StartUpOpensTheGatesAndPreloads) {
  ASSERT_TRUE(started);
  const Lines lines = Run({"ad-unit all all fill", "wait 0.5"});  // before the answers
  EXPECT_EQ(Of(lines, {"Admob", "Adapter", "app open"}),
            (Lines{"Admob_Initializing", "ZV >> Admob:AttemptingInit",
                   "ZV >> Adapter: net.zorvan.adnet.MobileAdsNetworkAdapter is initialized.",
                   "Admob_Initialized", "ZV >> Admob Consent has been sent",
                   "ZV >> Admob:rad:LoadRequest_H_Ecpm", "Admob_rAd_Request_H_Ecpm",
                   "ZV >> Admob:iad:LoadRequest_H_Ecpm", "Admob_iAd_Request_H_Ecpm",
                   "ZV >> Admob:smallBanner:LoadRequest_H_Ecpm", "Admob_SB_Request_H_Ecpm",
                   "Loading the app open ad.",
                   // the second adapter is ready too: its name opens nothing more
                   "ZV >> Adapter: net.zorvan.adnet.HouseAdsMediationAdapter is initialized.",
                   "Admob_Initialized"}))
      << "the walk stops at nothing: every entry is ready";
  ExpectAnswered();
}

// The interstitial walk: High unfilled, Medium filled. The Medium ad is shown by the level tile,
// closed, and the next request (the game scene's loading panel) goes to High again.
TEST_F(DriverWalkTest, TheInterstitialWalk) {
  ASSERT_TRUE(started);
  Run({"ad-unit interstitial high nofill", "ad-unit interstitial medium fill",
       "ad-unit app-open all nofill"});
  Run({"press Yes", "wait 11", "press Play", "wait 1", "press 1"});
  EXPECT_EQ(State()["ads"]["fullScreen"]["tier"], "medium");
  Run({"ad close", "wait 8"});
  EXPECT_EQ(
      Of(all, kInterstitial),
      (Lines{"ZV >> Admob:iad:LoadRequest_H_Ecpm", "Admob_iAd_Request_H_Ecpm",
             "ZV >> Admob:iad:NoInventory_H_Ecpm :: " + NoFill("iad/high"),
             "Admob_iAd_NoInventory_H_Ecpm", "ZV >> Admob:iad:LoadRequest_M_Ecpm",
             "Admob_iAd_Request_M_Ecpm", "ZV >> Admob:iad:Loaded_M_Ecpm", "Admob_iAd_Loaded_M_Ecpm",
             // the level tile
             "ZV >> Admob:iad:ShowCall_M_Ecmp", "Admob_iAd_ShowCall_M_Ecpm",
             "ZV >> Admob:iad:WillDisplay_M_Ecpm", "Admob_iAd_WillDisplay_M_Ecpm",
             // its opening is heard once the game runs again, after the close
             "Admob_iAd_Displayed_M_Ecpm", "ZV >> Admob:iad:Displayed_M_Ecpm",
             "Admob_iAd_Closed_M_Ecpm", "ZV >> Admob:iad:Closed_M_Ecpm",
             // the game scene asks again: High first
             "ZV >> Admob:iad:LoadRequest_H_Ecpm", "Admob_iAd_Request_H_Ecpm",
             "ZV >> Admob:iad:NoInventory_H_Ecpm :: " + NoFill("iad/high"),
             "Admob_iAd_NoInventory_H_Ecpm", "ZV >> Admob:iad:LoadRequest_M_Ecpm",
             "Admob_iAd_Request_M_Ecpm", "ZV >> Admob:iad:Loaded_M_Ecpm",
             "Admob_iAd_Loaded_M_Ecpm"}));
  const Json game = State()["ads"]["game"];
  EXPECT_EQ(game["iAdStatus"], 2);
  EXPECT_EQ(game["Interstitial_Medium"], 1);
  ExpectAnswered();
}

// The rewarded video walk: High unfilled, Medium filled; the player undoes a move for a video
// watched to the end. The undo asks for the next video at once (at Medium, on the shown object);
// the close replaces the Medium object and asks at High, whose object now carries two handler
// sets: its second failure report does nothing. The old Medium object still answers its request
// with both of its sets.
TEST_F(DriverWalkTest, TheRewardedVideoWalk) {
  ASSERT_TRUE(started);
  Run({"ad-unit rewarded high nofill", "ad-unit rewarded medium fill",
       "ad-unit app-open all nofill"});
  Run(ToEasyLevelOne(true));
  Run({"holder 0", "holder 3"});
  const Json before = State()["board"];
  ASSERT_EQ(before["undo"], true);
  Run({"press Undo", "wait 1", "press Yes"});
  EXPECT_EQ(State()["ads"]["fullScreen"]["format"], "rewarded");
  Run({"ad watch", "wait 2"});
  EXPECT_EQ(
      Of(all, kRewarded),
      (Lines{"ZV >> Admob:rad:LoadRequest_H_Ecpm", "Admob_rAd_Request_H_Ecpm",
             "ZV >> Admob:rad:NoInventory_H_Ecpm :: " + NoFill("rad/high"),
             "Admob_rAd_NoInventory_H_Ecpm", "ZV >> Admob:rad:LoadRequest_M_Ecpm",
             "Admob_rAd_Request_M_Ecpm", "ZV >>BindRewarded2", "ZV >> Admob:rad:Loaded_M_Ecpm",
             // undo, confirmed
             "ZV >> Admob:rad:ShowCall_M_Ecpm", "Admob_rAd_ShowCall_M_Ecpm",
             "ZV >> Admob:rad:WillDisplay_M_Ecpm", "Admob_rAd_WillDisplay_M_Ecpm",
             "ZV >> Admob:rad:Displayed_M_Ecpm", "Admob_rAd_Displayed_M_Ecpm",
             // watched to the end: the reward, whose undo asks for the next video
             "ZV >> give reward to user after watching rAd_M_Ecpm",
             "ZV >> Admob:rad:LoadRequest_M_Ecpm", "Admob_rAd_Request_M_Ecpm", "ZV >>BindRewarded2",
             "Admob_rAd_Reward_M_Ecpm", "ZV >> Admob:rad:Closed", "Admob_rAd_Closed_M_Ecpm",
             "ZV >> Admob:rad:LoadRequest_H_Ecpm", "Admob_rAd_Request_H_Ecpm",
             "ZV >> Admob:rad:NoInventory_H_Ecpm :: " + NoFill("rad/high"),
             "Admob_rAd_NoInventory_H_Ecpm", "ZV >> Admob:rad:LoadRequest_M_Ecpm",
             "Admob_rAd_Request_M_Ecpm", "ZV >>BindRewarded2", "ZV >> Admob:rad:Loaded_M_Ecpm",
             "ZV >> Admob:rad:Loaded_M_Ecpm", "ZV >> Admob:rad:Loaded_M_Ecpm"}));
  const Json after = State();
  EXPECT_EQ(after["board"]["undo"], false) << "the move was taken back once";
  EXPECT_EQ(after["board"]["holders"][3], Json::array());
  EXPECT_EQ(after["ads"]["game"]["rAdStatus"], 2);
  ExpectAnswered();
}

// Every unit unfilled: each format walks High, Medium, Low once from its one start-up request;
// the interstitial and the rewarded video end on High, the banner stays on Low.
TEST_F(DriverWalkTest, EveryUnitUnfilled) {
  ASSERT_TRUE(started);
  Run({"ad-unit all all nofill", "wait 6"});
  const Lines i = {"ZV >> Admob:iad:LoadRequest_H_Ecpm",
                   "Admob_iAd_Request_H_Ecpm",
                   "ZV >> Admob:iad:NoInventory_H_Ecpm :: " + NoFill("iad/high"),
                   "Admob_iAd_NoInventory_H_Ecpm",
                   "ZV >> Admob:iad:LoadRequest_M_Ecpm",
                   "Admob_iAd_Request_M_Ecpm",
                   "ZV >> Admob:iad:NoInventory_M_Ecpm :: " + NoFill("iad/medium"),
                   "Admob_iAd_NoInventory_M_Ecpm",
                   "ZV >> Admob:iad:LoadRequest_L_Ecpm",
                   "Admob_iAd_Request_L_Ecpm",
                   "ZV >> Admob:iad:NoInventory_L_Ecpm :: " + NoFill("iad/low"),
                   "Admob_iAd_NoInventory_L_Ecpm"};
  EXPECT_EQ(Of(all, kInterstitial), i);
  EXPECT_EQ(Of(all, kRewarded),
            (Lines{"ZV >> Admob:rad:LoadRequest_H_Ecpm", "Admob_rAd_Request_H_Ecpm",
                   "ZV >> Admob:rad:NoInventory_H_Ecpm :: " + NoFill("rad/high"),
                   "Admob_rAd_NoInventory_H_Ecpm", "ZV >> Admob:rad:LoadRequest_M_Ecpm",
                   "Admob_rAd_Request_M_Ecpm", "ZV >>BindRewarded2",
                   "ZV >> Admob:rad:NoInventory_M_Ecpm :: " + NoFill("rad/medium"),
                   "Admob_rAd_NoInventory_M_Ecpm", "ZV >> Admob:rad:LoadRequest_L_Ecpm",
                   "Admob_rAd_Request_L_Ecpm",
                   "ZV >> Admob:rad:NoInventory_L_Ecpm :: " + NoFill("rad/low"),
                   "Admob_rAd_NoInventory_L_Ecpm"}));
  EXPECT_EQ(Of(all, kLeftBanner),
            (Lines{"ZV >> Admob:smallBanner:LoadRequest_H_Ecpm", "Admob_SB_Request_H_Ecpm",
                   "ZV >> Admob:smallBanner:NoInventory_H_Ecpm :: " + NoFill("banner-left/high"),
                   "Admob_SB_NoInventory_H_Ecpm", "ZV >> Admob:smallBanner:LoadRequest_M_Ecpm",
                   "Admob_SB_Request_M_Ecpm",
                   "ZV >> Admob:smallBanner:NoInventory_M_Ecpm :: " + NoFill("banner-left/medium"),
                   "Admob_SB_NoInventory_M_Ecpm", "ZV >> Admob:smallBanner:LoadRequest_L_Ecpm",
                   "Admob_SB_Request_L_Ecpm",
                   "ZV >> Admob:smallBanner:NoInventory_L_Ecpm :: " + NoFill("banner-left/low"),
                   "Admob_SB_NoInventory_L_Ecpm"}));
  EXPECT_EQ(Of(all, {"app open", "Failed to load"}),
            (Lines{"Loading the app open ad.", "Failed to load the ad. (reason: No ad to show.)"}));
  const Json game = State()["ads"]["game"];
  EXPECT_EQ(game["Interstitial_High"], 1);
  EXPECT_EQ(game["iAdStatus"], 3);
  EXPECT_EQ(game["RewardVideo_High_ECPM"], 1);
  EXPECT_EQ(game["rAdStatus"], 3);
  EXPECT_EQ(game["LeftSmallBanner_LowEcpm"], 1);
  EXPECT_EQ(game["smallBannerStatus"], 3);
  // The menu's banner placement finds the Low view, shows it (it has no ad) and asks nothing.
  Run({"press Yes", "wait 11"});
  EXPECT_EQ(Of(all, kLeftBanner).back(), "ZV >> Admob:smallBanner:WillDisplay_L_Ecpm");
  EXPECT_EQ(State()["ads"]["banners"], Json::array()) << "a view without an ad shows nothing";
  ExpectAnswered();
}

// Offline: a start-up that finds the device offline opens no gate, and nothing of the whole
// first start reaches the network; online at start-up, a loaded interstitial is shown offline with
// the offline line, and the loads that follow do nothing.
TEST_F(DriverWalkTest, Offline) {
  ASSERT_TRUE(started);
  Run({"network offline"});
  Run(ToEasyLevelOne(false));
  Run({"holder 0", "holder 3", "press Undo", "wait 1", "press Yes", "wait 1"});
  EXPECT_EQ(Of(all, {"Admob", "ZV >> ", "app open"}),
            (Lines{"Admob_Initializing", "ZV >> Admob:AttemptingInit"}));
  EXPECT_EQ(State()["ads"]["game"]["isAdmobInitialized"], false);
  ExpectAnswered();
}

TEST_F(DriverWalkTest, AnInterstitialLoadedOnlineIsShownOffline) {
  ASSERT_TRUE(started);
  Run({"ad-unit interstitial high fill", "ad-unit app-open all nofill", "press Yes", "wait 11",
       "press Play", "wait 1", "network offline"});
  const size_t before = Of(all, kInterstitial).size();
  Run({"press 1", "ad close", "wait 8"});
  const Lines trace = Of(all, kInterstitial);
  EXPECT_EQ(Lines(trace.begin() + static_cast<std::ptrdiff_t>(before), trace.end()),
            (Lines{"ZV >> Admob:iad:ShowCall:Offline", "ZV >> Admob_iad_ShowCall_Offline",
                   "ZV >> Admob:iad:WillDisplay", "Admob_iAd_WillDisplay_H_Ecpm",
                   "Admob_iAd_Displayed_H_Ecpm", "ZV >> Admob:iad:Displayed_H_Ecpm",
                   "Admob_iAd_Closed_H_Ecpm", "ZV >> Admob:iad:Closed_H_Ecpm"}))
      << "and the game scene's request does nothing offline";
  ExpectAnswered();
}

// The network's own adapter not ready: the start-up walk stops at it and the gates stay closed,
// so every call the screens make before (and after) does nothing and writes nothing.
TEST_F(DriverWalkTest, CallsWhileStartUpHasNotOpenedTheGates) {
  ASSERT_TRUE(started);
  Run({"network adapter notready"});
  Run(ToEasyLevelOne(false));
  Run({"holder 0", "holder 3", "press Undo", "wait 1", "press Yes", "wait 1", "press Skip",
       "wait 1", "press Yes", "wait 1"});
  EXPECT_EQ(Of(all, {"Admob", "ZV >> ", "app open"}),
            (Lines{"Admob_Initializing", "ZV >> Admob:AttemptingInit",
                   "ZV >> Adapter: Adapter timed out while starting not "
                   "ready.Name=net.zorvan.adnet.MobileAdsNetworkAdapter",
                   "Admob_Adapters_NotInitialized"}));
  const Json state = State();
  EXPECT_EQ(state["board"]["undo"], true) << "no video, no undo";
  EXPECT_EQ(state["board"]["level"], 1) << "no video, no skip";
  EXPECT_EQ(state["ads"]["banners"], Json::array());
  ExpectAnswered();
}

// The left banner walk: High unfilled, Medium filled, loaded once at start-up; the menu and the
// game screen show the Medium view at the bottom, hiding it first, as often as they open.
TEST_F(DriverWalkTest, TheLeftBannerWalk) {
  ASSERT_TRUE(started);
  Run({"ad-unit banner-left high nofill", "ad-unit banner-left medium fill",
       "ad-unit app-open all nofill", "press Yes", "wait 11"});
  Json shown = State()["ads"]["banners"];
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["tier"], "medium");
  EXPECT_EQ(shown[0]["anchor"], "Bottom");
  Run({"press Play", "wait 1", "press 1", "ad close", "wait 8"});
  EXPECT_EQ(State()["ads"]["banners"].size(), 1u) << "the game screen shows it too";
  EXPECT_EQ(Of(all, kLeftBanner),
            (Lines{"ZV >> Admob:smallBanner:LoadRequest_H_Ecpm", "Admob_SB_Request_H_Ecpm",
                   "ZV >> Admob:smallBanner:NoInventory_H_Ecpm :: " + NoFill("banner-left/high"),
                   "Admob_SB_NoInventory_H_Ecpm", "ZV >> Admob:smallBanner:LoadRequest_M_Ecpm",
                   "Admob_SB_Request_M_Ecpm", "ZV >> Admob:smallBanner:Loaded_M_Ecpm",
                   "Admob_SB_Loaded_M_Ecpm",
                   // the menu: nothing shown yet, so no hide line
                   "ZV >> Admob:smallBanner:ShowCall_M_Ecpm", "Admob_SB_ShowCall_M_Ecpm",
                   "ZV >> Admob:smallBanner:WillDisplay_M_Ecpm",
                   // the game screen: hidden first, then shown again
                   "ZV >> Admob:smallBanner:Hide", "ZV >> Admob:smallBanner:ShowCall_M_Ecpm",
                   "Admob_SB_ShowCall_M_Ecpm", "ZV >> Admob:smallBanner:WillDisplay_M_Ecpm"}));
  EXPECT_EQ(Of(all, {"mediumBanner"}),
            (Lines{"ZV >> Admob:mediumBanner:Hide", "ZV >> Admob:mediumBanner:Hide"}))
      << "each placement also hides the medium banner";
  ExpectAnswered();
}

}  // namespace
