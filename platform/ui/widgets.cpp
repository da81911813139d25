#include "platform/ui/widgets.h"

#include "platform/engine/fields.h"
#include "platform/engine/registry.h"

namespace engine {

void Graphic::VisitGraphic(FieldVisitor& v) {
  v("color", color_);
  v("raycastTarget", raycastTarget_);
}

void Image::Visit(FieldVisitor& v) {
  v("sprite", sprite_);
  VisitGraphic(v);
}

void Text::Visit(FieldVisitor& v) {
  v("text", text_);
  v("fontSize", fontSize_);
  v("bold", bold_);
  v("wrap", wrap_);
  VisitGraphic(v);
}

bool Button::IsInteractable() const {
  return interactable_;
}

Text* Button::Label() const {
  return GetObject()->GetComponentInChildren<Text>(true);
}

void Button::Visit(FieldVisitor& v) {
  v("interactable", interactable_);
}

void Button::Click() {
  if (IsInteractable() && IsActiveAndEnabled()) onClick.Raise();
}

void RegisterUiComponents() {
  auto& r = ComponentRegistry::Get();
  r.Register<Canvas>("Canvas");
  r.Register<RectTransform>("RectTransform");
  r.Register<CanvasGroup>("CanvasGroup");
  r.Register<Image>("Image");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
}

}  // namespace engine
