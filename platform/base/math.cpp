/*
 * Implements quaternion rotations and 4x4 affine transforms. Matrices are stored by columns, so
 * element (row, column) is m[column * 4 + row] and the translation sits in m[12] to m[14].
 * Products apply the right-hand operand first, for quaternions and matrices alike. TRS builds a
 * matrix by rotating the axes with a quaternion, and InverseAffine undoes such a matrix.
 */
#include "platform/base/math.h"

namespace engine {
namespace {
constexpr float kDegToRad = 0.017453292f;
}

Quat Quat::AxisAngle(Vec3 axis, float deg) {
  const float len = axis.Length();
  // A zero axis gives no direction and would divide by zero below, so a default Quat is returned.
  if (len <= 0) return {};
  const float half = deg * kDegToRad * 0.5f;
  // Dividing by the length lets the axis be unnormalised: {0, 2, 0} at 90 degrees gives y = 0.7071
  // / 2 * 2 = 0.7071 and w = 0.7071.
  const float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied to a vector, this turns about z first, then x, then y.
  return AxisAngle({0, 1, 0}, yDeg) * AxisAngle({1, 0, 0}, xDeg) * AxisAngle({0, 0, 1}, zDeg);
}

Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
  const Vec3 q{x, y, z};
  // This shortcut for q * v * conjugate(q) holds only for a unit quaternion.
  const Vec3 t = Cross(q, v) * 2.0f;
  return v + t * w + Cross(q, t);
}

Quat Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa = 1 - t;
  float wb = t;
  // For nearly equal rotations sin(th) approaches zero, so the linear weights are kept and the
  // normalisation below restores unit length.
  if (d < 0.9995f) {
    const float th = std::acos(d);
    const float s = std::sin(th);
    wa = std::sin((1 - t) * th) / s;
    wb = std::sin(t * th) / s;
  }
  Quat r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  const float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  return {r.x / n, r.y / n, r.z / n, r.w / n};
}

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
  const Vec3 cx = r.Rotate({1, 0, 0}) * s.x;
  const Vec3 cy = r.Rotate({0, 1, 0}) * s.y;
  const Vec3 cz = r.Rotate({0, 0, 1}) * s.z;
  Mat4 out;
  out.m[0] = cx.x, out.m[1] = cx.y, out.m[2] = cx.z, out.m[3] = 0;
  out.m[4] = cy.x, out.m[5] = cy.y, out.m[6] = cy.z, out.m[7] = 0;
  out.m[8] = cz.x, out.m[9] = cz.y, out.m[10] = cz.z, out.m[11] = 0;
  out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
  return out;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves the translation out, as suits directions and offsets.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  }
  return r;
}

Mat4 Mat4::InverseAffine() const {
  // Inverse of the 3x3 part by cofactors, then the translation.
  const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6],
              i = m[10];
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  // Expands along the first row, reusing the cofactors that also fill the first column of the
  // inverse.
  const float det = a * A + b * B + c * C;
  Mat4 r;
  // A singular matrix, such as one with a zero scale, has no inverse; a default Mat4 is returned.
  if (det == 0) return r;
  const float inv = 1.0f / det;
  r.m[0] = A * inv, r.m[4] = -(b * i - c * h) * inv, r.m[8] = (b * f - c * e) * inv;
  r.m[1] = B * inv, r.m[5] = (a * i - c * g) * inv, r.m[9] = -(a * f - c * d) * inv;
  r.m[2] = C * inv, r.m[6] = -(a * h - b * g) * inv, r.m[10] = (a * e - b * d) * inv;
  r.m[3] = r.m[7] = r.m[11] = 0;
  r.m[15] = 1;
  // The inverse translation is the old one taken through the inverted 3x3 part and negated: scale
  // 2 with translation (1, 2, 3) gives (-0.5, -1, -1.5).
  const Vec3 t = r.MultiplyVector({m[12], m[13], m[14]});
  r.m[12] = -t.x, r.m[13] = -t.y, r.m[14] = -t.z;
  return r;
}

}  // namespace engine
