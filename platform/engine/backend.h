#pragma once
// What the engine asks of a platform backend. The headless backend (the default) has no window:
// a fixed frame delta, a fixed screen size, no drawing, and it records sounds and vibrations so
// tests can assert on them. The SDL backend opens a window and really draws and plays.
#include <string>

#include "platform/base/math.h"

namespace engine {

class Engine;
class Input;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Headless() const = 0;
  // Screen (or window) size in pixels.
  virtual Vec2Int ScreenSize() const = 0;
  // The frame's delta in seconds; `fixed` is the engine's fixed step.
  virtual float FrameDelta(float fixed, int targetFrameRate) = 0;
  // Moves platform events into the input queue; false when the user asked to quit.
  virtual bool PollEvents(Input& input) = 0;
  virtual void Draw(Engine& engine) = 0;
};

class HeadlessBackend : public Backend {
 public:
  bool Headless() const override { return true; }
  Vec2Int ScreenSize() const override { return screen_; }
  void SetScreenSize(Vec2Int size) { screen_ = size; }
  float FrameDelta(float fixed, int /*targetFrameRate*/) override { return fixed; }
  bool PollEvents(Input& /*input*/) override { return true; }
  void Draw(Engine& /*engine*/) override {}

 private:
  Vec2Int screen_{1080, 1920};
};

}  // namespace engine
