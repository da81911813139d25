#pragma once
// The animation player of an object: named states, each playing one clip on the object.
//
// Time: Play starts a state at clip time 0 and shows its first pose at once; from the next
// frame the state's time grows by the frame delta times `speed` each frame (a Play during a
// frame's updates never advances in that same frame, whatever the order of the components).
// NormalizedTime() is the state's time divided by its clip's duration: 0 at the start, 1 at the
// end of the first pass, and it keeps growing (2 after two passes of a looping clip; a
// non-looping clip holds its last pose while it grows past 1). A state without a clip reads 1
// at once. Playing a state again, the current one included, starts it over.
//
// The clip's tracks are relative to what the object has apart from the animation (see
// animation_clip.h), so code may move or scale the object while it animates.
//
// Scene fields: "states" (a list of {"name", "clip"} records, clip a path) and "speed"
// (playback speed, 1 = normal; negative values count as 0).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/world/animation_clip.h"

namespace engine {

// A component whose opacity a clip's "alpha" track drives (a UI canvas group or graphic). The
// animator drives the first one on its object.
class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual float AnimatedAlpha() const = 0;
  virtual void SetAnimatedAlpha(float alpha) = 0;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("clip", clip);
  }
};

class Animator : public Component {
 public:
  // A state's identifier from its name; equal names give equal numbers.
  static int32_t StringToHash(std::string_view name);

  // Plays the named state; an unknown name logs a warning and changes nothing.
  void Play(std::string_view stateName);
  void Play(int32_t stateHash);
  // Plays the state as if it had run through: its last pose at once, normalised time 1 or more
  // (a looping clip: its first pass ended). An unknown hash logs a warning and changes nothing.
  void PlayAtEnd(int32_t stateHash);
  bool HasState(std::string_view stateName) const;

  // The state playing, "" (hash 0) before anything played.
  const std::string& CurrentState() const;
  int32_t CurrentStateHash() const;
  bool IsInState(std::string_view stateName) const { return CurrentState() == stateName; }
  float NormalizedTime() const;
  // The state has played to its end once (normalised time at least 1); false before any.
  bool CurrentStateEnded() const { return current_ >= 0 && NormalizedTime() >= 1; }
  // The current clip's duration in seconds (0 without one).
  float CurrentStateLength() const;

  float Speed() const { return speed_; }
  void SetSpeed(float speed) {
    speed_ = speed;
    AskNextFrame();
  }

  const std::vector<AnimatorState>& States() const { return states_; }
  void SetStates(std::vector<AnimatorState> states);

  void Visit(FieldVisitor& v) override;

 protected:
  void OnUpdate() override;

 private:
  // What the animation last wrote to one property, and what the object has apart from it.
  template <class V>
  struct Channel {
    V base{};
    V written{};
    bool active = false;
  };

  void Start(int index);
  void Apply();
  // While a clip plays the next frame is wanted.
  void AskNextFrame() const;

  std::vector<AnimatorState> states_;
  float speed_ = 1;
  int current_ = -1;
  double time_ = 0;  // seconds of clip time since the state started
  uint64_t startFrame_ = 0;
  Channel<Vec3> scale_;
  Channel<Quat> rotation_;
  Channel<Vec3> position_;
  Channel<float> alpha_;
};

}  // namespace engine
