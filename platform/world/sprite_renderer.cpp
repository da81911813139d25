/*
 * Derives the bounds from the sprite and the object's current transform on each call, with nothing
 * cached.
 */
#include "platform/world/sprite_renderer.h"

#include <cmath>

#include "platform/engine/fields.h"

namespace engine {

Bounds SpriteRenderer::LocalBounds() const {
  return sprite_ ? sprite_->LocalBounds() : Bounds{};
}

Bounds SpriteRenderer::WorldBounds() const {
  const Mat4 m = GetObject()->LocalToWorld();
  const Bounds local = LocalBounds();
  // The four corners of the picture, through the transform.
  const Vec3 c = m.MultiplyPoint(local.center);
  const Vec3 ax = m.MultiplyVector({local.extents.x, 0, 0});
  const Vec3 ay = m.MultiplyVector({0, local.extents.y, 0});
  // Summing the absolute parts of both half axes covers any rotation: half sizes 2 and 1 turned by
  // 90 degrees give extents 1 and 2.
  const Vec3 e{std::fabs(ax.x) + std::fabs(ay.x), std::fabs(ax.y) + std::fabs(ay.y), 0};
  return {{c.x, c.y, c.z}, e};
}

void SpriteRenderer::Visit(FieldVisitor& v) {
  v("sprite", sprite_);
  v("color", color_);
  v("sortingOrder", sortingOrder_);
  v("flipX", flipX_);
  v("flipY", flipY_);
}

}  // namespace engine
