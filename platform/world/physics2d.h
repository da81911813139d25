#pragma once
// 2-D collision shapes in the xy plane and the point query. A shape follows its object's world
// transform: position, rotation about z and scale (a circle's radius grows with the larger of
// its x and y scale, as circles stay round).
//
// Scene fields: BoxCollider2D "size" (world units before scaling, default [1, 1]) and "offset";
// CircleCollider2D "radius" (default 0.5) and "offset".
#include <cstdint>

#include "platform/base/math.h"
#include "platform/world/roster.h"

namespace engine {

class Collider2D : public RosterComponent<Collider2D> {
 public:
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset) { offset_ = offset; }
  // Whether the shape, as it stands now, contains the world point (edges included).
  virtual bool OverlapPoint(Vec2 world) const = 0;

 protected:
  Vec2 offset_;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  bool OverlapPoint(Vec2 world) const override;
  void Visit(FieldVisitor& v) override;

 private:
  Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }
  bool OverlapPoint(Vec2 world) const override;
  void Visit(FieldVisitor& v) override;

 private:
  float radius_ = 0.5f;
};

class Physics2D {
 public:
  static constexpr int32_t kAllLayers = -1;
  // The shape at a world point: among active and enabled shapes on the layers of the mask that
  // contain the point, the one nearest the camera (smallest world z); of equally near ones the
  // last created, which is drawn on top. Nothing when no shape contains the point.
  static Collider2D* OverlapPoint(Vec2 world, int32_t layerMask = kAllLayers);
};

}  // namespace engine
