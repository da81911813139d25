/*
 * Runs waits, conditions and nested routines on a component and can remove that component when a
 * task ends. A start operation wraps the caller's callback with FinishStep, passes it to a static
 * builder and starts the resulting routine through Run. At its end the routine calls the wrapped
 * callback, which runs the caller's code first and then, with auto-destruct set, destroys the
 * component or the object made for it. The first task to finish triggers that removal, so other
 * tasks still running on the same auto-destructing component end with it.
 */
#include "tasks/Zorvan_SimpleCoroutine.h"

#include <stdexcept>
#include <utility>

#include "platform/engine/engine.h"

using engine::Routine;

Zorvan_SimpleCoroutine* Zorvan_SimpleCoroutine::Create(engine::Object* go, bool autoDestruct) {
  Zorvan_SimpleCoroutine* task = nullptr;
  if (go != nullptr && !go->IsDestroyed()) {
    task = go->AddComponent<Zorvan_SimpleCoroutine>();
  } else {
    task = engine::Engine::Get()
               .CreateObject("SimpleCoroutine")
               ->AddComponent<Zorvan_SimpleCoroutine>();
    // Set only on this branch, so that finishing destroys the whole host object when it was made
    // here, while a caller's object loses just this component.
    task->_isMineGameObject = true;
  }
  task->_autoDestruct = autoDestruct;
  return task;
}

void Zorvan_SimpleCoroutine::Run(Routine routine) {
  StartRoutine(std::move(routine));
}

// The lambda holds a Ref instead of a bare this pointer; if the component is gone, the caller's
// callback is skipped along with the removal.
Zorvan_SimpleCoroutine::Callback Zorvan_SimpleCoroutine::FinishStep(Callback onFinished) {
  // The routine runs only while this component lives, so the reference is live when called.
  return [self = engine::Ref<Zorvan_SimpleCoroutine>(this), onFinished = std::move(onFinished)] {
    if (Zorvan_SimpleCoroutine* task = self.get()) task->FinishAndDestroy(onFinished);
  };
}

void Zorvan_SimpleCoroutine::FinishAndDestroy(const Callback& onFinished) {
  // Taken before the callback runs, because the callback may destroy this component; the members
  // below may be read only while the Ref still resolves.
  const engine::Ref<Zorvan_SimpleCoroutine> self(this);
  if (onFinished) onFinished();
  // The callback may have removed this component already.
  if (!self || !_autoDestruct) return;
  if (_isMineGameObject) {
    engine::Engine::Get().DestroyNow(GetObject());
  } else {
    engine::Engine::Get().DestroyNow(this);
  }
}

void Zorvan_SimpleCoroutine::StopCoroutineManually() {
  StopAllRoutines();
  FinishAndDestroy(nullptr);
}

// --- start operations ---

void Zorvan_SimpleCoroutine::Delay(float delay, Callback onFinished) {
  Run(DelayEnumerator(delay, FinishStep(std::move(onFinished))));
}

void Zorvan_SimpleCoroutine::WaitUntil(Condition condition, Callback action) {
  Run(WaitUntilEnumerator(std::move(condition), FinishStep(std::move(action))));
}

void Zorvan_SimpleCoroutine::CallCoroutineForEveryFrame(Condition terminateFunc,
                                                        Callback frameFunction,
                                                        Callback onFinished) {
  Run(CallCoroutineForEveryFrameEnumerator(std::move(terminateFunc), std::move(frameFunction),
                                           FinishStep(std::move(onFinished))));
}

void Zorvan_SimpleCoroutine::Coroutine(Routine coroutine, Callback completed) {
  Run(CoroutineEnumerator(std::move(coroutine), FinishStep(std::move(completed))));
}

// --- builders ---

Routine Zorvan_SimpleCoroutine::DelayEnumerator(float delay, Callback onFinished) {
  co_await engine::WaitSeconds(delay);
  if (onFinished) onFinished();
}

// The condition is tested before the first wait, so one that already holds completes without
// giving up a frame.
Routine Zorvan_SimpleCoroutine::WaitUntilEnumerator(Condition condition, Callback completed) {
  while (!condition()) co_await engine::NextFrame();
  if (completed) completed();
}

Routine Zorvan_SimpleCoroutine::CallCoroutineForEveryFrameEnumerator(Condition terminateFunc,
                                                                     Callback frameFunction,
                                                                     Callback onFinished) {
  if (!terminateFunc) throw std::runtime_error("Terminate Action important to Call this Coroutine");
  // The test comes first on every step: a test true at start runs no frame action.
  while (!terminateFunc()) {
    if (frameFunction) frameFunction();
    // The test that ends the loop comes a frame after the last frameFunction call, and onFinished
    // follows it directly.
    co_await engine::NextFrame();
  }
  if (onFinished) onFinished();
}

Routine Zorvan_SimpleCoroutine::CoroutineEnumerator(Routine coroutine, Callback completed) {
  if (coroutine.Valid()) {
    co_await std::move(coroutine);
  } else {
    co_await engine::NextFrame();
  }
  if (completed) completed();
}

Routine Zorvan_SimpleCoroutine::MergeSequence(std::vector<Routine> coroutines, Callback completed,
                                              float delayBetween) {
  std::vector<Routine> list = std::move(coroutines);
  for (Routine& routine : list) {
    co_await std::move(routine);
    // The pause follows the last routine too: three routines with a delay of 0.5 add 1.5 seconds
    // before completed runs.
    if (delayBetween > 0) co_await engine::WaitSeconds(delayBetween);
  }
  if (completed) completed();
}
