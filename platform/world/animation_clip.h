#pragma once
// An animation clip: JSON data under the assets folder, loaded once per path.
//
//   {"duration": 0.5, "loop": false,
//    "scale":     [{"time": 0, "value": 1}, {"time": 0.15, "value": [1.15, 1.15]}],
//    "rotationZ": [{"time": 0, "value": 0}, {"time": 0.1, "value": 12}],
//    "position":  [{"time": 0, "value": [0, 0]}, {"time": 0.1, "value": [0.05, 0]}],
//    "alpha":     [{"time": 0, "value": 0}, {"time": 0.2, "value": 1, "ease": "out"}]}
//
// Every track is optional; keys are in seconds, in order, within the duration. Between two
// keys the value follows the later key's "ease" (before the first key it is the first value,
// after the last the last):
//   "linear" (default)   straight
//   "in", "out", "inOut" quadratic: slow start, slow end, both
//   "outBack"            fast start that overshoots the key's value a little and settles on it
// The tracks are relative to what the object has apart from the animation: "scale" multiplies
// its local scale (a number scales x and y; z stays), "rotationZ" turns it by degrees about the
// view axis, "position" offsets its local position (in its parent's units; world units for a
// root object), "alpha" multiplies the opacity of the object's first alpha target (a UI canvas
// group or graphic; see animator.h).
// "duration" defaults to the last key's time and must be above 0.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace engine {

enum class Ease : uint8_t { Linear, In, Out, InOut, OutBack };
// The eased fraction for a linear fraction t in 0 ... 1 (0 and 1 stay).
float ApplyEase(Ease e, float t);

struct AnimationPose {
  bool hasScale = false, hasRotation = false, hasPosition = false, hasAlpha = false;
  Vec3 scale = Vec3::One();
  float rotationZ = 0;  // degrees
  Vec3 position;        // offset, world units
  float alpha = 1;      // opacity factor
};

class AnimationClip {
 public:
  template <class T>
  struct Key {
    float time = 0;  // seconds
    T value{};
    Ease ease = Ease::Linear;  // from the key before to this one
  };

  // Loaded once per path; a missing or malformed file is a DataError naming the path.
  static std::shared_ptr<const AnimationClip> Load(const std::string& path);
  // What a scene's clip field takes when its file is missing or malformed: a clip of the file's
  // name without tracks that ends at once, so the object keeps its own pose.
  static std::shared_ptr<const AnimationClip> StandIn(const std::string& path);
  static constexpr const char* kStandIn = "it plays as a clip that changes nothing";
  // Reads clip JSON; errors name `path`.
  static AnimationClip Parse(const std::string& text, const std::string& path);

  const std::string& Name() const { return name_; }
  float Duration() const { return duration_; }  // seconds, above 0
  bool Loop() const { return loop_; }
  // The pose at a clip time in seconds (limited to 0 ... duration).
  AnimationPose Sample(float seconds) const;

 private:
  std::string name_;
  float duration_ = 0;
  bool loop_ = false;
  std::vector<Key<Vec3>> scale_;
  std::vector<Key<float>> rotationZ_;
  std::vector<Key<Vec3>> position_;
  std::vector<Key<float>> alpha_;
};

}  // namespace engine
