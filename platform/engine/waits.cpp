/*
 * Connects the waits a routine can co_await to the engine's scheduler. Each await_suspend hands
 * SetWait the suspended coroutine, as the one to resume later, and the task slot kept in its
 * promise, so a wait works only inside a routine that the scheduler has started.
 */
#include "platform/engine/engine.h"

namespace engine {

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  Engine::Get().Scheduler().SetWait(h.promise().task, h, RoutineScheduler::Wait::Frame, 0, nullptr);
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  Engine::Get().Scheduler().SetWait(h.promise().task, h, RoutineScheduler::Wait::Seconds, seconds,
                                    nullptr);
}

void EndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  Engine::Get().Scheduler().SetWait(h.promise().task, h, RoutineScheduler::Wait::EndOfFrame, 0,
                                    nullptr);
}

void WaitFor::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  Engine::Get().Scheduler().SetWait(h.promise().task, h, RoutineScheduler::Wait::Object, 0, object);
}

}  // namespace engine
