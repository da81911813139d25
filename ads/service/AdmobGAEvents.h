/*
 * Keeps one macro list as the source of both the enum and the table of its names, so the two stay
 * in step. Each X(name) becomes an enumerator here and, where the .cpp expands the list again, a
 * string at the same index. The texts are kept apart from the list, in tables keyed by numbers
 * written by hand, so an entry added, removed or moved before the end shifts later events onto
 * other events' texts. An event passes through GA_Log to Text and then LogGAEvent, while Name is a
 * separate lookup that logs nothing.
 */
#pragma once
// The ad lifecycle events every step of the ad service records besides its own log line, and
// the helper that writes each one's short fixed text to the engine log. Nothing else receives
// them: no counter, file or network service stands behind them.
#include <cstdint>
#include <string_view>

#include "platform/engine/component.h"

// clang-format off
#define ZV_ADMOB_GA_EVENTS(X) \
  X(Initializing) X(Initialized) X(LoadInterstitialHighAd) X(LoadInterstitialMediumAd) \
  X(LoadInterstitialLowAd) X(LoadVideoAd_High_ECPM) X(LoadVideoAd_Medium_ECPM) \
  X(LoadVideoAd_Low_ECPM) X(LoadRewardedAd_H_Ecpm) X(LoadRewardedAd_M_Ecpm) \
  X(LoadRewardedAd_L_Ecpm) X(LoadRewardedInterstitialAd) \
  X(RewardedInterstitialNoInventory_H_ECPM) X(RewardedInterstitialNoInventory_M_ECPM) \
  X(RewardedInterstitialNoInventory_L_ECPM) X(LoadRewardedInterstitialAd_H_ECPM) \
  X(LoadRewardedInterstitialAd_M_ECPM) X(LoadRewardedInterstitialAd_L_ECPM) \
  X(ShowRewardedInterstitialAd_H_ECPM) X(ShowRewardedInterstitialAd_M_ECPM) \
  X(ShowRewardedInterstitialAd_L_ECPM) X(RewardedInterstitialAdDisplayed_H_ECPM) \
  X(RewardedInterstitialAdClosed_H_ECPM) X(RewardedInterstitialAdReward_H_ECPM) \
  X(RewardedInterstitialAdDisplayed_M_ECPM) X(RewardedInterstitialAdClosed_M_ECPM) \
  X(RewardedInterstitialAdReward_M_ECPM) X(RewardedInterstitialAdDisplayed_L_ECPM) \
  X(RewardedInterstitialAdClosed_L_ECPM) X(RewardedInterstitialAdReward_L_ECPM) \
  X(InterstitialAdLoadedHigh) X(InterstitialAdLoadedMedium) X(InterstitialAdLoadedLow) \
  X(VideoAdLoaded_H_ECPM) X(VideoAdLoaded_M_ECPM) X(VideoAdLoaded_L_ECPM) \
  X(RewardedAdLoaded_H_Ecpm) X(RewardedAdLoaded_M_Ecpm) X(RewardedAdLoaded_L_Ecpm) \
  X(ShowInterstitialAdHigh) X(ShowInterstitialAdMedium) X(ShowInterstitialAdLow) \
  X(ShowInterstitialAdHigh_Offline) X(ShowInterstitialAdMedium_Offline) \
  X(ShowInterstitialAdLow_Offline) X(ShowVideoAd_H_ECPM) X(ShowVideoAd_M_ECPM) \
  X(ShowVideoAd_L_ECPM) X(ShowRewardedAd_H_Ecpm) X(ShowRewardedAd_M_Ecpm) \
  X(ShowRewardedAd_L_Ecpm) X(ShowRewardedInterstitialAd) X(InterstitialAdWillDisplayHigh) \
  X(InterstitialAdWillDisplayMedium) X(InterstitialAdWillDisplayLow) \
  X(VideoAdWillDisplay_H_ECPM) X(VideoAdWillDisplay_M_ECPM) X(VideoAdWillDisplay_L_ECPM) \
  X(RewardedAdWillDisplay_H_Ecpm) X(RewardedAdWillDisplay_M_Ecpm) \
  X(RewardedAdWillDisplay_L_Ecpm) X(RewardedInterstitialAdWillDisplay) \
  X(InterstitialAdDisplayedHigh) X(InterstitialAdDisplayedMedium) \
  X(InterstitialAdDisplayedLow) X(VideoAdDisplayed_H_ECPM) X(VideoAdDisplayed_M_ECPM) \
  X(VideoAdDisplayed_L_ECPM) X(RewardedAdDisplayed_H_Ecpm) X(RewardedAdDisplayed_M_Ecpm) \
  X(RewardedAdDisplayed_L_Ecpm) X(RewardedInterstitialAdDisplayed) \
  X(InterstitialAdNoInventoryHigh) X(InterstitialAdNoInventoryMedium) \
  X(InterstitialAdNoInventorylow) X(VideoAdNoInventory_H_ECPM) X(VideoAdNoInventory_M_ECPM) \
  X(VideoAdNoInventory_L_ECPM) X(RewardedAdNoInventory_H_ECPM) \
  X(RewardedAdNoInventory_M_ECPM) X(RewardedAdNoInventory_L_ECPM) \
  X(RewardedAdStarted_H_ECPM) X(RewardedAdStarted_M_ECPM) X(RewardedAdStarted_L_ECPM) \
  X(RewardedAdReward_H_ECPM) X(RewardedAdReward_M_ECPM) X(RewardedAdReward_L_ECPM) \
  X(RewardedInterstitialAdReward) X(InterstitialAdClicked) X(VideoAdClicked) \
  X(RewardedAdClicked) X(InterstitialAdClosed_High_ECPM) X(InterstitialAdClosed_Medium_ECPM) \
  X(InterstitialAdClosed_Low_ECPM) X(VideoAdClosed_High_ECPM) X(VideoAdClosed_Medium_ECPM) \
  X(VideoAdClosed_Low_ECPM) X(RewardedAdClosed_H_ECPM) X(RewardedAdClosed_M_ECPM) \
  X(RewardedAdClosed_L_ECPM) X(RewardedInterstitialAdClosed) X(AdaptersInitialized) \
  X(AdaptersNotInitialized) X(AdapterNotReadyNoInternet) X(RewardedAdFailedToShow) \
  X(LoadSmallBanner_H_Ecpm) X(LoadSmallBanner_M_Ecpm) X(LoadSmallBanner_L_Ecpm) \
  X(LoadSmallAdaptiveBanner_H_Ecpm) X(LoadSmallAdaptiveBanner_M_Ecpm) \
  X(LoadSmallAdaptiveBanner_L_Ecpm) X(LoadSmallSmartBanner_H_Ecpm) \
  X(LoadSmallSmartBanner_M_Ecpm) X(LoadSmallSmartBanner_L_Ecpm) X(LoadMediumBanner_H_Ecpm) \
  X(LoadMediumBanner_M_Ecpm) X(LoadMediumBanner_L_Ecpm) X(ShowSmallBanner_H_Ecpm) \
  X(ShowSmallBanner_M_Ecpm) X(ShowSmallBanner_L_Ecpm) X(ShowSmallAdaptiveBanner_H_Ecpm) \
  X(ShowSmallAdaptiveBanner_M_Ecpm) X(ShowSmallAdaptiveBanner_L_Ecpm) \
  X(ShowSmallSmartBanner_H_Ecpm) X(ShowSmallSmartBanner_M_Ecpm) \
  X(ShowSmallSmartBanner_L_Ecpm) X(ShowMediumBanner_H_Ecpm) X(ShowMediumBanner_M_Ecpm) \
  X(ShowMediumBanner_L_Ecpm) X(SmallBannerLoaded_H_Ecpm) X(SmallBannerLoaded_M_Ecpm) \
  X(SmallBannerLoaded_L_Ecpm) X(SmallAdaptiveBannerLoaded_H_Ecpm) \
  X(SmallAdaptiveBannerLoaded_M_Ecpm) X(SmallAdaptiveBannerLoaded_L_Ecpm) \
  X(SmallSmartBannerLoaded_H_Ecpm) X(SmallSmartBannerLoaded_M_Ecpm) \
  X(SmallSmartBannerLoaded_L_Ecpm) X(MediumBannerLoaded_H_Ecpm) X(MediumBannerLoaded_M_Ecpm) \
  X(MediumBannerLoaded_L_Ecpm) X(SmallBannerNoInventory_H_Ecpm) \
  X(SmallBannerNoInventory_M_Ecpm) X(SmallBannerNoInventory_L_Ecpm) \
  X(SmallAdaptiveBannerNoInventory_H_Ecpm) X(SmallAdaptiveBannerNoInventory_M_Ecpm) \
  X(SmallAdaptiveBannerNoInventory_L_Ecpm) X(SmallSmartBannerNoInventory_H_Ecpm) \
  X(SmallSmartBannerNoInventory_M_Ecpm) X(SmallSmartBannerNoInventory_L_Ecpm) \
  X(MediumBannerNoInventory_H_Ecpm) X(MediumBannerNoInventory_M_Ecpm) \
  X(MediumBannerNoInventory_L_Ecpm) X(SmallBannerDisplayed_H_Ecpm) \
  X(SmallBannerDisplayed_M_Ecpm) X(SmallBannerDisplayed_L_Ecpm) \
  X(SmallAdaptiveBannerDisplayed_H_Ecpm) X(SmallAdaptiveBannerDisplayed_M_Ecpm) \
  X(SmallAdaptiveBannerDisplayed_L_Ecpm) X(SmallSmartBannerDisplayed_H_Ecpm) \
  X(SmallSmartBannerDisplayed_M_Ecpm) X(SmallSmartBannerDisplayed_L_Ecpm) \
  X(MediumBannerDisplayed_H_Ecpm) X(MediumBannerDisplayed_M_Ecpm) \
  X(MediumBannerDisplayed_L_Ecpm) X(SmallBannerClicked) X(SmallAdaptiveBannerClicked) \
  X(SmallSmartBannerClicked) X(MediumBannerClicked) X(SmallBannerClosed_H_Ecpm) \
  X(SmallBannerClosed_M_Ecpm) X(SmallBannerClosed_L_Ecpm) X(SmallAdaptiveBannerClosed_H_Ecpm) \
  X(SmallAdaptiveBannerClosed_M_Ecpm) X(SmallAdaptiveBannerClosed_L_Ecpm) \
  X(SmallSmartBannerClosed_H_Ecpm) X(SmallSmartBannerClosed_M_Ecpm) \
  X(SmallSmartBannerClosed_L_Ecpm) X(MediumBannerClosed_H_Ecpm) X(MediumBannerClosed_M_Ecpm) \
  X(MediumBannerClosed_L_Ecpm) X(SmallBannerOflline) X(InterstialOffline) X(RewardOFline)
// clang-format on

// 184 values, 0 to 183, in this order.
enum class AdmobGAEvents : int32_t {
// No entry has an explicit value, so an event's number is its place in the list: Initializing is
// 0, Initialized 1 and LoadInterstitialHighAd 2. The macro is undefined right after its use so
// that files including this header do not inherit it.
#define ZV_ENUM_ENTRY(name) name,
  ZV_ADMOB_GA_EVENTS(ZV_ENUM_ENTRY)
#undef ZV_ENUM_ENTRY
};

// Holds only while exactly 30 entries come before this one. The "Loaded" rows in the .cpp start at
// 30, 33 and 36; one more entry above would move InterstitialAdLoadedHigh to 31, which is the text
// of the Medium tier, and without this check nothing would report it.
static_assert(static_cast<int32_t>(AdmobGAEvents::InterstitialAdLoadedHigh) == 30);
// Catches a shift among the entries from 30 up to here, which include the show, display,
// no-inventory, click and closed events. The fixed texts place "Admob_Adapters_Initialized" at
// 101. The banner rows depend on the same count: four entries, 101 to 104, lie between this point
// and their start at 105.
static_assert(static_cast<int32_t>(AdmobGAEvents::AdaptersInitialized) == 101);
// The banner rows cover five steps, four banner codes and three tiers, 5 * 4 * 3 = 60 values from
// 105 to 164, so the first banner click has to be 165. No table supplies a text from here on, and
// Text returns empty for 165 to 183.
static_assert(static_cast<int32_t>(AdmobGAEvents::SmallBannerClicked) == 165);
// Ties the list's length to kCount, which bounds the lookups in Text and Name. Appending an event
// does not trip this check, since RewardOFline keeps 183, but the name table then has one
// initialiser too many and does not compile until kCount is raised. Two entries swapped between
// checked positions pass all four checks, so the order inside a stretch must be kept by hand.
static_assert(static_cast<int32_t>(AdmobGAEvents::RewardOFline) == 183);

// An engine component without fields; its operations are static and need no instance.
class AdmobGA_Helper : public engine::Component {
 public:
  // Writes the event's text as one log line; values without a text write nothing. Never fails.
  static void GA_Log(AdmobGAEvents log);
  // Writes the text unchanged as one line.
  static void LogGAEvent(std::string_view log);

  // The event's text, or empty when it has none (the direct line of InterstialOffline aside).
  static std::string_view Text(AdmobGAEvents log);
  // The enumerator's name ("InterstitialAdNoInventorylow"), or empty past the last value.
  static std::string_view Name(AdmobGAEvents log);
};
