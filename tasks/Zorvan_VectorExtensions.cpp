/*
 * Draws random numbers between the two components of a vector, given in either order, and finds
 * the point nearest to a given point on the segment from the origin to vec. The segment search
 * uses angles to tell whether an end or an inner point is nearest.
 */
#include "tasks/Zorvan_VectorExtensions.h"

#include <algorithm>
#include <cmath>

#include "platform/base/random.h"

namespace Zorvan_VectorExtensions {
namespace {

constexpr float RAD_TO_DEG = 57.29578f;
constexpr float DEG_TO_RAD = 0.017453292f;

// Degrees from 0 to 180; 0 when either vector is (nearly) zero.
template <class V>
float Angle(V a, V b) {
  const float m = std::sqrt(engine::Dot(a, a) * engine::Dot(b, b));
  if (m < 1e-15f) {
    return 0;
  }
  // Rounding can push the cosine slightly past 1 or -1, where acos would give NaN.
  return std::acos(std::clamp(engine::Dot(a, b) / m, -1.0f, 1.0f)) * RAD_TO_DEG;
}

template <class V>
V Unit(V a) {
  const float length = a.Length();
  return length > 0.00001f ? a / length : V{};
}

}  // namespace

float RandomWithIn(engine::Vec2 vec) {
  return engine::random::Range(std::min(vec.x, vec.y), std::max(vec.x, vec.y));
}

int RandomWithIn(engine::Vec2Int vec) {
  return engine::random::Range(std::min(vec.x, vec.y), std::max(vec.x, vec.y));
}

template <PlaneOrSpaceVector V>
V GetNearestPointToVector(V vec, V point, float& distance, bool& endNearest) {
  if (Angle(vec, point) >= 90) {
    distance = point.Length();
    endNearest = true;
    return V{};
  }
  // A right or wider angle at vec means the perpendicular from point falls beyond that end.
  if (Angle(point - vec, -vec) >= 90) {
    distance = (point - vec).Length();
    endNearest = true;
    return vec;
  }
  endNearest = false;
  // For vec (4, 0) and point (3, 4), the length 5 and an angle of about 53 degrees give distance 4
  // and nearest point (3, 0).
  const float theta = Angle(vec, point) * DEG_TO_RAD;
  distance = point.Length() * std::sin(theta);
  return Unit(vec) * (point.Length() * std::cos(theta));
}

// The template's body is in this source file, so other files can link only to the instantiations
// listed here.
template engine::Vec2 GetNearestPointToVector(engine::Vec2, engine::Vec2, float&, bool&);
template engine::Vec3 GetNearestPointToVector(engine::Vec3, engine::Vec3, float&, bool&);

}  // namespace Zorvan_VectorExtensions
