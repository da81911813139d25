#pragma once
// UI widgets: pictures, text and buttons laid out by a canvas (canvas.h) and clicked through the
// pointer (pointer.h).
//
//   Canvas, RectTransform, CanvasGroup, ScrollRect,
//   BuildUiDrawList                                       canvas.h
//   PointerClickHandler, UiRaycast, ClickObject           pointer.h
//   KeyboardFocus, MoveFocus, FocusedObject               focus.h
//   Graphic, Image, Text, Button                          here
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/ui/canvas.h"
#include "platform/ui/phrase.h"
#include "platform/ui/pointer.h"
#include "platform/world/draw_list.h"
#include "platform/world/sprite.h"

namespace engine {

// What is drawn of a UI element: a colour (its alpha is the opacity) and whether it takes the
// pointer. Scene fields: "color" (white), "raycastTarget".
class Graphic : public Component, public AlphaTarget {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float Opacity() const { return color_.a; }
  void SetOpacity(float a) { color_.a = a; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  float AnimatedAlpha() const override { return color_.a; }
  void SetAnimatedAlpha(float a) override { color_.a = a; }

 protected:
  explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}
  void VisitGraphic(FieldVisitor& v);

 private:
  Color color_;
  bool raycastTarget_;
};

// A picture stretched over the element's rectangle, tinted by the colour; without a picture a
// rectangle filled with the colour. Takes the pointer unless told not to.
// Scene fields: "sprite" (a picture path), "color", "raycastTarget" (true).
class Image : public Graphic {
 public:
  Image() : Graphic(true) {}
  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> s) { sprite_ = std::move(s); }

  void Visit(FieldVisitor& v) override;

 private:
  std::shared_ptr<const Sprite> sprite_;
};

// Text in the element's rectangle. The size is in reference pixels (scaled with the canvas);
// a text too large for its rectangle is drawn smaller (FitTextSize, canvas.h). The player sees
// it in their language (Shown).
// Lets the pointer through unless told otherwise, so a button's label never hides the button.
// Scene fields: "text", "fontSize" (40), "color", "bold" (false), "alignX" ("left", "center",
// "right"), "alignY" ("top", "center", "bottom"), "wrap" (false), "raycastTarget" (false).
class Text : public Graphic {
 public:
  using Align = UiDraw::Align;
  Text() : Graphic(false) {}
  // The text in English, as the scene or the code wrote it (numbers filled in).
  const std::string& GetText() const { return text_; }
  void SetText(std::string t) {
    text_ = std::move(t);
    args_.clear();
  }
  void SetText(const char* t) { SetText(std::string(t)); }
  // A text with values in it ("Moves {0} · Par {1}"), shown in the player's language.
  void SetText(const Phrase& p);
  // What the player sees: the text in the language in use (strings.h).
  const std::string& Shown() const;
  float FontSize() const { return fontSize_; }
  void SetFontSize(float px) { fontSize_ = px; }
  bool Bold() const { return bold_; }
  void SetBold(bool on) { bold_ = on; }
  Align AlignX() const { return alignX_; }
  Align AlignY() const { return alignY_; }
  void SetAlignment(Align x, Align y) {
    alignX_ = x;
    alignY_ = y;
  }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool on) { wrap_ = on; }

  void Visit(FieldVisitor& v) override;

 private:
  std::string text_;
  std::string pattern_;  // the phrase text_ was filled from, while args_ are given
  std::vector<PhraseArg> args_;
  std::string filled_;  // text_ as the phrase filled it (a text written over it is plain)
  mutable std::string shown_, shownFrom_;
  mutable uint64_t shownGeneration_ = ~uint64_t{0};
  float fontSize_ = 40;
  bool bold_ = false;
  Align alignX_ = Align::Center;
  Align alignY_ = Align::Center;
  bool wrap_ = false;
};

// A button: its object's rectangle takes the pointer (with or without a picture). While held
// it shows darker and at 0.95 of its size; when not interactable (or under a canvas group that
// is not) it is greyed and presses do nothing. The label is the first Text on or under the
// button's object (depth first, inactive objects included).
// Scene fields: "interactable" (true).
class Button : public Component, public PointerClickHandler {
 public:
  static constexpr float kPressedScale = 0.95f;

  // Its own flag.
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Its own flag and every canvas group above it.
  bool IsInteractable() const;
  // Held by the pointer, which lies on it (set by the pointer router).
  bool IsPressed() const { return pressed_; }
  void SetPressed(bool on) { pressed_ = on; }

  Text* Label() const;

  // Listeners of a click.
  Event<> onClick;
  // A click: calls the listeners when the button is interactable, active and enabled.
  void Click();
  void OnPointerClick() override { Click(); }

  void Visit(FieldVisitor& v) override;

 protected:
  void OnDisable() override { pressed_ = false; }

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

// Registers the UI components ("Canvas", "RectTransform", "CanvasGroup", "ScrollRect", "Image",
// "Text", "Button", "KeyboardFocus") with the component registry.
void RegisterUiComponents();

}  // namespace engine
