// The ad event log: each event's fixed text, the events without one, the direct offline line.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ads/service/AdmobGAEvents.h"
#include "platform/base/log.h"

namespace {

using E = AdmobGAEvents;

// The capture lives for this one call, so the result holds just the lines of this event; an empty
// vector means it wrote nothing.
std::vector<std::string> Logged(E e) {
  engine::LogCapture capture;
  AdmobGA_Helper::GA_Log(e);
  return capture.Texts();
}

TEST(AdEventLog, EventsWriteTheirTexts) {
  struct Case {
    E event;
    const char* text;
  };
  // Texts are compared exactly and cannot be derived from the event names: VideoAdLoaded_M_ECPM
  // ends in "_M_ECPM" while ShowVideoAd_M_ECPM ends in "_M_Ecpm".
  const Case cases[] = {
      {E::Initializing, "Admob_Initializing"},
      {E::LoadInterstitialHighAd, "Admob_iAd_Request_H_Ecpm"},
      {E::LoadRewardedAd_L_Ecpm, "Admob_rAd_Request_L_Ecpm"},
      {E::VideoAdLoaded_M_ECPM, "Admob_vAd_Loaded_M_ECPM"},
      {E::RewardedAdLoaded_H_Ecpm, "Admob_rAd_Loaded_H_Ecpm"},
      {E::ShowInterstitialAdLow, "Admob_iAd_ShowCall_L_Ecpm"},
      {E::ShowVideoAd_M_ECPM, "Admob_vAd_ShowCall_M_Ecpm"},
      {E::ShowRewardedAd_H_Ecpm, "Admob_rAd_ShowCall_H_Ecpm"},
      {E::RewardedAdWillDisplay_L_Ecpm, "Admob_rAd_WillDisplay_L_Ecpm"},
      {E::VideoAdDisplayed_H_ECPM, "Admob_vAd_Displayed_H_Ecpm"},
      {E::InterstitialAdNoInventorylow, "Admob_iAd_NoInventory_L_Ecpm"},
      {E::RewardedAdStarted_M_ECPM, "Admob_rAd_Started_M_Ecpm"},
      {E::RewardedAdReward_M_ECPM, "Admob_rAd_Reward_M_Ecpm"},
      {E::RewardedAdClosed_L_ECPM, "Admob_rAd_Closed_L_Ecpm"},
      {E::VideoAdClicked, "Admob_vAd_Clicked"},
      {E::AdaptersNotInitialized, "Admob_Adapters_NotInitialized"},
      {E::RewardedAdFailedToShow, "Admob_rAd_RewardFailedToShow"},
      {E::LoadSmallAdaptiveBanner_M_Ecpm, "Admob_AB_Request_M_Ecpm"},
      {E::ShowSmallSmartBanner_M_Ecpm, "Admob_SMB_ShowCall_M_Ecpm"},
      {E::MediumBannerLoaded_L_Ecpm, "Admob_MB_Loaded_L_Ecpm"},
      {E::SmallBannerNoInventory_H_Ecpm, "Admob_SB_NoInventory_H_Ecpm"},
      {E::MediumBannerDisplayed_L_Ecpm, "Admob_MB_Displayed_L_Ecpm"},
      {E::InterstialOffline, "ZV >> Admob_iad_ShowCall_Offline"},
  };
  for (const Case& c : cases) {
    // Comparing with a one-element list also fails when an event writes its text twice.
    EXPECT_EQ(Logged(c.event), std::vector<std::string>{c.text}) << AdmobGA_Helper::Name(c.event);
  }
}

TEST(AdEventLog, EventsWithoutTextWriteNothing) {
  // Holds the numeric values of the events without a text: 19 + 13 + 17 = 49 of the 184, leaving
  // 135 that must write. Inserting an enumerator shifts the later values, so these ranges have to
  // move with it.
  std::set<int> silent;
  for (int v = 11; v <= 29; ++v) silent.insert(v);
  for (int v : {37, 38, 42, 43, 44, 51, 61, 71, 86, 87, 100, 103, 183}) silent.insert(v);
  for (int v = 165; v <= 181; ++v) silent.insert(v);
  for (int v = 0; v < 184; ++v) {
    const auto e = static_cast<E>(v);
    EXPECT_FALSE(AdmobGA_Helper::Name(e).empty()) << v;
    // Checks both directions: a silent event that starts to write fails, and so does a writing
    // event that falls silent.
    EXPECT_EQ(Logged(e).empty(), silent.count(v) == 1) << v << " " << AdmobGA_Helper::Name(e);
  }
  // 184 is the first value past the range tested above and -3 lies below it; both must write
  // nothing.
  EXPECT_TRUE(Logged(static_cast<E>(184)).empty());
  EXPECT_TRUE(Logged(static_cast<E>(-3)).empty());
  EXPECT_EQ(AdmobGA_Helper::Name(E::SmallBannerOflline), "SmallBannerOflline");
}

TEST(AdEventLog, LogGAEventWritesItsTextUnchanged) {
  engine::LogCapture capture;
  // An empty text still produces a line, unlike an event without a text, which produces none.
  AdmobGA_Helper::LogGAEvent("");
  AdmobGA_Helper::LogGAEvent("any text");
  EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"", "any text"}));
}

}  // namespace
