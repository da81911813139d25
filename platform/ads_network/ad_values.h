#pragma once
// The plain values the ad network hands out and takes: the start-up report, requests, failure
// reports, paid amounts, rewards, banner sizes (the position is banner_position.h), and the
// listener lists (`Signal`) through which ad objects report what happened to them.
//
// Signals are raised on the network's own thread (see ad_network.h); adding and removing
// listeners is safe from any thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads_network/banner_position.h"

namespace adnet {

// --- start-up ---

// What start-up says of one mediation adapter. Other values than these two may come and mean
// neither.
enum class AdapterReadiness : int32_t { NotReady = 0, Ready = 1 };

struct AdapterEntry {
  std::string name;  // the adapter's class name; the network's own contains "MobileAds"
  AdapterReadiness state = AdapterReadiness::NotReady;
  std::string description;
};

// Every adapter, in the network's fixed order.
using AdapterReport = std::vector<AdapterEntry>;

// How the device reaches the internet.
enum class Reachability : uint8_t { NotReachable, Carrier, LocalArea };

// --- requests and answers ---

// One load request. The default request asks for ads that are not personalised: a caller that
// has the player's consent says so.
struct RequestParams {
  bool personalised = false;
};

// Why a load or a show failed.
enum class FailureCode : int32_t {
  NoFill = 1,          // the unit had no ad to give
  Timeout = 2,         // the unit gave nothing within the network's timeout
  Offline = 3,         // the device cannot reach the network
  NotReady = 4,        // show of an object with no ad loaded
  AlreadyShowing = 5,  // show while another full-screen ad is on screen
  Closed = 6,          // the player or the test made the show fail
};

struct FailureReport {
  FailureCode code = FailureCode::NoFill;
  std::string message;  // one sentence, e.g. "No ad to show."
  std::string unitId;
  // The report's text form: {"code": 1, "reason": "NoFill", "message": "...", "unit": "..."}.
  std::string Text() const;
  const std::string& Message() const { return message; }
};

// A paid event: what an impression earned, in millionths of the currency's unit.
struct PaidAmount {
  std::string currency;  // ISO 4217 code, e.g. "USD"
  int64_t amount = 0;
};

// What a rewarded ad grants when watched to its end.
struct EarnedReward {
  std::string item;  // "coins"
  int count = 0;
};

// --- screens ---

enum class Orientation : uint8_t { Portrait, Landscape };

// A banner's size in density-independent pixels (dp; a portrait phone is 360 x 640 dp).
// Smart and adaptive sizes are worked out from the screen when the banner is drawn.
struct BannerSize {
  enum class Kind : uint8_t { Standard, MediumRectangle, Smart, Adaptive };
  Kind kind = Kind::Standard;
  int widthDp = 320;
  int heightDp = 50;
  Orientation orientation = Orientation::Portrait;  // Adaptive: the orientation it was asked for

  static BannerSize Standard() { return {Kind::Standard, 320, 50}; }                 // 320 x 50
  static BannerSize MediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }  // 300 x 250
  // The full screen width; 50 dp high (90 dp on screens over 720 dp high).
  static BannerSize Smart() { return {Kind::Smart, 0, 0}; }
  // Anchored adaptive: the full screen width in the given orientation; height from the width.
  static BannerSize Adaptive(Orientation o) { return {Kind::Adaptive, 0, 0, o}; }
};

// --- listeners ---

// A list of listeners, called in the order they were added. Adding the same function twice
// gives two calls. Raising copies the list first, so a listener may add or remove listeners.
template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = uint64_t;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // Adds a listener; the token removes it again.
  Token Add(Listener fn) {
    std::lock_guard lock(mutex_);
    const Token t = ++next_;
    listeners_.push_back({t, std::make_shared<Listener>(std::move(fn))});
    return t;
  }
  void Remove(Token t) {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (listeners_[i].first == t) {
        listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    listeners_.clear();
  }
  size_t Count() const {
    std::lock_guard lock(mutex_);
    return listeners_.size();
  }
  // Used by the network: calls every listener (on the calling thread).
  void Raise(const Args&... args) const {
    std::vector<std::shared_ptr<Listener>> now;
    {
      std::lock_guard lock(mutex_);
      if (listeners_.empty()) return;
      now.reserve(listeners_.size());
      for (const auto& l : listeners_) now.push_back(l.second);
    }
    for (const auto& l : now) {
      if (*l) (*l)(args...);
    }
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<Token, std::shared_ptr<Listener>>> listeners_;
  Token next_ = 0;
};

}  // namespace adnet
