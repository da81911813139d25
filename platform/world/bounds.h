#pragma once
// An axis-aligned box: centre and half extents, in world units (or a sprite's own units).
#include "platform/base/math.h"

namespace engine {

struct Bounds {
  Vec3 center;
  Vec3 extents;  // half the size on each axis, never negative

  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  bool Contains(Vec2 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x &&
           p.y >= center.y - extents.y && p.y <= center.y + extents.y;
  }
  friend constexpr bool operator==(const Bounds& a, const Bounds& b) = default;
};

}  // namespace engine
