#pragma once
// Helpers over the engine's vectors: component replacement, ground-plane views, random values
// within a range held in a 2-D vector, and the nearest point on a segment from the origin.
#include <concepts>
#include <optional>

#include "platform/base/math.h"

namespace Zorvan_VectorExtensions {

constexpr engine::Vec3 WithX(engine::Vec3 vec, float x) {
  return {x, vec.y, vec.z};
}
constexpr engine::Vec3 WithY(engine::Vec3 vec, float y) {
  return {vec.x, y, vec.z};
}
constexpr engine::Vec3 WithZ(engine::Vec3 vec, float z) {
  return {vec.x, vec.y, z};
}
constexpr engine::Vec2 WithX(engine::Vec2 vec, float x) {
  return {x, vec.y};
}
constexpr engine::Vec2 WithY(engine::Vec2 vec, float y) {
  return {vec.x, y};
}
constexpr engine::Vec3 WithXY(engine::Vec3 vec, float x, float y) {
  return {x, y, vec.z};
}
constexpr engine::Vec3 WithXZ(engine::Vec3 vec, float x, float z) {
  return {x, vec.y, z};
}
constexpr engine::Vec3 WithYZ(engine::Vec3 vec, float y, float z) {
  return {vec.x, y, z};
}

// The ground-plane position (x, z) of a 3-D vector.
constexpr engine::Vec2 ToXZ(engine::Vec3 vec) {
  return {vec.x, vec.z};
}
// A ground-plane position back in 3-D: (vec.x, y, vec.y); no y gives 0.
constexpr engine::Vec3 ToXZtoXYZ(engine::Vec2 vec, std::optional<float> y = std::nullopt) {
  return {vec.x, y.value_or(0.0f), vec.y};
}

// A random float from the smaller to the larger component, both ends possible.
float RandomWithIn(engine::Vec2 vec);
// A random integer from the smaller component up to, but not including, the larger one; the
// smaller one when they are equal.
int RandomWithIn(engine::Vec2Int vec);

// x + (y - x) * t as a float, t being value limited to 0 ... 1.
constexpr float Lerb(engine::Vec2Int vec, float value) {
  return engine::Lerp(static_cast<float>(vec.x), static_cast<float>(vec.y), value);
}

// val limited to vec.x (lower) ... vec.y (upper); the lower bound is tested first.
constexpr float Clamp(engine::Vec2 vec, float val) {
  if (val < vec.x) {
    return vec.x;
  }
  return val > vec.y ? vec.y : val;
}

template <class V>
concept PlaneOrSpaceVector = std::same_as<V, engine::Vec2> || std::same_as<V, engine::Vec3>;

// The point nearest to point on the segment from the origin to vec (point measured from the same
// origin), for 2-D and 3-D vectors. distance receives how far point is from it; endNearest whether
// it is one of the two ends, a point exactly square to an end counting as nearest to that end.
template <PlaneOrSpaceVector V>
V GetNearestPointToVector(V vec, V point, float& distance, bool& endNearest);

template <PlaneOrSpaceVector V>
V GetNearestPointToVector(V vec, V point, float& distance) {
  bool endNearest = false;
  return GetNearestPointToVector(vec, point, distance, endNearest);
}

template <PlaneOrSpaceVector V>
V GetNearestPointToVector(V vec, V point) {
  float distance = 0;
  return GetNearestPointToVector(vec, point, distance);
}

}  // namespace Zorvan_VectorExtensions
