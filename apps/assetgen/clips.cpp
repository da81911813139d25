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

}  // namespace

std::vector<ClipFile> WriteClips() {
  return {{"anim/Scaleup.json", ScaleClip(1, kPickedScale)},
          {"anim/Scaledown.json", ScaleClip(kPickedScale, 1)},
          {"anim/Shake.json", ShakeClip()}};
}

}  // namespace assetgen
