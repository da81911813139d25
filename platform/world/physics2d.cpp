/*
 * Tests a world point against boxes and circles and picks one hit from the roster of enabled
 * colliders. Each test reads the object's transform anew, so a moved object needs no update call.
 */
#include "platform/world/physics2d.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/fields.h"
#include "platform/engine/object.h"
#include "platform/world/layers.h"

namespace engine {
bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  // Into the object's own xy frame through the inverse of the 2-D part of its transform.
  const Mat4 m = GetObject()->LocalToWorld();
  // The matrix is column-major: world x = a * lx + b * ly + m[12], world y = c * lx + d * ly +
  // m[13].
  const float a = m.m[0], b = m.m[4], c = m.m[1], d = m.m[5];
  const float det = a * d - b * c;
  // A shape flattened to a line or point has no inverse, so it contains nothing.
  if (det == 0) return false;
  const float px = world.x - m.m[12];
  const float py = world.y - m.m[13];
  const float lx = (d * px - b * py) / det;
  const float ly = (-c * px + a * py) / det;
  return std::fabs(lx - offset_.x) <= size_.x * 0.5f && std::fabs(ly - offset_.y) <= size_.y * 0.5f;
}

void BoxCollider2D::Visit(FieldVisitor& v) {
  v("size", size_);
  v("offset", offset_);
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
  const Object* o = GetObject();
  const Vec2 centre = o->TransformPoint(Vec3(offset_)).XY();
  const Vec3 s = o->LossyScale();
  const float r = radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
  return (world - centre).Length() <= r;
}

void CircleCollider2D::Visit(FieldVisitor& v) {
  v("radius", radius_);
  v("offset", offset_);
}

Collider2D* Physics2D::OverlapPoint(Vec2 world, int32_t layerMask) {
  Collider2D* best = nullptr;
  float bestZ = 0;
  for (Collider2D* c : Roster<Collider2D>::Members()) {
    const Object* o = c->GetObject();
    if (!InLayerMask(o->Layer(), layerMask) || !c->OverlapPoint(world)) continue;
    const float z = o->Position().z;
    // Members come in creation order, so <= lets the later one win a tie: with z of 0, 0 and 1 the
    // second is returned.
    if (best == nullptr || z <= bestZ) {
      best = c;
      bestZ = z;
    }
  }
  return best;
}

}  // namespace engine
