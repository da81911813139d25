#pragma once
// What the ad service needs of the ad network beneath it, as one small interface: every ad
// object (interstitial, rewarded ad, banner view, rewarded interstitial, app-open ad) is an
// NetworkAd that reports its events through one sink. The network's own thread may call the sink
// and the completion callbacks; the service posts their work to the main thread.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/api/AdTypes.h"

namespace adsvc {

// The ad formats as the network's unit directory names them.
enum class AdFormat : int32_t {
  Interstitial,
  Video,
  Rewarded,
  RewardedInterstitial,
  AppOpen,
  BannerLeft,
  BannerRight,
  BannerAdaptive,
  BannerSmart,
  BannerMedium,
};

enum class BannerSize : int32_t { Standard, MediumRectangle, Smart, AnchoredAdaptive };

// A request carries whether the ads may be personalised (the player's stored consent answer).
struct AdRequest {
  bool personalised = false;
};

enum class AdEventKind : int32_t {
  Loaded,
  FailedToLoad,  // text: the failure report's text form; message: its error's message
  Opening,       // opening, presented
  Closed,        // closed, dismissed
  FailedToShow,  // failed to show, failed to present; message: the error's message
  EarnedReward,  // user earned reward
  Paid,          // paid; currency and amount
  Impression,    // impression recorded
};

struct AdReport {
  AdEventKind kind = AdEventKind::Loaded;
  std::string text;
  std::string message;
  std::string currency;
  int64_t amount = 0;
};

// One ad object of the network. The service connects its sink once, before the first load;
// the network may call the sink on its own thread.
class NetworkAd {
 public:
  virtual ~NetworkAd() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Hide() {}
  virtual void Move(BannerPosition /*position*/) {}
  virtual void Destroy() = 0;

  virtual void Connect(std::function<void(const AdReport&)> sink) = 0;

  // How many handler sets are bound: each event of the object runs the tier's work once per
  // set. Written on the main thread, read on the network's.
  std::atomic<int> handlerSets{0};
};
using NetworkAdPtr = std::shared_ptr<NetworkAd>;

enum class AdapterState : int32_t { NotReady = 0, Ready = 1 };
struct AdapterStatus {
  std::string name;
  AdapterState state = AdapterState::NotReady;
  std::string description;
};

// Either an ad or a failure report.
struct LoadResult {
  NetworkAdPtr ad;
  std::string failureText;
  std::string failureMessage;
};

class AdNetworkPort {
 public:
  virtual ~AdNetworkPort() = default;
  // Starts the network once; done receives the adapter report in the network's order.
  virtual void Start(std::function<void(std::vector<AdapterStatus>)> done) = 0;
  // Reachable through a carrier data network or a local area network.
  virtual bool Online() = 0;
  // The network's main-thread executor: fn runs on the main thread during a later frame, in
  // the order of the posts. Callable from any thread.
  virtual void PostToMain(std::function<void()> fn) = 0;
  // Names the unit of a format and tier for the network's directory (tier High for app-open).
  virtual void RegisterUnit(AdFormat format, EcpmTier tier, const std::string& unitId) = 0;
  // The service's state as one JSON object text, for tools that report state.
  virtual void SetStateReport(const std::function<std::string()>& /*report*/) {}

  virtual NetworkAdPtr NewInterstitial(const std::string& unitId) = 0;
  virtual NetworkAdPtr NewRewarded(const std::string& unitId) = 0;
  virtual NetworkAdPtr NewBanner(const std::string& unitId, BannerSize size,
                                 BannerPosition anchor) = 0;
  // Completion callbacks, called once each, with an ad or a failure.
  virtual void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                        std::function<void(LoadResult)> done) = 0;
  virtual void LoadAppOpen(const std::string& unitId, const AdRequest& request,
                           std::function<void(LoadResult)> done) = 0;
};

// The ad network of the platform, for the current engine.
std::shared_ptr<AdNetworkPort> DefaultNetwork();

}  // namespace adsvc
