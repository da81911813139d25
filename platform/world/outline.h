#pragma once
// A selection outline drawn around the sprite of its object (the first sprite renderer on the
// object or below it), with one flag: hidden or shown.
//
// Scene fields: "hidden" (default false), "color", "width" (world units beyond the sprite's
// edge, default 0.06), "sprite" (an optional ring picture drawn over the sprite at the
// sprite's transform; without one the outline is the sprite's shape grown by the width).
#include <memory>

#include "platform/world/roster.h"
#include "platform/world/sprite.h"

namespace engine {

class SpriteRenderer;

class Outline : public RosterComponent<Outline> {
 public:
  bool Hidden() const { return hidden_; }
  void SetHidden(bool hidden) { hidden_ = hidden; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float Width() const { return width_; }
  const std::shared_ptr<const Sprite>& Ring() const { return ring_; }
  // The renderer it goes around, or nothing.
  SpriteRenderer* Target() const;

  void Visit(FieldVisitor& v) override;

 private:
  bool hidden_ = false;
  Color color_{1.0f, 0.85f, 0.2f, 1};
  float width_ = 0.06f;
  std::shared_ptr<const Sprite> ring_;
};

}  // namespace engine
