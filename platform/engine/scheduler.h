#pragma once
// Stores started routines and timed calls and resumes them when their waits are over.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

namespace engine {

class RoutineScheduler {
 public:
  enum class Wait : uint8_t { None, Frame, Seconds, EndOfFrame, Object };

  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts a routine owned by the component behind `owner`; its first step runs now.
  RoutineId Start(Handle owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(Handle owner);
  bool IsRunning(RoutineId id) const;
  size_t RunningCount() const { return live_; }

  // Called by the waits from inside a running routine.
  void SetWait(uint32_t task, std::coroutine_handle<> leaf, Wait wait, float seconds,
               std::shared_ptr<WaitObject> object);

  // Resume every routine whose frame, seconds or object wait is over (the frame's routine step).
  void RunFrameWaits();
  // Resume every routine that waited for the end of this frame.
  void RunEndOfFrameWaits();

  // Seconds of game time from `now` until a routine or timed call is due: 0 when a routine waits
  // for the next frame, the end of a frame or a wait object (asked every frame); infinity when
  // nothing waits.
  double SecondsUntilDue() const;

  // Timed calls.
  void Invoke(Handle owner, std::string name, float seconds, std::function<void()> fn);
  void CancelInvoke(Handle owner, std::string_view name);
  void CancelAllInvokes(Handle owner);
  bool IsInvoking(Handle owner, std::string_view name) const;
  void RunDueInvokes();
  // The timed calls' table: slots in all, and slots free for the next call.
  size_t TimedCallSlots() const { return calls_.size(); }
  size_t FreeTimedCallSlots() const { return freeCalls_.size(); }

  // Game time source, set by the engine.
  double now = 0;
  uint64_t frame = 0;

 private:
  struct Task {
    Handle owner;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    std::shared_ptr<WaitObject> object;
    double resumeAt = 0;
    uint64_t waitFrame = 0;
    uint64_t waitSeq = 0;
    uint32_t generation = 1;
    Wait wait = Wait::None;
    bool used = false;
    bool running = false;
    bool stopped = false;
  };
  struct TimedCall {
    Handle owner;
    std::string name;
    std::function<void()> fn;
    double due = 0;
    uint64_t frame = 0;
    bool live = false;
  };

  void Resume(uint32_t slot);
  void Finish(uint32_t slot);
  bool Due(const Task& t) const;
  void DropCall(size_t i);

  std::vector<Task> tasks_;
  std::vector<uint32_t> free_;
  std::vector<TimedCall> calls_;
  std::vector<uint32_t> freeCalls_;
  size_t live_ = 0;
  uint64_t seq_ = 0;
};

}  // namespace engine
