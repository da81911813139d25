/*
 * Keeps the time of one current state and lays its clip's pose over the object. Play finds a state
 * and calls Start, which resets the time, shows the first pose through Apply and asks the engine
 * for another frame; OnUpdate then advances the time and does the same again. Apply passes each
 * property to Drive, whose channel remembers the object's own value apart from the animated one,
 * so that poses do not pile up from frame to frame.
 */
#include "platform/world/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"

namespace engine {
namespace {

// CurrentState returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;

uint64_t CurrentFrame() {
  return Engine::Exists() ? Engine::Get().FrameCount() : 0;
}

// Writes base ∘ value when the pose animates the property, the bare base once when it stopped
// animating it; a change made by others since the last write becomes the new base.
template <class Channel, class V, class Get, class Set, class Combine>
void Drive(Channel& ch, bool animated, V value, Get get, Set set, Combine combine) {
  if (!animated && !ch.active) return;
  const V now = get();
  // A value that differs from the last write was set by other code. With own scale 2 and factor
  // 1.15 the channel writes 2.3; if code then sets 3, the base becomes 3 and the next write is
  // 3.45. Without this test the animated 2.3 would be taken as the base and grow each frame.
  if (!ch.active || !(now == ch.written)) ch.base = now;
  ch.written = animated ? combine(ch.base, value) : ch.base;
  set(ch.written);
  ch.active = animated;
}

}  // namespace

int32_t Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) {
    // The cast gives bytes above 127 the same hash whether char is signed or not.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

void Animator::SetStates(std::vector<AnimatorState> states) {
  states_ = std::move(states);
  // The old index could point past the new list. The channels keep their bases, so a later Play
  // still starts from the object's own values and not from the last pose.
  current_ = -1;
}

bool Animator::HasState(std::string_view stateName) const {
  for (const auto& s : states_) {
    if (s.name == stateName) return true;
  }
  return false;
}

void Animator::Play(std::string_view stateName) {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == stateName) return Start(static_cast<int>(i));
  }
  LogWarning("Animator on '" + GetObject()->Name() + "': no state named '" +
             std::string(stateName) + "'");
}

// Hashes are compared in list order, so if two names share a hash the earlier state plays.
void Animator::Play(int32_t stateHash) {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (StringToHash(states_[i].name) == stateHash) return Start(static_cast<int>(i));
  }
  LogWarning("Animator on '" + GetObject()->Name() + "': no state with hash " +
             std::to_string(stateHash));
}

void Animator::PlayAtEnd(int32_t stateHash) {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (StringToHash(states_[i].name) != stateHash) continue;
    current_ = static_cast<int>(i);
    startFrame_ = CurrentFrame();
    time_ = states_[i].clip ? states_[i].clip->Duration() : 0;
    Apply();
    return;
  }
  LogWarning("Animator on '" + GetObject()->Name() + "': no state with hash " +
             std::to_string(stateHash));
}

void Animator::Start(int index) {
  current_ = index;
  time_ = 0;
  // Recorded so that OnUpdate skips the rest of this frame and the first pose is not advanced at
  // once.
  startFrame_ = CurrentFrame();
  Apply();
  AskNextFrame();
}

void Animator::AskNextFrame() const {
  // A held part of a clip changes nothing on screen, yet the clip must still end on time.
  if (current_ < 0 || !states_[current_].clip || speed_ <= 0 || !Engine::Exists()) return;
  const AnimationClip& clip = *states_[current_].clip;
  // A looping clip asks without end, a non-looping one until its time reaches the duration. At
  // speed 0 nothing is asked for, which is why SetSpeed calls this again.
  if (clip.Loop() || time_ < clip.Duration()) Engine::Get().KeepAwake();
}

const std::string& Animator::CurrentState() const {
  return current_ < 0 ? kNoState : states_[current_].name;
}

int32_t Animator::CurrentStateHash() const {
  return current_ < 0 ? 0 : StringToHash(states_[current_].name);
}

float Animator::CurrentStateLength() const {
  if (current_ < 0 || !states_[current_].clip) return 0;
  return states_[current_].clip->Duration();
}

float Animator::NormalizedTime() const {
  if (current_ < 0) return 0;
  const float length = CurrentStateLength();
  return length > 0 ? static_cast<float>(time_ / length) : 1.0f;
}

void Animator::OnUpdate() {
  if (current_ < 0 || startFrame_ == CurrentFrame()) return;
  // Time adds up in double because a float would lose small frame deltas as a long-running loop
  // grows.
  time_ += static_cast<double>(Engine::Get().DeltaTime()) * std::max(0.0f, speed_);
  Apply();
  AskNextFrame();
}

void Animator::Apply() {
  // A state without a clip keeps this empty pose, and Drive then puts back the own value of each
  // property it was animating.
  AnimationPose pose;
  if (current_ >= 0 && states_[current_].clip) {
    const AnimationClip& clip = *states_[current_].clip;
    const double d = clip.Duration();
    // With a duration of 0.5, a time of 1.2 samples 0.2 when looping and 0.5 when not. time_
    // itself is not wrapped, since NormalizedTime counts passes with it.
    const double t = clip.Loop() ? std::fmod(time_, d) : std::min(time_, d);
    pose = clip.Sample(static_cast<float>(t));
  }
  Object* o = GetObject();
  Drive(
      scale_, pose.hasScale, pose.scale, [o] { return o->LocalScale(); },
      [o](Vec3 s) { o->SetLocalScale(s); }, [](Vec3 base, Vec3 f) { return Scale(base, f); });
  // Quaternion products depend on order: the clip's turn stays on the right of the base.
  Drive(
      rotation_, pose.hasRotation, Quat::Euler(0, 0, pose.rotationZ),
      [o] { return o->LocalRotation(); }, [o](Quat r) { o->SetLocalRotation(r); },
      [](Quat base, Quat r) { return base * r; });
  Drive(
      position_, pose.hasPosition, pose.position, [o] { return o->LocalPosition(); },
      [o](Vec3 p) { o->SetLocalPosition(p); },
      [](Vec3 base, Vec3 offset) { return base + offset; });
  AlphaTarget* target = nullptr;
  for (const auto& c : o->Components()) {
    // Destroyed components can still be in the list, so they are passed over in favour of the next
    // live target.
    if (c->IsDestroyed()) continue;
    if ((target = dynamic_cast<AlphaTarget*>(c.get())) != nullptr) break;
  }
  if (target != nullptr) {
    Drive(
        alpha_, pose.hasAlpha, pose.alpha, [target] { return target->AnimatedAlpha(); },
        [target](float a) { target->SetAnimatedAlpha(a); },
        [](float base, float f) { return base * f; });
  }
}

void Animator::Visit(FieldVisitor& v) {
  v("states", states_);
  v("speed", speed_);
}

}  // namespace engine
