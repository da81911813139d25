#pragma once
// Draws a sprite at its object's transform, tinted by a colour (the picture's pixels times the
// colour). Renderers are drawn by sorting order, lowest first (see draw_list.h).
//
// Scene fields: "sprite" (picture path), "color" (default white), "sortingOrder" (default 0),
// "flipX", "flipY".
#include <cstdint>
#include <memory>

#include "platform/world/bounds.h"
#include "platform/world/roster.h"
#include "platform/world/sprite.h"

namespace engine {

class SpriteRenderer : public RosterComponent<SpriteRenderer> {
 public:
  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  int32_t SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int32_t order) { sortingOrder_ = order; }
  bool FlipX() const { return flipX_; }
  bool FlipY() const { return flipY_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  // The world-aligned box around the drawn picture (world units, z flat); without a sprite, a
  // box of no size at the object's position.
  Bounds WorldBounds() const;
  // The sprite's own bounds, unscaled (Sprite::LocalBounds); zero without a sprite.
  Bounds LocalBounds() const;

  void Visit(FieldVisitor& v) override;

 private:
  std::shared_ptr<const Sprite> sprite_;
  Color color_;
  int32_t sortingOrder_ = 0;
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
