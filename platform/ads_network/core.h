#pragma once
// Inside the ad network: the answer queue and its thread, the profile with the seeded random
// source, and the presenter of what is on screen. Not for callers: they use ad_network.h.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads_network/ad_network.h"
#include "platform/world/draw_list.h"

namespace adnet::detail {

enum class FullScreenKind : uint8_t { Interstitial, Rewarded, RewardedInterstitial, AppOpen };

class Core {
 public:
  Core(NetworkOptions options, AdNetwork* facade);
  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  // Stops and joins the thread; what is queued is dropped. Idempotent.
  void Stop();

  // --- the queue (any thread) ---
  // Runs fn on the network's thread once `delay` seconds of network time have passed; the job's
  // number, for Cancel. Jobs of one owner are dropped by DropOwner.
  uint64_t Schedule(double delay, const void* owner, std::function<void()> fn);
  bool Cancel(uint64_t job);
  void DropOwner(const void* owner);
  size_t Pending() const;
  void Advance(double seconds);
  double Now() const { return now_.load(std::memory_order_acquire); }
  // The network's thread (in the browser there is none: an empty id).
  std::thread::id ThreadId() const;
  // The network whose thread this is, or nothing.
  static AdNetwork* ThreadNetwork();

  // --- what the network answers ---
  // A request's answer is drawn in two steps: its latency when it is made (from the seeded
  // source, in request order), what the unit gives when that latency has passed (the profile
  // then, so settings made while a request is in flight still count).
  struct Ticket {
    std::string unitId;
    bool highOfNoFillFormat = false;
    double latency = 0;
  };
  // The answer: nullptr for an ad, else the failure.
  using Answered = std::function<void(const FailureReport* failure)>;
  // Records the request and schedules its one answer, for `owner` (dropped with it).
  void Request(const std::string& unitId, const char* kind, const RequestParams& request,
               const void* owner, Answered answered);
  int64_t DrawPaidAmount();
  NetworkProfile Profile() const;
  void EditProfile(const std::function<void(NetworkProfile&)>& edit);
  std::vector<RequestRecord> Requests() const;

  MainThreadExecutor& Executor() { return executor_; }

  // --- requests of the ad objects ---
  void StartUp(std::function<void(const AdapterReport&)> done);
  void LoadBanner(const std::shared_ptr<Banner>& b, const RequestParams& request);
  void ShowBanner(const std::shared_ptr<Banner>& b);
  void LoadInterstitial(const std::shared_ptr<Interstitial>& ad, const RequestParams& request);
  void LoadRewardedVideo(const std::shared_ptr<RewardedVideo>& ad, const RequestParams& request);
  void LoadRewardedInterstitial(std::weak_ptr<Core> self, const std::string& unitId,
                                const RequestParams& request, RewardedInterstitialLoaded done);
  void LoadAppOpen(std::weak_ptr<Core> self, const std::string& unitId, Orientation orientation,
                   const RequestParams& request, AppOpenLoaded done);
  void ShowFullScreen(const std::shared_ptr<AdObject>& ad, FullScreenKind kind);
  void Forget(AdObject& ad);
  void AddBanner(const std::shared_ptr<Banner>& b);

  // --- the presenter (main thread) ---
  void OnFrame(float delta, const engine::Input* input, engine::Vec2Int screen);
  std::optional<ShownAd> FullScreenAd() const;
  bool HoldsGame() const { return shown_.has_value(); }
  bool EndFullScreenAd(AdEnding ending);
  std::vector<ShownBanner> ShownBanners(engine::Vec2Int window) const;
  void Draw(engine::DrawList& out, engine::Vec2Int window);
  void AttachTo(engine::Engine* engine) { engine_ = engine; }
  engine::Engine* AttachedEngine() const { return engine_; }

 private:
  struct Job {
    double due = 0;
    uint64_t seq = 0;
    const void* owner = nullptr;
    std::function<void()> fn;
  };
  struct Presentation {
    std::shared_ptr<AdObject> ad;
    FullScreenKind kind = FullScreenKind::Interstitial;
    ShownAd info;
    uint64_t openingJob = 0;
    int shownSecond = -1;     // the countdown's whole second now in `countdown`
    bool closeArmed = false;  // the pointer went down on the close control
    std::string title;
    std::string line;
    std::string countdown;
    std::string closeLabel;
  };

  void Run();
  // Runs one job as the network's thread does: with the thread's network and the job's time.
  void Deliver(Job job);
  // Delivers every job due by now, unlocking around each (the queue's lock is held on entry).
  void DeliverDue(std::unique_lock<std::mutex>& lock);
  void UpdateNextDueLocked();
  // The load of an object that keeps its ad (interstitial, rewarded video).
  template <class Ad>
  void LoadKeeping(const std::shared_ptr<Ad>& ad, const char* kind, const RequestParams& request);
  void Deliver(const std::shared_ptr<AdObject>& ad, FullScreenKind kind, AdEnding ending);
  void SetHeld(bool held);
  void UpdateCountdown(Presentation& p);
  PaidAmount Paid();

  // The queue, guarded by mutex_.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<Job> jobs_;  // by (due, seq)
  uint64_t nextSeq_ = 0;
  bool released_ = false;  // the thread may deliver what is due
  bool stop_ = false;
  std::atomic<double> now_{0};
  std::atomic<double> nextDue_;
  const bool overlap_;

  // The profile, guarded by profileMutex_.
  mutable std::mutex profileMutex_;
  NetworkProfile profile_;
  std::mt19937_64 random_;
  std::vector<RequestRecord> requests_;

  MainThreadExecutor executor_;
  AdNetwork* facade_;
  engine::Engine* engine_ = nullptr;

  // Main thread only.
  std::optional<Presentation> shown_;
  std::vector<std::weak_ptr<Banner>> banners_;

#ifdef __EMSCRIPTEN__
  // The browser has no threads here: a timer of the page delivers what is due once the frame
  // that advanced the time has ended, as the thread of an overlapping network would.
  static void OnTimer(void* core);
  long timer_ = 0;  // guarded by mutex_; 0 when no timer is armed
#else
  std::thread thread_;  // last: starts when everything above exists
#endif
};

}  // namespace adnet::detail
