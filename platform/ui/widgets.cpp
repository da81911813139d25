/*
 * Reads the widgets' scene fields, keeps a text's English and shown forms in step, and decides
 * when a button accepts a click. A Text set from a phrase stores the filled English along with
 * pattern and arguments, from which Shown makes the text in the language in use.
 */
#include "platform/ui/widgets.h"

#include "platform/ui/strings.h"

#include "platform/engine/fields.h"
#include "platform/engine/registry.h"
#include "platform/ui/focus.h"
#include "platform/ui/layout.h"

namespace engine {

void ReadValue(const Json& j, UiDraw::Align& v, ReadContext& ctx) {
  // One table serves both axes, so "left" and "top" give the same value.
  static const std::pair<const char*, UiDraw::Align> kNames[] = {
      {"left", UiDraw::Align::Start},  {"top", UiDraw::Align::Start},
      {"start", UiDraw::Align::Start}, {"center", UiDraw::Align::Center},
      {"right", UiDraw::Align::End},   {"bottom", UiDraw::Align::End},
      {"end", UiDraw::Align::End}};
  ReadNamed(j, v, ctx, kNames);
}

void Graphic::VisitGraphic(FieldVisitor& v) {
  v("color", color_);
  v("raycastTarget", raycastTarget_);
}

void Image::Visit(FieldVisitor& v) {
  v("sprite", sprite_);
  VisitGraphic(v);
}

void Text::SetText(const Phrase& p) {
  if (p.args.empty()) return SetText(p.pattern);
  text_ = Strings().English(p);
  // Lets Shown notice when text_ was later replaced through Visit, which leaves args_ in place;
  // such a text is translated as plain.
  filled_ = text_;
  pattern_ = p.pattern;
  args_ = p.args;
}

const std::string& Text::Shown() const {
  StringTable& table = Strings();
  // The cache holds until the text or the table's generation changes. The generation starts at the
  // largest value, so the first call fills it.
  if (shownGeneration_ == table.Generation() && shownFrom_ == text_) return shown_;
  shownGeneration_ = table.Generation();
  shownFrom_ = text_;
  shown_ = args_.empty() || text_ != filled_ ? table.Translate(text_)
                                             : table.Show(Phrase(pattern_, args_));
  return shown_;
}

void Text::Visit(FieldVisitor& v) {
  v("text", text_);
  v("fontSize", fontSize_);
  v("bold", bold_);
  v("alignX", alignX_);
  v("alignY", alignY_);
  v("wrap", wrap_);
  VisitGraphic(v);
}

bool Button::IsInteractable() const {
  if (!interactable_) return false;
  for (const Object* o = GetObject(); o != nullptr; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      // One refusing group at any level is enough; an interactable group nearer to the button does
      // not override it.
      if (g != nullptr && !g->IsDestroyed() && g->Enabled() && !g->Interactable()) return false;
    }
  }
  return true;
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
  ZV_COMPONENT(r, Canvas);
  ZV_COMPONENT(r, RectTransform);
  ZV_COMPONENT(r, CanvasGroup);
  ZV_COMPONENT(r, ScrollRect);
  ZV_COMPONENT(r, Image);
  ZV_COMPONENT(r, Text);
  ZV_COMPONENT(r, Button);
  ZV_COMPONENT(r, KeyboardFocus);
}

}  // namespace engine
