#pragma once
// The ad objects of the network, one per ad unit id: banners, interstitials, rewarded videos,
// rewarded interstitials and app-open ads. Made by the network (AdNetwork::NewBanner, ...,
// ad_network.h) and held through shared pointers; an object outlives its network harmlessly
// (its calls then do nothing).
//
// Calls come from the main thread. Every signal is raised on the network's thread, some time
// after the call that caused it (seconds of network time, see ad_network.h), never inside the
// call. Each load is answered exactly once: Loaded or LoadFailed (a banner, interstitial or
// rewarded video), or the load callback with an ad or a failure (rewarded interstitial,
// app-open). A unit that gives nothing within the network's timeout answers with a failure
// whose code is FailureCode::Timeout. Destroy ends an object: nothing more is raised for it and
// its pending answers are dropped.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads_network/ad_values.h"

namespace adnet {

namespace detail {
class Core;
}

// What every ad object shares: its unit, its network and whether it has an ad.
class AdObject {
 public:
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;
  virtual ~AdObject() = default;

  const std::string& UnitId() const { return unitId_; }
  // An ad has arrived and has not been shown yet (banners: the last load filled).
  bool IsLoaded() const { return loaded_.load(std::memory_order_acquire); }
  bool IsDestroyed() const { return destroyed_.load(std::memory_order_acquire); }

 protected:
  AdObject(std::weak_ptr<detail::Core> core, std::string unitId)
      : core_(std::move(core)), unitId_(std::move(unitId)) {}
  friend class detail::Core;

  std::weak_ptr<detail::Core> core_;
  std::string unitId_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> destroyed_{false};
};

// A banner view: one unit, one size, one anchor. Shown banners are drawn over the game at their
// anchor once their ad has arrived; a hidden banner keeps its ad.
class Banner : public AdObject, public std::enable_shared_from_this<Banner> {
 public:
  void Load(const RequestParams& request);
  void Show();
  void Hide();
  void MoveTo(BannerPosition anchor);
  void Destroy();

  bool IsShown() const { return shown_.load(std::memory_order_acquire); }
  BannerPosition Anchor() const { return anchor_.load(std::memory_order_acquire); }
  const BannerSize& Size() const { return size_; }

  Signal<> Loaded;
  Signal<const FailureReport&> LoadFailed;
  Signal<> Opened;  // the player tapped the banner
  Signal<> Closed;  // and came back
  Signal<const PaidAmount&> Paid;

  // Made by AdNetwork::NewBanner.
  Banner(std::weak_ptr<detail::Core> core, std::string unitId, BannerSize size,
         BannerPosition anchor)
      : AdObject(std::move(core), std::move(unitId)), size_(size), anchor_(anchor) {}

 private:
  friend class detail::Core;
  BannerSize size_;
  std::string label_;  // what the drawn banner says
  std::atomic<BannerPosition> anchor_;
  std::atomic<bool> shown_{false};
  std::atomic<bool> paidOnce_{false};  // one paid event per ad shown
};

// A full-screen interstitial: load, then show once.
class Interstitial : public AdObject, public std::enable_shared_from_this<Interstitial> {
 public:
  void Load(const RequestParams& request);
  void Show();
  void Destroy();

  Signal<> Loaded;
  Signal<const FailureReport&> LoadFailed;
  Signal<> Opened;
  Signal<const FailureReport&> ShowFailed;
  Signal<> Closed;
  Signal<const PaidAmount&> Paid;

  Interstitial(std::weak_ptr<detail::Core> core, std::string unitId)
      : AdObject(std::move(core), std::move(unitId)) {}
};

// A rewarded video: load, show; RewardEarned only when it is watched to its end.
class RewardedVideo : public AdObject, public std::enable_shared_from_this<RewardedVideo> {
 public:
  void Load(const RequestParams& request);
  void Show();
  void Destroy();

  Signal<> Loaded;
  Signal<const FailureReport&> LoadFailed;
  Signal<> Opened;
  Signal<const FailureReport&> ShowFailed;
  Signal<const EarnedReward&> RewardEarned;
  Signal<> Closed;
  Signal<const PaidAmount&> Paid;

  RewardedVideo(std::weak_ptr<detail::Core> core, std::string unitId)
      : AdObject(std::move(core), std::move(unitId)) {}
};

// A rewarded interstitial: made by a successful AdNetwork::LoadRewardedInterstitial, loaded
// from the start. Show takes the callback that hears the reward (watched to the end only).
class RewardedInterstitial : public AdObject,
                             public std::enable_shared_from_this<RewardedInterstitial> {
 public:
  using RewardCallback = std::function<void(const EarnedReward&)>;
  void Show(RewardCallback onReward);
  void Destroy();

  Signal<const FailureReport&> PresentFailed;
  Signal<> Presented;
  Signal<> Dismissed;
  Signal<const PaidAmount&> Paid;

  RewardedInterstitial(std::weak_ptr<detail::Core> core, std::string unitId)
      : AdObject(std::move(core), std::move(unitId)) {}

 private:
  friend class detail::Core;
  RewardCallback onReward_;  // main thread writes before the show; the network thread reads after
};

// An app-open ad: made by a successful AdNetwork::LoadAppOpen, loaded from the start.
class AppOpenAd : public AdObject, public std::enable_shared_from_this<AppOpenAd> {
 public:
  void Show();
  void Destroy();

  Signal<> Dismissed;
  Signal<const FailureReport&> PresentFailed;
  Signal<> Presented;
  Signal<> ImpressionRecorded;
  Signal<const PaidAmount&> Paid;

  AppOpenAd(std::weak_ptr<detail::Core> core, std::string unitId, Orientation orientation)
      : AdObject(std::move(core), std::move(unitId)), orientation_(orientation) {}
  Orientation GetOrientation() const { return orientation_; }

 private:
  Orientation orientation_;
};

// The answers of the two loads that hand out objects: exactly one of the two is set.
using RewardedInterstitialLoaded =
    std::function<void(std::shared_ptr<RewardedInterstitial> ad, const FailureReport* failure)>;
using AppOpenLoaded =
    std::function<void(std::shared_ptr<AppOpenAd> ad, const FailureReport* failure)>;

}  // namespace adnet
