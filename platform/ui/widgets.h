#pragma once
// UI widgets. For now: an image and a button with click listeners and an interactable flag.
// (Canvas layout, text and pointer routing to buttons come with the screens.)
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/world/sprite.h"

namespace engine {

class Image : public Component {
 public:
  void Visit(FieldVisitor& v) override;
  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> s) { sprite_ = std::move(s); }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }

 private:
  std::shared_ptr<const Sprite> sprite_;
  Color color_;
};

class Button : public Component {
 public:
  void Visit(FieldVisitor& v) override;
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Listeners of a click.
  Event<> onClick;
  // A pointer click: calls the listeners when the button is interactable, active and enabled.
  void Click();

 private:
  bool interactable_ = true;
};

// Registers the widgets with the component registry.
void RegisterUiComponents();

}  // namespace engine
