#include "apps/assetgen/clips.h"

#include <cstdio>

namespace assetgen {
namespace {

constexpr float kPickedScale = 1.15f;
constexpr float kScaleSeconds = 0.12f;

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::string ScaleClip(float from, float to) {
  return "{\"duration\": " + Num(kScaleSeconds) +
         ", \"loop\": false,\n \"scale\": [{\"time\": 0, \"value\": " + Num(from) +
         "}, {\"time\": " + Num(kScaleSeconds) + ", \"value\": " + Num(to) + "}]}\n";
}

// A turn and a sideways jiggle that die away over 0.48 s.
std::string ShakeClip() {
  const float turns[] = {0, 14, -14, 10, -10, 6, -6, 3, 0};
  const float shifts[] = {0, 0.05f, -0.05f, 0.035f, -0.035f, 0.02f, -0.02f, 0.01f, 0};
  std::string rot, pos;
  for (int i = 0; i < 9; ++i) {
    const std::string t = Num(0.06f * i);
    rot +=
        std::string(i ? ",\n   " : "") + "{\"time\": " + t + ", \"value\": " + Num(turns[i]) + "}";
    pos += std::string(i ? ",\n   " : "") + "{\"time\": " + t + ", \"value\": [" + Num(shifts[i]) +
           ", 0]}";
  }
  return "{\"duration\": 0.48, \"loop\": false,\n \"rotationZ\": [" + rot + "],\n \"position\": [" +
         pos + "]}\n";
}

// A level tile that refuses a tap jiggles sideways (reference pixels), dying away over 0.36 s.
std::string TileShakeClip() {
  const float times[] = {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.36f};
  const float shifts[] = {0, 16, -16, 11, -11, 6, -6, 0};
  std::string pos;
  for (int i = 0; i < 8; ++i) {
    pos += std::string(i ? ",\n   " : "") + "{\"time\": " + Num(times[i]) + ", \"value\": [" +
           Num(shifts[i]) + ", 0]}";
  }
  return "{\"duration\": 0.36, \"loop\": false,\n \"position\": [" + pos + "]}\n";
}

// One track of two keys; the second eased.
std::string Track(const char* name, float t, float from, float to, const char* ease) {
  return std::string(" \"") + name + "\": [{\"time\": 0, \"value\": " + Num(from) +
         "}, {\"time\": " + Num(t) + ", \"value\": " + Num(to) + ", \"ease\": \"" + ease + "\"}]";
}

std::string Clip(float duration, const std::vector<std::string>& tracks) {
  std::string out = "{\"duration\": " + Num(duration) + ", \"loop\": false";
  for (const auto& t : tracks) out += ",\n" + t;
  return out + "}\n";
}

// A panel grows from 0.85 with a slight overshoot while it fades in, and leaves quicker.
constexpr float kPanelSmall = 0.85f;
constexpr float kShowSeconds = 0.25f;
constexpr float kHideSeconds = 0.2f;
// The loading curtain fades over the whole screen; the scene loader sets its speed.
constexpr float kCurtainSeconds = 0.5f;
// A star of the level-complete card pops in from small with an overshoot as it fades in.
constexpr float kStarSmall = 0.2f;
constexpr float kStarSeconds = 0.35f;

}  // namespace

std::vector<ClipFile> WriteClips() {
  return {{"anim/Scaleup.json", ScaleClip(1, kPickedScale)},
          {"anim/Scaledown.json", ScaleClip(kPickedScale, 1)},
          {"anim/Shake.json", ShakeClip()},
          {"anim/TileShake.json", TileShakeClip()},
          {"anim/PanelShow.json",
           Clip(kShowSeconds, {Track("scale", kShowSeconds, kPanelSmall, 1, "outBack"),
                               Track("alpha", 0.15f, 0, 1, "out")})},
          {"anim/PanelHide.json",
           Clip(kHideSeconds, {Track("scale", kHideSeconds, 1, kPanelSmall, "in"),
                               Track("alpha", kHideSeconds, 1, 0, "in")})},
          {"anim/CurtainShow.json",
           Clip(kCurtainSeconds, {Track("alpha", kCurtainSeconds, 0, 1, "inOut")})},
          {"anim/CurtainHide.json",
           Clip(kCurtainSeconds, {Track("alpha", kCurtainSeconds, 1, 0, "inOut")})},
          {"anim/StarIn.json",
           Clip(kStarSeconds, {Track("scale", kStarSeconds, kStarSmall, 1, "outBack"),
                               Track("alpha", 0.15f, 0, 1, "out")})}};
}

}  // namespace assetgen
