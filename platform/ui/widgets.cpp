#include "platform/ui/widgets.h"

#include "platform/engine/fields.h"
#include "platform/engine/registry.h"

namespace engine {

void Image::Visit(FieldVisitor& v) {
  v("sprite", sprite_);
  v("color", color_);
}

void Button::Visit(FieldVisitor& v) {
  v("interactable", interactable_);
}

void Button::Click() {
  if (interactable_ && IsActiveAndEnabled()) onClick.Raise();
}

void RegisterUiComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<Image>("Image");
  r.Register<Button>("Button");
}

}  // namespace engine
