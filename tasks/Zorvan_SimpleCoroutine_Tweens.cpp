// The tweens of the frame-task runner. All arithmetic is in single precision.
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/engine.h"
#include "tasks/Zorvan_SimpleCoroutine.h"

using engine::Routine;

namespace {

float FrameDelta() {
  return engine::Engine::Get().DeltaTime();
}

// Moves current towards target by at most maxStep; within reach it gives target itself.
float Step(float current, float target, float maxStep) {
  // Landing on target itself avoids overshoot and rounding leftovers: with maxStep 3, going from 2
  // to 10 gives 5, 8 and then exactly 10.
  if (std::fabs(target - current) <= maxStep) return target;
  return target - current >= 0 ? current + maxStep : current - maxStep;
}

// Like Step, along the shorter way round the circle (degrees), without wrapping the result.
float AngleStep(float current, float target, float maxStep) {
  float d = target - current;
  // Brings the difference into 0 ... 360, with the next line catching rounding at the edges; more
  // than a half turn then becomes the negative way round. From 350 to 10, -340 becomes 20; from 10
  // to 350, 340 becomes -20.
  d = d - 360.0f * std::floor(d / 360.0f);
  d = d < 0.0f ? 0.0f : (d > 360.0f ? 360.0f : d);
  if (d > 180.0f) d -= 360.0f;
  // Gives target as the caller wrote it, not current + d, which may lie a full turn away: 368
  // heading for 10 with a step of 5 gives 10, not 370. Travel's end test relies on this.
  if (-maxStep < d && d < maxStep) return target;
  return Step(current, current + d, maxStep);
}

void Report(const Zorvan_SimpleCoroutine::FloatReport& report, float value) {
  if (report) report(value);
}

void Call(const Zorvan_SimpleCoroutine::Callback& callback) {
  if (callback) callback();
}

// The value passed in is ignored, which lets a plain number serve wherever a speed function is
// expected.
Zorvan_SimpleCoroutine::SpeedFunction ConstantSpeed(float speed) {
  return [speed](float) { return speed; };
}

// Carries a value from start to end with a step rule; reports every step and end itself last.
template <class StepRule, class SpeedRule>
Routine Travel(float start, float end, Zorvan_SimpleCoroutine::FloatReport onCallOnFrame,
               Zorvan_SimpleCoroutine::Callback onFinished, SpeedRule speed, StepRule step) {
  // For finite values only a difference of 0 is below the smallest positive float. Equal ends must
  // finish here, without a report, because neither direction test in the loop could ever hold for
  // them.
  if (std::fabs(start - end) < std::numeric_limits<float>::denorm_min()) {
    Call(onFinished);
    co_return;
  }
  float current = start;
  while (true) {
    // The first step is taken before any wait, so start itself is not reported. From 0 to 1 at
    // speed 2 with frames of 0.2 seconds, the reports are 0.4, 0.8 and 1.
    current = step(current, end, speed(current) * FrameDelta());
    // The direction comes from the original start and end, not from current. A speed that stays at
    // 0 never meets this test, and the routine then runs until it is stopped.
    if ((start < end && current >= end) || (start > end && current <= end)) {
      Report(onCallOnFrame, end);
      Call(onFinished);
      co_return;
    }
    Report(onCallOnFrame, current);
    co_await engine::NextFrame();
  }
}

}  // namespace

// --- builders ---

Routine Zorvan_SimpleCoroutine::LerpNormalizedEnumerator(FloatReport onCallOnFrame,
                                                         Callback onFinished, float lerpSpeed,
                                                         float startNormalized,
                                                         float targetNormalized) {
  float current = startNormalized;
  while (true) {
    // Each step covers a share of what is left, so steps shrink. From 0 to a target of 1.2 with
    // lerpSpeed 5 and frames of 0.1 seconds, the value goes 0.6, 0.9, 1.05, and the last is
    // reported as 1.
    current = engine::Lerp(current, targetNormalized, lerpSpeed * FrameDelta());
    if (current >= 1.0f) {
      Report(onCallOnFrame, 1.0f);
      Call(onFinished);
      co_return;
    }
    Report(onCallOnFrame, current);
    co_await engine::NextFrame();
  }
}

Routine Zorvan_SimpleCoroutine::MoveTowardsEnumerator(float start, float end,
                                                      FloatReport onCallOnFrame,
                                                      Callback onFinished, SpeedFunction speed) {
  // A missing speed function means one unit per second.
  if (!speed) speed = ConstantSpeed(1.0f);
  return Travel(start, end, std::move(onCallOnFrame), std::move(onFinished), std::move(speed),
                Step);
}

Routine Zorvan_SimpleCoroutine::MoveTowardsEnumerator(float start, float end,
                                                      FloatReport onCallOnFrame,
                                                      Callback onFinished, float speed) {
  // ConstantSpeed returns a SpeedFunction, so this picks the other overload and does not call
  // itself again.
  co_await MoveTowardsEnumerator(start, end, std::move(onCallOnFrame), std::move(onFinished),
                                 ConstantSpeed(speed));
}

Routine Zorvan_SimpleCoroutine::MoveTowardsAngleEnumerator(float start, float end,
                                                           FloatReport onCallOnFrame,
                                                           Callback onFinished, float speed) {
  return Travel(
      start, end, std::move(onCallOnFrame), std::move(onFinished), [speed](float) { return speed; },
      AngleStep);
}

// --- start operations ---

void Zorvan_SimpleCoroutine::LerpNormalized(FloatReport onCallOnFrame, Callback onFinished,
                                            float lerpSpeed, float startNormalized,
                                            float targetNormalized) {
  Run(LerpNormalizedEnumerator(std::move(onCallOnFrame), FinishStep(std::move(onFinished)),
                               lerpSpeed, startNormalized, targetNormalized));
}

void Zorvan_SimpleCoroutine::MoveTowards(float start, float end, FloatReport onCallOnFrame,
                                         Callback onFinished, SpeedFunction speed) {
  // The float, point and rotation forms of MoveTowards all end up here, and this is the one place
  // that adds the finish step for them.
  Run(MoveTowardsEnumerator(start, end, std::move(onCallOnFrame), FinishStep(std::move(onFinished)),
                            std::move(speed)));
}

void Zorvan_SimpleCoroutine::MoveTowards(float start, float end, FloatReport onCallOnFrame,
                                         Callback onFinished, float speed) {
  // onFinished goes on unwrapped, since the overload called here wraps it; wrapping it twice would
  // run the finish step twice.
  MoveTowards(start, end, std::move(onCallOnFrame), std::move(onFinished), ConstantSpeed(speed));
}

void Zorvan_SimpleCoroutine::MoveTowards(engine::Vec3 start, engine::Vec3 end, PointReport onFrame,
                                         Callback onFinished, float speed) {
  // Equal points give an infinite speed: a single report of the end point.
  const float normalizedSpeed = speed / (end - start).Length();
  // Moves a share from 0 to 1 and turns it into a point on each report: a way of 10 units at speed
  // 5 gives 0.5 per second, so it takes two seconds.
  MoveTowards(
      0.0f, 1.0f,
      [start, end, onFrame = std::move(onFrame)](float n) {
        if (onFrame) onFrame(engine::Lerp(start, end, n));
      },
      std::move(onFinished), ConstantSpeed(normalizedSpeed));
}

void Zorvan_SimpleCoroutine::MoveTowards(engine::Quat start, engine::Quat end,
                                         RotationReport onFrame, Callback onFinished,
                                         float normalizedSpeed) {
  MoveTowards(
      0.0f, 1.0f,
      [start, end, onFrame = std::move(onFrame)](float n) {
        // A negative normalizedSpeed would take n below 0; the clamp then holds the share at 0.
        if (onFrame) onFrame(engine::Slerp(start, end, engine::Clamp01(n)));
      },
      std::move(onFinished), ConstantSpeed(normalizedSpeed));
}

void Zorvan_SimpleCoroutine::MoveTowardsAngle(float start, float end, FloatReport onCallOnFrame,
                                              Callback onFinished, float speed) {
  Run(MoveTowardsAngleEnumerator(start, end, std::move(onCallOnFrame),
                                 FinishStep(std::move(onFinished)), speed));
}
