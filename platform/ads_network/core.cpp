/*
 * Runs the simulated ad network's clock and answer queue, and ties the network to an engine. A
 * request becomes a job with a due time in a sorted queue; the frame hook moves network time on,
 * and the due jobs are then delivered on the network's own thread, or from a zero-delay timer
 * under Emscripten. mutex_ guards the queue and the hand-over flags, while profileMutex_ guards
 * the profile, the random source and the request log. Both are released before an answer's
 * callback runs, so a listener may schedule, cancel or load again. Work for the main thread goes
 * through the executor, which has its own lock.
 */
#include "platform/ads_network/core.h"

#include <algorithm>
#include <limits>

#ifdef __EMSCRIPTEN__
#include <emscripten/eventloop.h>
#endif

#include "platform/ads_network/ad_unit_directory.h"
#include "platform/base/log.h"
#include "platform/base/services.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"

namespace adnet {

// --- the main-thread executor ---

void MainThreadExecutor::Post(std::function<void()> fn) {
  // wake_ is called with the lock held, so a wake function must not call back into this executor:
  // the mutex is not recursive.
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(fn));
  pending_.store(posted_.size(), std::memory_order_release);
  if (wake_) wake_();
}

void MainThreadExecutor::SetWake(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

void MainThreadExecutor::Wake() {
  std::lock_guard lock(mutex_);
  if (wake_) wake_();
}

// Swapping the two lists lets the work run without the lock, so it may Post freely; what it posts
// lands in posted_ and waits for the next call. Posted work must not call RunPending itself,
// because running_ is being walked.
size_t MainThreadExecutor::RunPending() {
  if (!HasPending()) return 0;
  {
    std::lock_guard lock(mutex_);
    running_.swap(posted_);
    pending_.store(0, std::memory_order_release);
  }
  const size_t n = running_.size();
  for (auto& fn : running_) {
    try {
      if (fn) fn();
    } catch (const std::exception& e) {
      engine::LogError(std::string("ad network: posted work: ") + e.what());
    } catch (...) {
      engine::LogError("ad network: posted work: unknown error");
    }
  }
  running_.clear();
  return n;
}

namespace detail {
namespace {
// The due time of an empty queue: later than every finite time, so Advance returns early without a
// special case.
constexpr double kNever = std::numeric_limits<double>::infinity();
// Set only while a job is delivered, so that Network() called from a listener finds the network
// that raised it.
thread_local AdNetwork* t_threadNetwork = nullptr;
// The job the network's thread is delivering: what it schedules counts from the job's time.
thread_local const Core* t_deliveringCore = nullptr;
thread_local double t_deliveringDue = 0;

// A uniform number in [0, 1) from the generator's next draw (the same on every platform).
double Unit(std::mt19937_64& g) {
  // The top 53 bits fill a double's precision exactly; scaled by 2^-53, the largest draw still
  // stays below 1.
  return static_cast<double>(g() >> 11) * 0x1.0p-53;
}
}  // namespace

// The thread starts inside the initialiser list and may enter Run at once, so the members Run uses
// must be declared before thread_.
Core::Core(NetworkOptions options, AdNetwork* facade)
    : nextDue_(kNever),
      overlap_(options.overlapDelivery),
      profile_(std::move(options.profile)),
      random_(options.seed),
      facade_(facade)
#ifndef __EMSCRIPTEN__
      ,
      thread_([this] { Run(); })
#endif
{
}

Core::~Core() {
  Stop();
}

AdNetwork* Core::ThreadNetwork() {
  return t_threadNetwork;
}

// Only the first call does the work. Waiting jobs are dropped undelivered, but a job already being
// delivered finishes before the join returns.
void Core::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  done_.notify_all();
#ifdef __EMSCRIPTEN__
  // The pending timer holds a raw pointer to this core, so it must be cleared before the core goes
  // away.
  std::lock_guard lock(mutex_);
  if (timer_ != 0) emscripten_clear_timeout(timer_);
  timer_ = 0;
#else
  // The lock is released by now; the thread needs it to see stop_ and leave Run.
  if (thread_.joinable()) thread_.join();
#endif
}

// Called without the lock. Errors stop here, so one failing listener neither ends the thread nor
// holds back later jobs.
void Core::Deliver(Job job) {
  AdNetwork* const outer = t_threadNetwork;
  t_threadNetwork = facade_;
  t_deliveringCore = this;
  t_deliveringDue = job.due;
  try {
    job.fn();
  } catch (const std::exception& e) {
    engine::LogError(std::string("ad network: a listener failed: ") + e.what());
  } catch (...) {
    engine::LogError("ad network: a listener failed");
  }
  job.fn = nullptr;  // what it held goes here, on this thread, before the next job
  t_deliveringCore = nullptr;
  t_threadNetwork = outer;
}

// Expects the lock held and returns with it held, but releases it around each delivery. The queue,
// the time and stop_ are read afresh each round, so a follow-up job that is already due goes out
// in the same pass.
void Core::DeliverDue(std::unique_lock<std::mutex>& lock) {
  while (!stop_ && !jobs_.empty() && jobs_.front().due <= now_.load(std::memory_order_acquire)) {
    Job job = std::move(jobs_.front());
    jobs_.erase(jobs_.begin());
    UpdateNextDueLocked();
    lock.unlock();
    Deliver(std::move(job));
    lock.lock();
  }
}

void Core::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stop_) return;
    if (released_) {
      DeliverDue(lock);
      // The last due check and this reset share one hold of the lock. A time handed over meanwhile
      // is therefore either seen by DeliverDue or sets the flag again afterwards.
      released_ = false;
      done_.notify_all();
    }
    wake_.wait(lock);
  }
}

#ifdef __EMSCRIPTEN__
void Core::OnTimer(void* core) {
  auto* self = static_cast<Core*>(core);
  std::unique_lock lock(self->mutex_);
  // Cleared before delivery, so an Advance made by a listener can arm the next timer.
  self->timer_ = 0;
  self->DeliverDue(lock);
}

std::thread::id Core::ThreadId() const {
  return {};
}
#else
std::thread::id Core::ThreadId() const {
  return thread_.get_id();
}
#endif

// The caller holds mutex_. The copy is atomic so that Advance can test it without locking.
void Core::UpdateNextDueLocked() {
  nextDue_.store(jobs_.empty() ? kNever : jobs_.front().due, std::memory_order_release);
}

// Queues fn and returns the number Cancel takes, or 0 with nothing queued once the core has
// stopped. The executor is woken while mutex_ is held, so the wake function must not call methods
// here that lock it.
uint64_t Core::Schedule(double delay, const void* owner, std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  if (stop_) return 0;
  // Work scheduled by a listener counts from its job's due time, not from the frame that delivered
  // it. A job due at 2.0 but delivered at 2.5 that asks for a delay of 1.0 gets 3.0, whatever the
  // frame length.
  const double base = t_deliveringCore == this ? t_deliveringDue : Now();
  Job job{base + std::max(0.0, delay), ++nextSeq_, owner, std::move(fn)};
  // Equal due times keep the order of scheduling through seq.
  const auto at = std::upper_bound(jobs_.begin(), jobs_.end(), job, [](const Job& a, const Job& b) {
    return a.due < b.due || (a.due == b.due && a.seq < b.seq);
  });
  const uint64_t seq = job.seq;
  jobs_.insert(at, std::move(job));
  UpdateNextDueLocked();
  // The main loop may be resting: its next frame asks when this job is due.
  executor_.Wake();
  return seq;
}

bool Core::Cancel(uint64_t seq) {
  // Declared before the lock and so destroyed after it is released: letting go of captured objects
  // may run code that comes back to this core.
  std::function<void()> dropped;  // let go outside the lock
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < jobs_.size(); ++i) {
    if (jobs_[i].seq == seq) {
      dropped = std::move(jobs_[i].fn);
      jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
      UpdateNextDueLocked();
      return true;
    }
  }
  // Not in the queue: the job was delivered, dropped, or is being delivered now.
  return false;
}

void Core::DropOwner(const void* owner) {
  // Outlives the lock for the same reason as in Cancel. A job already taken out for delivery is
  // not stopped by this.
  std::vector<Job> dropped;
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < jobs_.size();) {
    if (jobs_[i].owner == owner) {
      dropped.push_back(std::move(jobs_[i]));
      jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  UpdateNextDueLocked();
}

size_t Core::Pending() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

// Has one caller thread, the main one: the time is read and then stored, not added atomically.
// Negative steps count as zero.
void Core::Advance(double seconds) {
  const double now = Now() + std::max(0.0, seconds);
  now_.store(now, std::memory_order_release);
  if (nextDue_.load(std::memory_order_acquire) > now) return;
  std::unique_lock lock(mutex_);
  if (stop_) return;
#ifdef __EMSCRIPTEN__
  if (timer_ == 0) timer_ = emscripten_set_timeout(&Core::OnTimer, 0, this);
#else
  released_ = true;
  wake_.notify_one();
  if (overlap_) return;
  // The wait releases the mutex so the network's thread can deliver. Calling this from that thread
  // would leave it waiting for itself.
  done_.wait(lock, [&] { return !released_ || stop_; });
#endif
}

// --- what the network answers ---

void Core::Request(const std::string& unitId, const char* kind, const RequestParams& request,
                   const void* owner, Answered answered) {
  Ticket t;
  t.unitId = unitId;
  // The directory belongs to the main thread, so a request made from inside a delivery does not
  // consult it.
  if (ThreadNetwork() == nullptr) {
    // The play profile names the High units that give no fill by format: ask the directory.
    if (const auto* e = AdUnits().Describe(unitId); e != nullptr && e->tier == "high") {
      std::lock_guard lock(profileMutex_);
      const auto& formats = profile_.noFillAtHigh;
      t.highOfNoFillFormat = std::find(formats.begin(), formats.end(), e->format) != formats.end();
    }
  }
  double timeout = 0;
  {
    std::lock_guard lock(profileMutex_);
    requests_.push_back({unitId, kind, request.personalised, Now()});
    const UnitBehaviour& b = profile_.BehaviourOf(unitId, t.highOfNoFillFormat);
    // The latency is fixed now, one draw per request in request order, which keeps seeded runs
    // repeatable. With latency 0.4 and jitter 0.3 it falls from 0.4 up to, but not including, 0.7.
    t.latency = std::max(0.0, b.latency) + profile_.latencyJitter * Unit(random_);
    timeout = std::max(0.0, profile_.timeout);
  }
  auto fail = [unitId](FailureCode code, std::string message) {
    FailureReport f;
    f.code = code;
    f.message = std::move(message);
    f.unitId = unitId;
    return f;
  };
  // An answer that would come at or after the limit is replaced by the timeout: latency 9 with
  // timeout 8 fails at 8 seconds.
  if (t.latency >= timeout) {
    Schedule(timeout, owner, [answered = std::move(answered), fail] {
      const FailureReport f = fail(FailureCode::Timeout, "The ad unit gave no answer in time.");
      answered(&f);
    });
    return;
  }
  // Whether the unit fills is read at delivery, so a profile changed while the request is in
  // flight decides its answer. The behaviour is copied out under the lock, since an edit could
  // invalidate the reference.
  Schedule(t.latency, owner, [this, t, timeout, owner, answered = std::move(answered), fail] {
    bool online = true;
    UnitAnswer answer = UnitAnswer::Fill;
    std::string text;
    {
      std::lock_guard lock(profileMutex_);
      const UnitBehaviour& b = profile_.BehaviourOf(t.unitId, t.highOfNoFillFormat);
      online = profile_.online;
      answer = b.answer;
      if (answer == UnitAnswer::NoFill)
        text = b.failureText.empty() ? "No ad to show." : b.failureText;
    }
    if (!online) {
      const FailureReport f = fail(FailureCode::Offline, "The device is offline.");
      // The report lives on this stack frame, so the pointer is good only during the call.
      answered(&f);
    } else if (answer == UnitAnswer::Fill) {
      answered(nullptr);
    } else if (answer == UnitAnswer::NoFill) {
      const FailureReport f = fail(FailureCode::NoFill, std::move(text));
      answered(&f);
    } else {
      // Silence: the timeout answers.
      Schedule(timeout - t.latency, owner, [answered, fail] {
        // Runs at request time plus timeout, because the delay counts from the outer job's due
        // time. A request at 10 with latency 0.5 and timeout 8 is first handled at 10.5, then
        // fails 7.5 later, at 18.
        const FailureReport f = fail(FailureCode::Timeout, "The ad unit gave no answer in time.");
        answered(&f);
      });
    }
  });
}

int64_t Core::DrawPaidAmount() {
  std::lock_guard lock(profileMutex_);
  // Gives 1000 to 9999 millionths, which is 0.001 to 0.009999 of the currency's unit. It draws
  // from the same source as the latencies, so each paid event shifts the later draws.
  return 1000 + static_cast<int64_t>(Unit(random_) * 9000);
}

PaidAmount Core::Paid() {
  return {"USD", DrawPaidAmount()};
}

NetworkProfile Core::Profile() const {
  std::lock_guard lock(profileMutex_);
  return profile_;
}

void Core::EditProfile(const std::function<void(NetworkProfile&)>& edit) {
  std::lock_guard lock(profileMutex_);
  // Runs under profileMutex_, so an edit must not call back into methods that read or change the
  // profile.
  edit(profile_);
}

std::vector<RequestRecord> Core::Requests() const {
  std::lock_guard lock(profileMutex_);
  return requests_;
}

void Core::StartUp(std::function<void(const AdapterReport&)> done) {
  double delay = 0;
  {
    std::lock_guard lock(profileMutex_);
    delay = profile_.startupLatency;
  }
  // The delay was taken at the call, but the report is read at delivery. With no owner, the job is
  // not tied to an ad object.
  Schedule(delay, nullptr, [this, done = std::move(done)] {
    const AdapterReport report = Profile().adapters;
    if (done) done(report);
  });
}

}  // namespace detail

// --- the network ---

AdNetwork::AdNetwork(NetworkOptions options)
    : core_(std::make_shared<detail::Core>(std::move(options), this)) {}

AdNetwork::~AdNetwork() {
  // Stopping first ensures no listener is still running on the network's thread while the engine
  // is untied. An attached engine must still be alive here.
  core_->Stop();
  core_->Executor().SetWake({});
  if (engine::Engine* e = core_->AttachedEngine()) {
    e->SetFrameHook({});
    e->SetPaused(false);
  }
}

void AdNetwork::Start(std::function<void(const AdapterReport&)> done) {
  core_->StartUp(std::move(done));
}

Reachability AdNetwork::DeviceReachability() const {
  const NetworkProfile p = core_->Profile();
  return p.online ? p.reachability : Reachability::NotReachable;
}

MainThreadExecutor& AdNetwork::MainThread() {
  return core_->Executor();
}

NetworkProfile AdNetwork::Profile() const {
  return core_->Profile();
}

void AdNetwork::SetProfile(NetworkProfile profile) {
  core_->EditProfile([&](NetworkProfile& p) { p = std::move(profile); });
}

void AdNetwork::SetUnit(const std::string& unitId, UnitBehaviour behaviour) {
  core_->EditProfile([&](NetworkProfile& p) { p.units[unitId] = std::move(behaviour); });
}

void AdNetwork::SetOnline(bool online) {
  core_->EditProfile([&](NetworkProfile& p) { p.online = online; });
}

void AdNetwork::SetOwnAdapterReady(bool ready) {
  core_->EditProfile([&](NetworkProfile& p) { p.SetOwnAdapterReady(ready); });
}

double AdNetwork::Now() const {
  return core_->Now();
}

void AdNetwork::Advance(double seconds) {
  core_->Advance(seconds);
}

void AdNetwork::OnFrame(float delta, const engine::Input* input, engine::Vec2Int screen) {
  core_->OnFrame(delta, input, screen);
}

std::optional<ShownAd> AdNetwork::FullScreenAd() const {
  return core_->FullScreenAd();
}

bool AdNetwork::HoldsGame() const {
  return core_->HoldsGame();
}

bool AdNetwork::EndFullScreenAd(AdEnding ending) {
  return core_->EndFullScreenAd(ending);
}

std::vector<ShownBanner> AdNetwork::ShownBanners(engine::Vec2Int window) const {
  return core_->ShownBanners(window);
}

void AdNetwork::Draw(engine::DrawList& out, engine::Vec2Int window) {
  core_->Draw(out, window);
}

std::vector<RequestRecord> AdNetwork::Requests() const {
  return core_->Requests();
}

std::thread::id AdNetwork::ThreadId() const {
  return core_->ThreadId();
}

size_t AdNetwork::PendingAnswers() const {
  return core_->Pending();
}

engine::Engine* AdNetwork::AttachedEngine() const {
  return core_->AttachedEngine();
}

void AdNetwork::AttachTo(engine::Engine* engine) {
  // The old engine loses its hook and is unpaused, or an ad on screen would leave it standing
  // still.
  if (engine::Engine* old = core_->AttachedEngine(); old != nullptr && old != engine) {
    old->SetFrameHook({});
    old->SetPaused(false);
  }
  core_->AttachTo(engine);
  if (engine == nullptr) {
    core_->Executor().SetWake({});
    return;
  }
  core_->Executor().SetWake([engine] { engine->GetBackend().Wake(); });
  // The hooks hold the core weakly, so they neither keep it alive nor touch it after the network
  // is gone.
  std::weak_ptr<detail::Core> weak = core_;
  engine->SetFrameHook([weak, engine](float delta) {
    if (auto core = weak.lock())
      core->OnFrame(delta, &engine->GetInput(), engine->GetBackend().ScreenSize());
  });
  engine::SetUiOverlay([weak](engine::DrawList& out, engine::Vec2Int window) {
    if (auto core = weak.lock()) core->Draw(out, window);
  });
  // Carries over the state of an ad that was already up before the engine was attached.
  engine->SetPaused(core_->HoldsGame());
}

namespace {
struct NetworkSlot {
  std::unique_ptr<AdNetwork> network;
};

AdNetwork& Attached(NetworkSlot& slot) {
  if (engine::Engine::Exists()) {
    engine::Engine& e = engine::Engine::Get();
    // A network made before the engine (the thread's own services) is the engine's now.
    if (slot.network->AttachedEngine() != &e) slot.network->AttachTo(&e);
  }
  return *slot.network;
}
}  // namespace

AdNetwork& Network() {
  // On a delivery this must come first: the network's thread would otherwise look in its own
  // current services and could make a second network.
  if (AdNetwork* own = detail::Core::ThreadNetwork()) return *own;
  auto& slot = engine::CurrentServices().Get<NetworkSlot>();
  if (!slot.network) slot.network = std::make_unique<AdNetwork>();
  return Attached(slot);
}

AdNetwork& ResetNetwork(NetworkOptions options) {
  auto& slot = engine::CurrentServices().Get<NetworkSlot>();
  // The old network goes first, so its thread has ended and its engine hook is removed before the
  // new one installs its own. References to the old network are invalid from here on.
  slot.network.reset();
  slot.network = std::make_unique<AdNetwork>(std::move(options));
  return Attached(slot);
}

}  // namespace adnet
