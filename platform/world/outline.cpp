/*
 * Looks up the sprite renderer afresh on each request instead of storing a pointer, and binds the
 * scene fields to members.
 */
#include "platform/world/outline.h"

#include "platform/engine/fields.h"
#include "platform/world/sprite_renderer.h"

namespace engine {

SpriteRenderer* Outline::Target() const {
  return GetObject()->GetComponentInChildren<SpriteRenderer>();
}

void Outline::Visit(FieldVisitor& v) {
  v("hidden", hidden_);
  v("color", color_);
  v("width", width_);
  v("sprite", ring_);
}

}  // namespace engine
