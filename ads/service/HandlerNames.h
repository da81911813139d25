#pragma once
// The names of the ad service's network handlers and of the operations that bind them, each
// naming one format, tier and report of the waterfall's table (Waterfall.h). The manager
// declares one member per name (AdmobAdsManagerZV.h) and defines it as the table's one
// mechanism (Waterfall.cpp); tests call them to stand in for the network.
//
//   ZV_TIER_HANDLERS(X)   X(name, format, tier, report)
//   ZV_BIND_OPERATIONS(X) X(name, format, tier)

// A handler name of each tier: the High one bare, the Medium and Low ones with "2" and "3".
#define ZV_SUFFIX_TIERS(X, name, format, report) \
  X(name, format, 0, report) X(name##2, format, 1, report) X(name##3, format, 2, report)
// The rewarded interstitial's: the tier in the name's end.
#define ZV_ECPM_TIERS(X, name, format, report) \
  X(name##HighECPM, format, 0, report)         \
  X(name##MediumECPM, format, 1, report) X(name##LowECPM, format, 2, report)

// clang-format off
#define ZV_TIER_HANDLERS(X) \
  ZV_SUFFIX_TIERS(X, HandleOnAdLoaded, Interstitial, Loaded) \
  ZV_SUFFIX_TIERS(X, HandleOnAdFailedToLoad, Interstitial, FailedToLoad) \
  ZV_SUFFIX_TIERS(X, HandleOnAdOpened, Interstitial, Opening) \
  ZV_SUFFIX_TIERS(X, HandleOnAdClosed, Interstitial, Closed) \
  ZV_SUFFIX_TIERS(X, Video_HandleOnAdLoaded, Video, Loaded) \
  ZV_SUFFIX_TIERS(X, Video_HandleOnAdFailedToLoad, Video, FailedToLoad) \
  ZV_SUFFIX_TIERS(X, Video_HandleOnAdOpened, Video, Opening) \
  ZV_SUFFIX_TIERS(X, Video_HandleOnAdClosed, Video, Closed) \
  ZV_SUFFIX_TIERS(X, LeftSmallBanner_HandleOnAdLoaded, LeftBanner, Loaded) \
  ZV_SUFFIX_TIERS(X, LeftSmallBanner_HandleOnAdFailedToLoad, LeftBanner, FailedToLoad) \
  ZV_SUFFIX_TIERS(X, LeftSmallBanner_HandleOnAdOpened, LeftBanner, Opening) \
  ZV_SUFFIX_TIERS(X, LeftSmallBanner_HandleOnAdClosed, LeftBanner, Closed) \
  ZV_SUFFIX_TIERS(X, RightSmallBanner_HandleOnAdLoaded, RightBanner, Loaded) \
  ZV_SUFFIX_TIERS(X, RightSmallBanner_HandleOnAdFailedToLoad, RightBanner, FailedToLoad) \
  ZV_SUFFIX_TIERS(X, RightSmallBanner_HandleOnAdOpened, RightBanner, Opening) \
  ZV_SUFFIX_TIERS(X, RightSmallBanner_HandleOnAdClosed, RightBanner, Closed) \
  ZV_SUFFIX_TIERS(X, MediumBanner_HandleOnAdLoaded, MediumBanner, Loaded) \
  ZV_SUFFIX_TIERS(X, MediumBanner_HandleOnAdFailedToLoad, MediumBanner, FailedToLoad) \
  ZV_SUFFIX_TIERS(X, MediumBanner_HandleOnAdOpened, MediumBanner, Opening) \
  ZV_SUFFIX_TIERS(X, MediumBanner_HandleOnAdClosed, MediumBanner, Closed) \
  ZV_SUFFIX_TIERS(X, HandleAdLoaded, AdaptiveBanner, Loaded) \
  ZV_SUFFIX_TIERS(X, HandleAdFailedToLoad, AdaptiveBanner, FailedToLoad) \
  ZV_SUFFIX_TIERS(X, HandleAdOpened, AdaptiveBanner, Opening) \
  ZV_SUFFIX_TIERS(X, HandleAdClosed, AdaptiveBanner, Closed) \
  ZV_SUFFIX_TIERS(X, HandleAdLeftApplication, AdaptiveBanner, Paid) \
  ZV_SUFFIX_TIERS(X, SmartBanner_HandleAdLoaded, SmartBanner, Loaded) \
  ZV_SUFFIX_TIERS(X, SmartBanner_HandleAdFailedToLoad, SmartBanner, FailedToLoad) \
  ZV_SUFFIX_TIERS(X, SmartBanner_HandleAdOpened, SmartBanner, Opening) \
  ZV_SUFFIX_TIERS(X, SmartBanner_HandleAdClosed, SmartBanner, Closed) \
  ZV_SUFFIX_TIERS(X, SmartBanner_HandleAdLeftApplication, SmartBanner, Paid) \
  ZV_SUFFIX_TIERS(X, HandleRewardBasedVideoLoaded, Rewarded, Loaded) \
  ZV_SUFFIX_TIERS(X, HandleRewardBasedVideoFailedToLoad, Rewarded, FailedToLoad) \
  ZV_SUFFIX_TIERS(X, HandleRewardBasedVideoOpened, Rewarded, Opening) \
  ZV_SUFFIX_TIERS(X, HandleRewardedAdFailedToShow, Rewarded, FailedToShow) \
  ZV_SUFFIX_TIERS(X, HandleRewardBasedVideoRewarded, Rewarded, EarnedReward) \
  ZV_SUFFIX_TIERS(X, HandleRewardBasedVideoClosed, Rewarded, Closed) \
  ZV_ECPM_TIERS(X, RewardedInterstitialHandleAdFailedToPresent, RewardedInterstitial, FailedToShow) \
  ZV_ECPM_TIERS(X, RewardedInterstitialHandleAdDidPresent, RewardedInterstitial, Opening) \
  ZV_ECPM_TIERS(X, RewardedInterstitialHandleAdDidDismiss, RewardedInterstitial, Closed) \
  ZV_ECPM_TIERS(X, RewardedInterstitialHandlePaidEvent, RewardedInterstitial, Paid)

#define ZV_BIND_OPERATIONS(X) \
  X(BindIntertitialEvents, Interstitial, 0) X(BindIntertitial2Events, Interstitial, 1) \
  X(BindIntertitial3Events, Interstitial, 2) \
  X(BindVideoEvents, Video, 0) X(BindVideo2Events, Video, 1) X(BindVideo3Events, Video, 2) \
  X(BindLeftSmallBannerEvents, LeftBanner, 0) X(BindLeftSmallBannerEvents2, LeftBanner, 1) \
  X(BindLeftSmallBannerEvents3, LeftBanner, 2) \
  X(BindRightSmallBannerEvents, RightBanner, 0) X(BindRightSmallBannerEvents2, RightBanner, 1) \
  X(BindRightSmallBannerEvents3, RightBanner, 2) \
  X(BindSmallAdaptiveBannerEvents, AdaptiveBanner, 0) \
  X(BindSmallAdaptiveBannerEvents2, AdaptiveBanner, 1) \
  X(BindSmallAdaptiveBannerEvents3, AdaptiveBanner, 2) \
  X(BindSmallSmartBannerEvents, SmartBanner, 0) X(BindSmallSmartBannerEvents2, SmartBanner, 1) \
  X(BindSmallSmartBannerEvents3, SmartBanner, 2) \
  X(BindMediumBannerEvents, MediumBanner, 0) X(BindMediumBannerEvents2, MediumBanner, 1) \
  X(BindMediumBannerEvents3, MediumBanner, 2) \
  X(BindRewardedEvents, Rewarded, 0) X(BindRewardedEvents2, Rewarded, 1) \
  X(BindRewardedEvents3, Rewarded, 2)
// clang-format on
