#pragma once
// What the engine asks of a platform backend. The headless backend below is the only one so far
// and the default: no window, a fixed frame delta, a fixed screen size (1080 x 1920 unless set),
// no input of its own (tests queue it on the engine's Input) and no drawing. Sounds and vibrations
// are recorded by the engine's services (Audio(), Vibration()), not by the backend; a backend that
// really plays or vibrates installs its outputs there. An engine destroys its services before its
// backend.
//
// Resting: between frames the engine asks the backend to wait for an event for as long as nothing
// is due (WaitForEvents); Wake ends such a wait from any thread.
#include <algorithm>
#include <string>

#include "platform/base/math.h"

namespace engine {

class Engine;
class Input;

// A frame's delta in real time: a hitch of the frame's own work counts at most `cap` seconds,
// time spent resting on purpose in full (a countdown at rest still ends on time).
inline double FrameDeltaAfterRest(double busySeconds, double restedSeconds, double cap = 0.1) {
  return std::min(std::max(0.0, busySeconds), cap) + std::max(0.0, restedSeconds);
}

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Headless() const = 0;
  // Screen (or window) size in pixels.
  virtual Vec2Int ScreenSize() const = 0;
  // The window's size in the system's points (CSS pixels in a browser), which say how large
  // things look to a player; the pixel size where the two are the same.
  virtual Vec2Int WindowPoints() const { return ScreenSize(); }
  // The frame's delta in seconds; `fixed` is the engine's fixed step.
  virtual float FrameDelta(float fixed, int targetFrameRate) = 0;
  // Moves platform events into the input queue; false when the user asked to quit.
  virtual bool PollEvents(Input& input) = 0;
  virtual void Draw(Engine& engine) = 0;
  // Waits until an event arrives or `seconds` (real time; infinity: no limit) have passed. A
  // backend that paces frames may wait longer than asked for when the next frame is wanted at once
  // (0) and the last one did not pace itself.
  virtual void WaitForEvents(double seconds) = 0;
  // Ends a wait now or the next one at once; any thread.
  virtual void Wake() = 0;
};

class HeadlessBackend : public Backend {
 public:
  bool Headless() const override { return true; }
  Vec2Int ScreenSize() const override { return screen_; }
  void SetScreenSize(Vec2Int size) { screen_ = size; }
  // Points per pixel as a high-density screen has them (1 unless set).
  Vec2Int WindowPoints() const override {
    return {static_cast<int>(static_cast<float>(screen_.x) * pointsPerPixel_),
            static_cast<int>(static_cast<float>(screen_.y) * pointsPerPixel_)};
  }
  void SetPointsPerPixel(float points) { pointsPerPixel_ = points; }
  float FrameDelta(float fixed, int /*targetFrameRate*/) override { return fixed; }
  bool PollEvents(Input& /*input*/) override { return true; }
  void Draw(Engine& /*engine*/) override {}
  void WaitForEvents(double /*seconds*/) override {}
  void Wake() override {}

 private:
  Vec2Int screen_{1080, 1920};
  float pointsPerPixel_ = 1;
};

}  // namespace engine
