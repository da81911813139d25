#pragma once
// The ad network: what stands where a phone's ad SDK would. Start-up with an adapter report,
// ad objects per unit id (ad_objects.h), a main-thread executor, and a presenter that draws
// shown ads over the game and holds the game still while a full-screen ad is up.
//
// Threads. The network owns one thread of its own; every signal and load callback is raised
// there, never on the caller's thread. Work for the main thread goes through MainThread():
// Post from any thread, run in order during the next frame update.
//
// Time. The network counts seconds of network time: the sum of the frame deltas it has been
// handed (OnFrame, or Advance in tests), so in a headless run latencies are game time and runs
// repeat exactly. The network's thread answers a request once its time has come, when the main
// thread hands it the new time; by default that hand-over waits until every answer that has
// come due is delivered, so what arrives in a frame is the same every run (single stepping:
// Advance(dt), then RunPending() on the executor).
//
// What each unit answers is data: the NetworkProfile (fill, no fill or silence, latency,
// failure text per unit id; adapters and their readiness; online or offline), with answers
// drawn from the network's seeded random source in the order requests are made.
//
// Engine: Network() is the current engine's network, made on first use. It steps itself every
// frame through the engine's frame hook (also while the game is paused), draws through the
// engine's user-interface overlay, pauses the game while a full-screen ad is up (Engine::
// SetPaused) and takes taps on the ad's close control from the engine's input.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads_network/ad_objects.h"
#include "platform/ads_network/ad_values.h"
#include "platform/base/math.h"

namespace engine {
class Engine;
class Input;
struct DrawList;
}  // namespace engine

namespace adnet {

// --- what the network answers ---

enum class UnitAnswer : uint8_t {
  Fill,    // an ad arrives after the latency
  NoFill,  // a failure (FailureCode::NoFill) arrives after the latency
  Silent,  // nothing arrives; the timeout answers with FailureCode::Timeout
};

struct UnitBehaviour {
  UnitAnswer answer = UnitAnswer::Fill;
  double latency = 0.4;     // seconds of network time before the answer (at most the timeout)
  std::string failureText;  // a no-fill's message; empty: "No ad to show."
};

struct NetworkProfile {
  bool online = true;
  Reachability reachability = Reachability::LocalArea;  // while online
  // What start-up reports, in this order. The first entry is the network's own adapter.
  AdapterReport adapters;
  double startupLatency = 0.25;  // seconds of network time until start-up answers
  double timeout = 8;            // seconds of network time a request waits at most
  double latencyJitter = 0.3;    // each answer's latency grows by up to this much (seeded)
  UnitBehaviour unlisted;        // every unit without an entry below
  std::map<std::string, UnitBehaviour> units;  // by ad unit id
  // Format names of the unit directory (ad_unit_directory.h) whose High unit gives no fill
  // unless the unit has an entry of its own: the play profile's way of showing the waterfall.
  std::vector<std::string> noFillAtHigh;
  // How long a shown full-screen ad runs before it ends itself, in seconds of network time.
  double interstitialSeconds = 5;
  double rewardedSeconds = 15;
  double appOpenSeconds = 5;
  // A watched rewarded video reports its reward after Closed instead of before.
  bool rewardAfterClose = false;
  EarnedReward reward{"coins", 10};

  // The network's own adapter is ready or not (the first entry of `adapters`).
  void SetOwnAdapterReady(bool ready);
  // What a unit answers, with this profile.
  const UnitBehaviour& BehaviourOf(const std::string& unitId, bool isHighOfNoFillFormat) const;

  // The default for play: the network's own adapter ready, online, most units fill after a
  // short delay, the High units of the interstitial, the rewarded video and the left banner give
  // no fill.
  static NetworkProfile Play();
  // Every unit fills after `latency` seconds, no jitter (tests).
  static NetworkProfile Filling(double latency = 0.5);
};

// Fixed for a network's life.
struct NetworkOptions {
  uint64_t seed = 1;
  NetworkProfile profile = NetworkProfile::Play();
  // The hand-over of the time does not wait for delivery: answers land while the frame goes
  // on, as a phone's would. Runs then need not repeat exactly.
  bool overlapDelivery = false;
};

// The main-thread executor: work posted from any thread runs on the main thread, in the order
// it was posted, when the frame drains it (RunPending).
class MainThreadExecutor {
 public:
  MainThreadExecutor() = default;
  MainThreadExecutor(const MainThreadExecutor&) = delete;
  MainThreadExecutor& operator=(const MainThreadExecutor&) = delete;

  void Post(std::function<void()> fn);
  // Runs what was posted before the call; work posted while it runs waits for the next call.
  // An escaping error becomes one error line. Returns how many ran.
  size_t RunPending();
  // One relaxed load: anything waiting.
  bool HasPending() const { return pending_.load(std::memory_order_acquire) != 0; }
  // Called (any thread) whenever work is posted or the network's timeline changes, so a main
  // loop at rest wakes up; empty: nobody is told.
  void SetWake(std::function<void()> wake);
  void Wake();

 private:
  std::atomic<size_t> pending_{0};
  std::mutex mutex_;
  std::function<void()> wake_;  // guarded by mutex_
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> running_;
};

// A full-screen ad on screen.
struct ShownAd {
  std::string format;  // "interstitial", "video", "rewarded", "rewarded-interstitial", "app-open"
  std::string tier;    // "high", "medium", "low" as the unit directory names it; "" when unknown
  std::string unitId;
  double secondsLeft = 0;  // of the countdown, seconds of network time
  bool rewarded = false;   // watching it to the end earns a reward
};

// A banner on screen (shown, and its ad has arrived), in window pixels (origin top left).
struct ShownBanner {
  std::string unitId;
  BannerSize::Kind kind = BannerSize::Kind::Standard;
  BannerPosition anchor = BannerPosition::Top;
  float x = 0, y = 0, w = 0, h = 0;
};

// One request the network received (tests: what it carried).
struct RequestRecord {
  std::string unitId;
  std::string kind;  // "banner", "interstitial", "rewarded", "rewarded-interstitial", "app-open"
  bool personalised = false;
  double at = 0;  // seconds of network time
};

// How a full-screen ad on screen ends (the driver's "ad watch|close|fail").
enum class AdEnding : uint8_t {
  Watched,  // to the end: a rewarded ad earns its reward, then closes
  Closed,   // now, without a reward
  Failed,   // it fails to show: the show-failed signal instead of closed
};

class AdNetwork {
 public:
  explicit AdNetwork(NetworkOptions options = {});
  // Stops and joins the network's thread; answers not yet delivered are dropped.
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // --- start-up ---
  // Answers once, on the network's thread, after the profile's start-up latency, with the
  // adapter report of the profile at that moment. Each call is answered.
  void Start(std::function<void(const AdapterReport&)> done);

  // --- ad objects ---
  std::shared_ptr<Banner> NewBanner(std::string unitId, BannerSize size, BannerPosition anchor);
  std::shared_ptr<Interstitial> NewInterstitial(std::string unitId);
  std::shared_ptr<RewardedVideo> NewRewardedVideo(std::string unitId);
  // `done` is called once on the network's thread with a new loaded object or a failure.
  void LoadRewardedInterstitial(const std::string& unitId, const RequestParams& request,
                                RewardedInterstitialLoaded done);
  void LoadAppOpen(const std::string& unitId, Orientation orientation, const RequestParams& request,
                   AppOpenLoaded done);

  // --- the device ---
  Reachability DeviceReachability() const;
  MainThreadExecutor& MainThread();

  // --- the profile (may change at any time; later requests see the change) ---
  NetworkProfile Profile() const;
  void SetProfile(NetworkProfile profile);
  void SetUnit(const std::string& unitId, UnitBehaviour behaviour);
  void SetOnline(bool online);
  void SetOwnAdapterReady(bool ready);

  // --- time and frames (main thread) ---
  // Seconds of network time so far.
  double Now() const;
  // Moves network time on and lets the network's thread deliver what has come due (waiting for
  // it unless the options say overlapDelivery). Allocates nothing when nothing is due.
  void Advance(double seconds);
  // One frame: Advance(delta), the shown ad's countdown, taps on its close control (input may
  // be nothing), then the executor's work unless a full-screen ad holds the game.
  void OnFrame(float delta, const engine::Input* input = nullptr,
               engine::Vec2Int screen = {1080, 1920});

  // --- what is on screen ---
  std::optional<ShownAd> FullScreenAd() const;
  // A full-screen ad is up: the game stands still.
  bool HoldsGame() const;
  // Ends the full-screen ad on screen; false when there is none.
  bool EndFullScreenAd(AdEnding ending);
  std::vector<ShownBanner> ShownBanners(engine::Vec2Int window) const;
  // Appends the shown banners and the full-screen ad (last, over everything) to `out.ui`.
  void Draw(engine::DrawList& out, engine::Vec2Int window);

  // --- for tests ---
  std::vector<RequestRecord> Requests() const;
  std::thread::id ThreadId() const;
  // Answers waiting to be delivered (requests in flight, events of shows).
  size_t PendingAnswers() const;

  // Used by the engine glue: ties this network to an engine (frame hook, overlay, pause), or
  // unties it (nullptr).
  void AttachTo(engine::Engine* engine);
  engine::Engine* AttachedEngine() const;

 private:
  std::shared_ptr<detail::Core> core_;
};

// The current engine's network (the thread's own one without an engine), made on first use and
// tied to the engine.
AdNetwork& Network();
// Replaces the current engine's network with a new one (before start-up: a seed, a profile).
AdNetwork& ResetNetwork(NetworkOptions options);

}  // namespace adnet
