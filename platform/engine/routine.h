#pragma once
// Routines: resumable step functions (C++20 coroutines) run by the frame loop.
//
//   Routine Blink(Object* o) {
//     while (true) { o->SetActive(!o->ActiveSelf()); co_await WaitSeconds(0.5f); }
//   }
//   component->StartRoutine(Blink(o));   // the first step runs inside this call
//
// A routine is lazy: building it runs nothing. It runs when started on a component, or when an
// already running routine awaits it (a nested routine starts at once; the outer one continues
// after it has ended, in the same frame). A routine belongs to the component it was started on
// and stops, without running any further step, when that component stops its routines, is
// removed, or its object is destroyed or deactivated. The coroutine frame is the routine's only
// allocation: waiting allocates nothing.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

class RoutineScheduler;

// Identifies a started routine, for stopping it alone.
struct RoutineId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    uint32_t task = UINT32_MAX;            // scheduler slot of the started routine
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
    std::exception_ptr error;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  explicit operator bool() const { return Valid(); }

  // Awaiting a routine runs it as a nested routine: it starts at once.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      child.promise().task = parent.promise().task;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  NestedAwaiter operator co_await() && noexcept { return {h_}; }

  Handle Release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

inline std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (h.promise().continuation) return h.promise().continuation;
  return std::noop_coroutine();
}

// Something a routine can wait on; asked once per frame (from the frame after the wait began)
// whether to keep waiting.
class WaitObject {
 public:
  virtual ~WaitObject() = default;
  virtual bool KeepWaiting() = 0;
};

// The waits. Each suspends the awaiting routine; none resumes in the frame in which it began,
// except the end-of-frame wait, which resumes after this frame's drawing.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Seconds of game time; resumes at the first later frame at which they have passed.
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Waits on a wait object kept alive by the shared pointer.
struct WaitFor {
  std::shared_ptr<WaitObject> object;
  explicit WaitFor(std::shared_ptr<WaitObject> o) : object(std::move(o)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
