/*
 * Every operation returns a new value, so nothing here holds shared state or needs an order of
 * calls. A Vec2 becomes a Vec3 only on request, with z = 0, and XY() drops z again. Clamp01 bounds
 * the parameter of both Lerp overloads, which keeps their results between the two ends.
 */
#pragma once
// Vectors, rotations, colours and affine matrices in single precision. World units; angles in
// degrees unless a name says radians.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
  // Exact comparison of each component with no tolerance, so results of different calculations can
  // differ in the last bit and compare unequal.
  friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  // Not explicit, so the braced returns below can build a Vec3; with two numbers the vector lies
  // in the plane z = 0.
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec2 XY() const { return {x, y}; }
  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

constexpr float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
constexpr float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order matters, since swapping a and b negates the result: (1, 0, 0) with (0, 1, 0) gives (0,
// 0, 1).
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Multiplies component by component, unlike Dot, which sums the products, and operator*, which
// takes one factor.
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

struct Vec2Int {
  int32_t x = 0, y = 0;
  friend constexpr bool operator==(Vec2Int a, Vec2Int b) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend constexpr bool operator==(Color a, Color b) = default;
};

// A unit quaternion (x, y, z, w).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  friend constexpr bool operator==(Quat a, Quat b) = default;
  static Quat Euler(float xDeg, float yDeg, float zDeg);  // applied z, then x, then y
  static Quat AxisAngle(Vec3 axis, float deg);
  // Negating the vector part inverts the rotation only while the quaternion has unit length, as no
  // division by the length is done.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Vec3 Rotate(Vec3 v) const;
  friend Quat operator*(Quat a, Quat b);
};
// Spherical interpolation along the shorter arc; t is limited to 0 ... 1.
Quat Slerp(Quat a, Quat b, float t);

// Column-major affine 4x4 matrix.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  Vec3 MultiplyPoint(Vec3 p) const;
  Vec3 MultiplyVector(Vec3 v) const;
  Mat4 InverseAffine() const;
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

constexpr float Clamp01(float t) {
  return t < 0 ? 0 : (t > 1 ? 1 : t);
}
constexpr float Lerp(float a, float b, float t) {
  // Past the ends the result stops: Lerp(10, 20, 0.25) is 12.5 and Lerp(10, 20, 1.5) is 20.
  return a + (b - a) * Clamp01(t);
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * Clamp01(t);
}

}  // namespace engine
