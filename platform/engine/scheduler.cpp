/*
 * Runs coroutines in steps spread over frames. Start takes over a routine's coroutine and gives it
 * a slot in tasks_; Resume runs it until it suspends in a wait, which reports back through
 * SetWait, or ends, and Finish then frees the slot. RunFrameWaits, RunEndOfFrameWaits and
 * RunDueInvokes pick what is due by comparing with now and frame, so a frame wait ends only after
 * frame has grown.
 */
#include "platform/engine/scheduler.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace engine {
namespace {
// Game time is a double sum of frame deltas; a wait that ends "now" must not miss its frame
// because of rounding in that sum.
constexpr double kTimeSlack = 1e-9;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& t : tasks_) {
    if (t.used && t.root) t.root.destroy();
  }
}

RoutineId RoutineScheduler::Start(Handle owner, Routine routine) {
  if (!routine.Valid()) return {};
  uint32_t slot = 0;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(tasks_.size());
    tasks_.push_back({});
  }
  Task& t = tasks_[slot];
  t.owner = owner;
  t.root = routine.Release();
  // The waits read this slot from the promise and hand it to SetWait, so it must be set before the
  // first step runs.
  t.root.promise().task = slot;
  t.leaf = t.root;
  t.used = true;
  t.stopped = false;
  t.wait = Wait::None;
  ++live_;
  // Copied before the first step, which may end the routine and raise the slot's generation, or
  // start others and move the table from under t.
  const RoutineId id{slot, t.generation};
  Resume(slot);
  return id;
}

void RoutineScheduler::Resume(uint32_t slot) {
  {
    Task& t = tasks_[slot];
    t.running = true;
    t.wait = Wait::None;
    t.object.reset();
    t.leaf.resume();
  }
  // The step may have started other routines: the vector may have moved.
  Task& t = tasks_[slot];
  t.running = false;
  if (t.root.done()) {
    if (t.root.promise().error && !t.stopped) {
      try {
        std::rethrow_exception(t.root.promise().error);
      } catch (const std::exception& e) {
        LogError(std::string("routine failed: ") + e.what());
      } catch (...) {
        LogError("routine failed with an unknown error");
      }
    }
    Finish(slot);
  } else if (t.stopped) {
    Finish(slot);
  }
}

void RoutineScheduler::Finish(uint32_t slot) {
  Task& t = tasks_[slot];
  // The slot is freed before the coroutine is destroyed, so a Stop with the same id from a
  // destructor meets a newer generation and returns.
  Routine::Handle root = t.root;
  t.root = {};
  t.leaf = {};
  t.object.reset();
  t.used = false;
  t.wait = Wait::None;
  // A new generation makes ids of earlier routines in this slot stale; the count wraps from
  // 4294967295 to 1, skipping 0.
  if (++t.generation == 0) t.generation = 1;
  free_.push_back(slot);
  --live_;
  // Destroying the frame runs the destructors of its locals, which may stop other routines.
  if (root) root.destroy();
}

void RoutineScheduler::Stop(RoutineId id) {
  if (id.slot >= tasks_.size()) return;
  Task& t = tasks_[id.slot];
  if (!t.used || t.generation != id.generation || t.stopped) return;
  t.stopped = true;
  // A routine stopped from inside its own step ends when that step returns.
  if (!t.running) Finish(id.slot);
}

void RoutineScheduler::StopAll(Handle owner) {
  // Size and reference are read anew each time round, since Stop may run destructors that change
  // the table.
  for (uint32_t i = 0; i < tasks_.size(); ++i) {
    const Task& t = tasks_[i];
    if (t.used && !t.stopped && t.owner == owner) Stop({i, t.generation});
  }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  return id.slot < tasks_.size() && tasks_[id.slot].used && !tasks_[id.slot].stopped &&
         tasks_[id.slot].generation == id.generation;
}

void RoutineScheduler::SetWait(uint32_t task, std::coroutine_handle<> leaf, Wait wait,
                               float seconds, std::shared_ptr<WaitObject> object) {
  Task& t = tasks_[task];
  t.leaf = leaf;
  t.wait = wait;
  t.waitFrame = frame;
  t.waitSeq = seq_++;
  t.resumeAt = now + static_cast<double>(seconds);
  t.object = std::move(object);
}

bool RoutineScheduler::Due(const Task& t) const {
  if (!t.used || t.stopped || t.running || t.waitFrame >= frame) return false;
  switch (t.wait) {
    case Wait::Frame:
      return true;
    case Wait::Seconds:
      return now + kTimeSlack >= t.resumeAt;
    case Wait::Object:
      return t.object == nullptr || !t.object->KeepWaiting();
    case Wait::None:
    case Wait::EndOfFrame:
      return false;
  }
  return false;
}

double RoutineScheduler::SecondsUntilDue() const {
  double at = std::numeric_limits<double>::infinity();
  for (const Task& t : tasks_) {
    if (!t.used || t.stopped) continue;
    if (t.wait == Wait::Seconds) {
      at = std::min(at, t.resumeAt);
    } else if (t.wait != Wait::None) {
      return 0;
    }
  }
  for (const TimedCall& c : calls_) {
    if (c.live) at = std::min(at, c.due);
  }
  // Takes off the same slack that Due allows: with now at 2.0 and the earliest wait ending at 2.5
  // this gives 0.499999999. A time already past gives 0.
  return std::max(0.0, at - kTimeSlack - now);
}

void RoutineScheduler::RunFrameWaits() {
  // Routines started during this pass began their waits in this frame and are not due.
  const size_t n = tasks_.size();
  for (uint32_t i = 0; i < n; ++i) {
    bool due = false;
    try {
      due = Due(tasks_[i]);
    } catch (const std::exception& e) {
      LogError(std::string("wait object failed: ") + e.what());
      // The routine goes on, since a wait left in place would ask the failing object again and log
      // in every frame.
      due = true;
    }
    if (due) Resume(i);
  }
}

void RoutineScheduler::RunEndOfFrameWaits() {
  // Waits set during this pass get numbers from here up and stay for the next one: if seq_ is 8,
  // waits 5 and 7 resume and a new wait 8 does not. The frame number cannot tell them apart.
  const uint64_t before = seq_;
  const size_t n = tasks_.size();
  for (uint32_t i = 0; i < n; ++i) {
    const Task& t = tasks_[i];
    if (t.used && !t.stopped && !t.running && t.wait == Wait::EndOfFrame && t.waitSeq < before) {
      Resume(i);
    }
  }
}

void RoutineScheduler::Invoke(Handle owner, std::string name, float seconds,
                              std::function<void()> fn) {
  TimedCall call{owner, std::move(name), std::move(fn), now + static_cast<double>(seconds), frame,
                 true};
  // A dropped call's slot is reused; the table grows only while every slot is taken.
  if (!freeCalls_.empty()) {
    calls_[freeCalls_.back()] = std::move(call);
    freeCalls_.pop_back();
    return;
  }
  calls_.push_back(std::move(call));
}

void RoutineScheduler::DropCall(size_t i) {
  // Also releases the function and what it captured. Only a live slot may be dropped, or its index
  // would be listed as free twice.
  calls_[i] = TimedCall{};
  freeCalls_.push_back(static_cast<uint32_t>(i));
}

void RoutineScheduler::CancelInvoke(Handle owner, std::string_view name) {
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].live && calls_[i].owner == owner && calls_[i].name == name) DropCall(i);
  }
}

void RoutineScheduler::CancelAllInvokes(Handle owner) {
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].live && calls_[i].owner == owner) DropCall(i);
  }
}

bool RoutineScheduler::IsInvoking(Handle owner, std::string_view name) const {
  for (const auto& c : calls_) {
    if (c.live && c.owner == owner && c.name == name) return true;
  }
  return false;
}

void RoutineScheduler::RunDueInvokes() {
  const size_t n = calls_.size();
  for (size_t i = 0; i < n; ++i) {
    TimedCall& c = calls_[i];
    // A call made in this frame is left for a later one even with zero seconds, so a function that
    // invokes itself again runs once per pass.
    if (!c.live || c.frame >= frame || now + kTimeSlack < c.due) continue;
    // Everything needed is moved out and the slot dropped before the function runs, because it may
    // call Invoke, which can reuse this slot or move the table.
    const Handle owner = c.owner;
    std::function<void()> fn = std::move(c.fn);
    std::string name = std::move(c.name);
    DropCall(i);
    if (HandleTable::Get().Resolve(owner) == nullptr) continue;
    Guard(name, fn);
  }
}

}  // namespace engine
