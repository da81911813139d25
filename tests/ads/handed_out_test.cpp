// The two formats whose ads the network hands to a load callback: the rewarded interstitial's
// waterfall and its reward at dismissal, and the app-open ad that is good for four hours.
#include "ads/ads_fixture.h"
#include "platform/base/clock.h"

namespace {

using adsvc::AdEventKind;
using adtest::AdsTest;
using adtest::FakeObject;
using adtest::Lines;
using M = AdmobAdsManagerZV;

// Plays the two handed-out formats by answering the fake network's queued load callbacks and
// comparing the lines the service writes after each step. AnswerLoad takes the oldest request, so
// a test has to account for the app-open request that start-up leaves in the queue before it
// answers one of its own. The object it returns is the ad the service now holds, and the tests
// raise its reports by hand. Reading the trace empties it, so a bare Trace() call drops lines that
// the next comparison should not see.
class HandedOutTest : public AdsTest {
 protected:
  // The app-open test installs a clock that captures a local variable by reference; nullptr takes
  // it out so that no later test reads through it.
  ~HandedOutTest() override { engine::SetWallClock(nullptr); }
  // Answers the oldest load the network holds: an ad (a new object) or a failure.
  std::shared_ptr<FakeObject> AnswerLoad(bool fill) {
    EXPECT_FALSE(net->pendingLoads.empty());
    // EXPECT_FALSE does not end the function, and front() on an empty vector is undefined.
    if (net->pendingLoads.empty()) return nullptr;
    auto [unit, done] = net->pendingLoads.front();
    // Removed before the callback runs, because the service may ask for its next tier from there
    // and append to this same vector.
    net->pendingLoads.erase(net->pendingLoads.begin());
    adsvc::LoadResult r;
    std::shared_ptr<FakeObject> ad;
    if (fill) {
      ad = std::make_shared<FakeObject>(unit, "handed out");
      ad->loaded = true;
      r.ad = ad;
    } else {
      r.failureText = "{nofill " + unit + "}";
      r.failureMessage = "No ad to show.";
    }
    done(r);
    eng.Step();
    return ad;
  }
};

TEST_F(HandedOutTest, TheRewardedInterstitialWalksDownAndRewardsAtDismissal) {
  StartUp();
  AnswerLoad(false);  // the app-open ad of start-up
  Trace();
  int rewards = 0;
  ads->ShowRewardedInterstitialAd([&] { ++rewards; });
  EXPECT_EQ(Trace(), Lines{"ZV >> Admob:riad:ShowCall_H_ECPM"});
  ads->LoadRewardedInterstitial();
  // The High failure makes the service ask at Medium within the same call, so the next answer
  // finds that request at the front.
  AnswerLoad(false);
  AnswerLoad(true);
  EXPECT_EQ(Trace(),
            (Lines{"ZV >> Admob:riad:LoadRequest_H_Ecpm",
                   "Failed to load the ad. (reason: No ad to show.)",
                   "ZV >> Admob:riad:NoInventory_H_Ecpm :: {nofill riad/high}",
                   "ZV >> Admob:riad:LoadRequest_M_Ecpm", "ZV >> Admob:riad:Loaded_M_ECPM"}));
  EXPECT_TRUE(ads->IsRewardedInterstitialAdReady());
  EXPECT_EQ(M::riAdStatus, AdLoadingStatus::Loading) << "a load that succeeded leaves Loading";
  ads->ShowRewardedInterstitialAd([&] { ++rewards; });
  auto shown = std::static_pointer_cast<FakeObject>(ads->rewardedInterstitialAdMediumECPM);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->shows, 1);
  // No EarnedReward is reported at any point, so the single reward below can only come from
  // Closed.
  shown->Report(AdEventKind::Opening);
  shown->Report(AdEventKind::Paid);
  shown->Report(AdEventKind::Closed);
  eng.Step();
  EXPECT_EQ(rewards, 1) << "dismissed: rewarded, watched or not";
  EXPECT_EQ(Trace(),
            (Lines{"ZV >> Admob:riad:ShowCall_M_ECPM", "ZV >> Admob:riad:WillDisplay_M_ECPM",
                   "Rewarded interstitial ad has presented.",
                   "Rewarded interstitial ad has received a paid event.",
                   "Rewarded interstitial ad has dismissed presentation.",
                   "ZV >> Admob:riad:Displayed_M_Ecpm",
                   "ZV >> give reward to user after watching riAd_M_Ecpm",
                   "ZV >> Admob:riad:Closed_M_Ecpm", "ZV >> Admob:riad:LoadRequest_H_Ecpm"}));
  EXPECT_TRUE(M::RewardInterstitial_High_ECPM && !M::RewardInterstitial_Medium_Ecpm);
}

TEST_F(HandedOutTest, TheAppOpenAdIsShownWhileFreshAndOnce) {
  engine::WallTime now = std::chrono::system_clock::now();
  engine::SetWallClock([&] { return now; });
  eng.Step();
  Trace();
  ads->ShowAppOpenAd();
  EXPECT_TRUE(Trace().empty()) << "nothing loaded: nothing written";
  ads->LoadAppOpenAd();
  auto ad = AnswerLoad(true);
  ads->LoadAppOpenAd();
  EXPECT_EQ(Trace(), (Lines{"Loading the app open ad.", "App open ad loaded"}))
      << "a fresh ad held: no second load";
  // 239 minutes, one short of the limit, so the ad still counts as fresh.
  now += std::chrono::minutes(4 * 60 - 1);
  ads->ShowAppOpenAd();
  EXPECT_EQ(ad->shows, 1);
  ad->Report(AdEventKind::Opening);
  eng.Step();
  ads->ShowAppOpenAd();
  EXPECT_EQ(ad->shows, 1) << "not while one is on screen";
  ad->Report(AdEventKind::Closed);
  eng.Step();
  EXPECT_FALSE(ads->Appopenad);
  EXPECT_FALSE(ads->isShowingAd);
  EXPECT_EQ(Trace(),
            (Lines{"Showing app open ad.", "Displayed app open ad", "Closed app open ad"}));

  ads->LoadAppOpenAd();
  ad = AnswerLoad(true);
  // The clock moves only by these additions, so the ad's age is exactly 240 minutes, the first
  // value that is refused.
  now += std::chrono::hours(4);
  Trace();
  ads->ShowAppOpenAd();
  EXPECT_EQ(ad->shows, 0) << "exactly four hours old: expired";
  EXPECT_TRUE(Trace().empty());
  ads->LoadAppOpenAd();
  EXPECT_EQ(Trace(), Lines{"Loading the app open ad."}) << "an expired ad is replaced";
}

}  // namespace
