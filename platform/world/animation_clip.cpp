/*
 * Turns clip JSON into sorted key tracks and samples them into a pose. Parse reads the text into
 * plain records, settles the duration, then lets TakeTrack check and copy each track; the duration
 * must come first because the key times are checked against it. Sample limits the time to the clip
 * and asks SampleTrack for each track that has keys, which eases between the two keys around that
 * time. Load and StandIn share finished clips through the asset cache.
 */
#include "platform/world/animation_clip.h"

#include <algorithm>

#include "platform/engine/fields.h"
#include "platform/world/asset_cache.h"

namespace engine {

// A new Ease value needs a name here and a case in ApplyEase, which otherwise returns the fraction
// unchanged.
void ReadValue(const Json& j, Ease& e, ReadContext& ctx) {
  static const std::pair<const char*, Ease> kNames[] = {{"linear", Ease::Linear},
                                                        {"in", Ease::In},
                                                        {"out", Ease::Out},
                                                        {"inOut", Ease::InOut},
                                                        {"outBack", Ease::OutBack}};
  ReadNamed(j, e, ctx, kNames);
}

float ApplyEase(Ease e, float t) {
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::In:
      return t * t;
    case Ease::Out:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOut:
      // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutBack: {
      // With c3 = c1 + 1 the curve starts at exactly 1 - c3 + c1 = 0 and ends at 1. In between it
      // passes 1: t = 0.5 gives about 1.088.
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      const float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

namespace {

// A scale key's value: a number (x and y), or [x, y] or [x, y, z]; z defaults to 1.
struct ScaleValue {
  Vec3 v = Vec3::One();
};

void ReadValue(const Json& j, ScaleValue& s, ReadContext& ctx) {
  if (j.is_number()) {
    float f = 1;
    engine::ReadValue(j, f, ctx);
    s.v = {f, f, 1};
    return;
  }
  Vec3 v{1, 1, 1};
  engine::ReadValue(j, v, ctx);
  // Sets z back to 1 for a two-element array, whatever the Vec3 reader left there, so a flat scale
  // does not change depth.
  if (j.is_array() && j.size() == 2) v.z = 1;
  s.v = v;
}

template <class T>
struct KeyRecord {
  float time = 0;
  T value{};
  Ease ease = Ease::Linear;
  template <class V>
  void Visit(V& visitor) {
    visitor("time", time);
    visitor("value", value);
    visitor("ease", ease);
  }
};

struct ClipRecord {
  // Zero also means "not given"; Parse then derives the duration from the keys.
  float duration = 0;
  bool loop = false;
  std::vector<KeyRecord<ScaleValue>> scale;
  std::vector<KeyRecord<float>> rotationZ;
  std::vector<KeyRecord<Vec3>> position;
  std::vector<KeyRecord<float>> alpha;
  template <class V>
  void Visit(V& v) {
    v("duration", duration);
    v("loop", loop);
    v("scale", scale);
    v("rotationZ", rotationZ);
    v("position", position);
    v("alpha", alpha);
  }
};

template <class R, class T>
void TakeTrack(const std::vector<R>& records, const char* name, float duration, ReadContext& ctx,
               std::vector<AnimationClip::Key<T>>& out, T (*value)(const R&)) {
  // Starting at 0 makes a negative first time fail the order check. Equal times pass, and two keys
  // at one time make the value jump.
  float last = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const float t = records[i].time;
    // Set before the checks so that an error points at the key, for example scale, [2], time.
    ctx.path = {name, "[" + std::to_string(i) + "]", "time"};
    if (t < last) ctx.Fail("keys must be in time order");
    if (t > duration) {
      ctx.Fail("key time " + std::to_string(t) + " is beyond the duration " +
               std::to_string(duration));
    }
    last = t;
    out.push_back({t, value(records[i]), records[i].ease});
  }
}

template <class T>
T Interpolate(const T& a, const T& b, float f) {
  // f may exceed 1 with OutBack, and the result then overshoots b: from 1 to 1.15 at f = 1.088
  // gives about 1.163.
  return a + (b - a) * f;
}

// Finds the first key at or after t and eases from the key before it. With a linear ease, keys of
// 1 at 0 s and 1.15 at 0.15 s give 1.075 at 0.075 s. The track must not be empty, since front() is
// read at once.
template <class T>
T SampleTrack(const std::vector<AnimationClip::Key<T>>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const auto& a = keys[i - 1];
      const auto& b = keys[i];
      const float span = b.time - a.time;
      // In an ordered track the earlier key lies strictly before t here, so the span is positive;
      // the test guards the division.
      return span <= 0 ? b.value
                       : Interpolate(a.value, b.value, ApplyEase(b.ease, (t - a.time) / span));
    }
  }
  return keys.back().value;
}

}  // namespace

AnimationClip AnimationClip::Parse(const std::string& text, const std::string& path) {
  ReadContext ctx;
  ctx.file = path;
  ctx.strict = true;
  ClipRecord r;
  ReadValue(ParseJson(text, path), r, ctx);
  float duration = r.duration;
  // The latest key of all four tracks counts, so a short track does not cut off a longer one.
  if (duration == 0) {
    for (const auto& k : r.scale) duration = std::max(duration, k.time);
    for (const auto& k : r.rotationZ) duration = std::max(duration, k.time);
    for (const auto& k : r.position) duration = std::max(duration, k.time);
    for (const auto& k : r.alpha) duration = std::max(duration, k.time);
  }
  // Written as a negation so that NaN fails too. A clip whose only keys are at time 0 also ends
  // here unless it gives a duration.
  if (!(duration > 0)) {
    ctx.path = {"duration"};
    ctx.Fail("a clip needs a duration above 0");
  }
  AnimationClip clip;
  clip.name_ = AssetName(path);
  clip.duration_ = duration;
  clip.loop_ = r.loop;
  // The template arguments are spelled out because a lambda converts to the function pointer
  // parameter only when its type is already known.
  TakeTrack<KeyRecord<ScaleValue>, Vec3>(r.scale, "scale", duration, ctx, clip.scale_,
                                         [](const KeyRecord<ScaleValue>& k) { return k.value.v; });
  TakeTrack<KeyRecord<float>, float>(r.rotationZ, "rotationZ", duration, ctx, clip.rotationZ_,
                                     [](const KeyRecord<float>& k) { return k.value; });
  TakeTrack<KeyRecord<Vec3>, Vec3>(r.position, "position", duration, ctx, clip.position_,
                                   [](const KeyRecord<Vec3>& k) { return k.value; });
  TakeTrack<KeyRecord<float>, float>(r.alpha, "alpha", duration, ctx, clip.alpha_,
                                     [](const KeyRecord<float>& k) { return k.value; });
  return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) {
  return LoadCached<AnimationClip>(path, [](const std::string& p) {
    return std::make_shared<const AnimationClip>(Parse(ReadAssetBytes(p), p));
  });
}

namespace {
// One frame at 60 frames a second: the stand-in has ended by the next frame.
constexpr float kStandInDuration = 1.0f / 60;
}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::StandIn(const std::string& path) {
  return StandInCached<AnimationClip>(path, [](const std::string& p) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = AssetName(p);
    // The duration stays above 0 because Animator divides by it and takes remainders with it.
    clip->duration_ = kStandInDuration;
    return std::shared_ptr<const AnimationClip>(std::move(clip));
  });
}

// Looping is left to the caller: a time past the end gives the last pose, not a wrapped one.
// Tracks without keys leave their flag false, which tells the caller to leave that property alone.
AnimationPose AnimationClip::Sample(float seconds) const {
  const float t = std::clamp(seconds, 0.0f, duration_);
  AnimationPose pose;
  if (!scale_.empty()) {
    pose.hasScale = true;
    pose.scale = SampleTrack(scale_, t);
  }
  if (!rotationZ_.empty()) {
    pose.hasRotation = true;
    pose.rotationZ = SampleTrack(rotationZ_, t);
  }
  if (!position_.empty()) {
    pose.hasPosition = true;
    pose.position = SampleTrack(position_, t);
  }
  if (!alpha_.empty()) {
    pose.hasAlpha = true;
    pose.alpha = SampleTrack(alpha_, t);
  }
  return pose;
}

}  // namespace engine
