#pragma once
// The frame-task runner: a component that runs routines (waits, conditions, per-frame actions,
// nested routines, tweens) on the frame loop and, when AutoDestruct is set, removes itself (or
// the host object it made for itself) once a task finishes.
//
// Start operations start a routine on this component; the caller's callback runs inside the
// finish step, which then removes the component when AutoDestruct is true. Builders are static
// and return the routine unstarted: run by other means, they call the callback directly and
// remove nothing. Every callback may be missing (an empty function) and is then skipped.
//
// Times are seconds of game time; speeds are per second of game time, scaled on every step by
// the delta time of the frame in which the step runs.
#include <functional>
#include <vector>

#include "platform/base/math.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

class Zorvan_SimpleCoroutine : public engine::Component {
 public:
  using Callback = std::function<void()>;
  using Condition = std::function<bool()>;
  using FloatReport = std::function<void(float)>;
  using PointReport = std::function<void(engine::Vec3)>;
  using RotationReport = std::function<void(engine::Quat)>;
  // Units per second, asked on every step with the value before the step.
  using SpeedFunction = std::function<float(float)>;

  // A new task component on `go`, or, when `go` is nothing or destroyed, on a new object named
  // "SimpleCoroutine" in the current scene (IsMineGameObject is then true).
  static Zorvan_SimpleCoroutine* Create(engine::Object* go, bool autoDestruct);

  // True when Create made the host object just for this component.
  bool IsMineGameObject() const { return _isMineGameObject; }
  // Whether finishing a task removes this component (and the host object it made).
  bool AutoDestruct() const { return _autoDestruct; }
  void SetAutoDestruct(bool autoDestruct) { _autoDestruct = autoDestruct; }

  // --- start operations ---
  void Delay(float delay, Callback onFinished);
  void WaitUntil(Condition condition, Callback action);
  void CallCoroutineForEveryFrame(Condition terminateFunc, Callback frameFunction,
                                  Callback onFinished);
  void Coroutine(engine::Routine coroutine, Callback completed);

  // Tweens. lerpSpeed is the share of the remaining way per second; the value ends at 1.
  void LerpNormalized(FloatReport onCallOnFrame, Callback onFinished, float lerpSpeed,
                      float startNormalized, float targetNormalized);
  void MoveTowards(float start, float end, FloatReport onCallOnFrame, Callback onFinished,
                   SpeedFunction speed);
  void MoveTowards(float start, float end, FloatReport onCallOnFrame, Callback onFinished,
                   float speed);
  // speed: length units per second along the straight line.
  void MoveTowards(engine::Vec3 start, engine::Vec3 end, PointReport onFrame, Callback onFinished,
                   float speed);
  // normalizedSpeed: share of the whole way per second.
  void MoveTowards(engine::Quat start, engine::Quat end, RotationReport onFrame,
                   Callback onFinished, float normalizedSpeed);
  // Degrees; the value moves the shorter way round and is never wrapped into 0 ... 360.
  void MoveTowardsAngle(float start, float end, FloatReport onCallOnFrame, Callback onFinished,
                        float speed);

  // Stops every routine of this component without their callbacks, then finishes the task
  // (removing the component when AutoDestruct is true).
  void StopCoroutineManually();

  // --- builders ---
  static engine::Routine DelayEnumerator(float delay, Callback onFinished);
  static engine::Routine WaitUntilEnumerator(Condition condition, Callback completed);
  // A missing terminateFunc fails the routine at once.
  static engine::Routine CallCoroutineForEveryFrameEnumerator(Condition terminateFunc,
                                                              Callback frameFunction,
                                                              Callback onFinished);
  // Without a routine (an empty one) it only waits a frame before `completed`.
  static engine::Routine CoroutineEnumerator(engine::Routine coroutine, Callback completed);
  // Runs the routines one after another, waiting delayBetween seconds after each when positive.
  static engine::Routine MergeSequence(std::vector<engine::Routine> coroutines, Callback completed,
                                       float delayBetween);

  static engine::Routine LerpNormalizedEnumerator(FloatReport onCallOnFrame, Callback onFinished,
                                                  float lerpSpeed, float startNormalized,
                                                  float targetNormalized);
  static engine::Routine MoveTowardsEnumerator(float start, float end, FloatReport onCallOnFrame,
                                               Callback onFinished, SpeedFunction speed);
  static engine::Routine MoveTowardsEnumerator(float start, float end, FloatReport onCallOnFrame,
                                               Callback onFinished, float speed);
  static engine::Routine MoveTowardsAngleEnumerator(float start, float end,
                                                    FloatReport onCallOnFrame, Callback onFinished,
                                                    float speed);

 private:
  void Run(engine::Routine routine);
  // The caller's callback wrapped into this component's finish step.
  Callback FinishStep(Callback onFinished);
  void FinishAndDestroy(const Callback& onFinished);

  bool _isMineGameObject = false;
  bool _autoDestruct = false;
};
