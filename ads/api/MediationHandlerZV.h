#pragma once
// The abstract ad service. Every ad format's operations: load, ask whether ready, show, hide.
// None reports a failure, none blocks: a load only hands a request on and the answer comes
// later through the service's own events. Callers never keep a reference to the service; they
// reach it through AdService.h at every call.
#include <functional>

#include "ads/api/AdTypes.h"
#include "platform/engine/component.h"

class MediationHandlerZV : public engine::Component {
 public:
  // Called, without arguments, when the viewer has earned the reward.
  using RewardUserDelegate = std::function<void()>;

  // Process-wide statuses, written by each format's own operations and events; one copy per
  // thread, as each thread runs its own game.
  static inline thread_local AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
  static inline thread_local AdLoadingStatus smallBannerStatus = AdLoadingStatus::NotLoaded;
  static inline thread_local AdLoadingStatus smallAdaptiveBannerStatus = AdLoadingStatus::NotLoaded;
  static inline thread_local AdLoadingStatus smallSmartBannerStatus = AdLoadingStatus::NotLoaded;
  static inline thread_local AdLoadingStatus mediumBannerStatus = AdLoadingStatus::NotLoaded;
  static inline thread_local AdLoadingStatus vAdStatus = AdLoadingStatus::NotLoaded;
  static inline thread_local AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;
  static inline thread_local AdLoadingStatus riAdStatus = AdLoadingStatus::NotLoaded;
  // NOAds until the service is created.
  static inline thread_local AdType adsStatus = AdType::NOAds;

  virtual bool IsRewardedAdReady() = 0;
  virtual bool IsRewardedInterstitialAdReady() = 0;
  virtual bool IsMediumBannerReady() = 0;
  virtual bool IsLeftSmallBannerReady() = 0;
  virtual bool IsRightSmallBannerReady() = 0;
  virtual bool IsSmallAdaptiveBannerReady() = 0;
  virtual bool IsSmallSmartBannerReady() = 0;
  virtual bool IsVideoAdReady() = 0;
  virtual bool IsInterstitialAdReady() = 0;
  virtual void LeftLoadSmallBanner() = 0;
  virtual void RightLoadSmallBanner() = 0;
  virtual void LoadMediumBanner() = 0;
  virtual void LoadSmallAdaptiveBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void LoadVideo() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void LoadRewardedInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowVideo() = 0;
  virtual void ShowLeftSmallBanner(BannerPosition position) = 0;
  virtual void ShowRightSmallBanner(BannerPosition position) = 0;
  virtual void ShowSmallAdaptiveBanner(BannerPosition position) = 0;
  virtual void ShowSmallSmartBanner(BannerPosition position) = 0;
  virtual void ShowMediumBanner(BannerPosition position) = 0;
  virtual void ShowAppOpenAd() = 0;
  virtual void HideLeftSmallBannerEvent() = 0;
  virtual void HideRightSmallBannerEvent() = 0;
  virtual void HideSmallAdaptiveBannerEvent() = 0;
  virtual void HideSmallSmartBannerEvent() = 0;
  virtual void HideMediumBannerEvent() = 0;
  // The delegate runs only when the reward was earned; a video closed early brings no call.
  virtual void ShowRewardedVideo(RewardUserDelegate onReward) = 0;
  virtual void ShowRewardedInterstitialAd(RewardUserDelegate onReward) = 0;
  virtual bool IsMediumBannerBeingDisplayed() = 0;

  // Plain forwarding calls.
  void ShowSbanner(BannerPosition position) { ShowLeftSmallBanner(position); }
  void ShowMbanner(BannerPosition position) { ShowMediumBanner(position); }
  void hideLeftSmallBanner() { HideLeftSmallBannerEvent(); }
  void hideRightSmallBanner() { HideRightSmallBannerEvent(); }
  void HideSmallAdaptiveBanner() { HideSmallAdaptiveBannerEvent(); }
  void hideMediumBanner() { HideMediumBannerEvent(); }
};
