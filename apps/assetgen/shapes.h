#pragma once
// Shape tests for painting: signed distances (negative inside) and point-in-polygon, in the
// canvas's coordinates (pixels from the centre, y up).
#include <cmath>
#include <vector>

#include "apps/assetgen/canvas.h"

namespace assetgen {

constexpr float kPi = 3.14159265f;

inline P Rotate(P p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Distance from p to the segment a-b.
inline float SegmentDistance(P p, P a, P b) {
  const float bx = b.x - a.x, by = b.y - a.y;
  const float len2 = bx * bx + by * by;
  const float t =
      len2 > 0 ? std::clamp(((p.x - a.x) * bx + (p.y - a.y) * by) / len2, 0.0f, 1.0f) : 0.0f;
  return Length({p.x - a.x - t * bx, p.y - a.y - t * by});
}

// A rectangle of half sizes hw x hh with corners rounded by r, centred on the origin.
inline float RoundedBox(P p, float hw, float hh, float r) {
  const float qx = std::fabs(p.x) - hw + r, qy = std::fabs(p.y) - hh + r;
  return Length({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance from p to the arc of `radius` about the origin running anticlockwise from angle a0
// to a1 (radians, 0 = right).
inline float ArcDistance(P p, float radius, float a0, float a1) {
  float a = std::atan2(p.y, p.x);
  while (a < a0) a += 2 * kPi;
  if (a <= a1) return std::fabs(Length(p) - radius);
  const P e0{radius * std::cos(a0), radius * std::sin(a0)};
  const P e1{radius * std::cos(a1), radius * std::sin(a1)};
  return std::min(Length({p.x - e0.x, p.y - e0.y}), Length({p.x - e1.x, p.y - e1.y}));
}

// Even-odd point-in-polygon.
inline bool InPolygon(P p, const std::vector<P>& v) {
  bool in = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      in = !in;
  }
  return in;
}

inline Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

inline Rgba Hex(unsigned rgb, float alpha = 1) {
  return {static_cast<float>(rgb >> 16 & 0xFF) / 255, static_cast<float>(rgb >> 8 & 0xFF) / 255,
          static_cast<float>(rgb & 0xFF) / 255, alpha};
}

}  // namespace assetgen
