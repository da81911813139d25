#pragma once
// The user interface's canvas and layout.
//
// Coordinates. A canvas measures everything in reference pixels with the origin at the top left
// and y growing downwards (the reference resolution is 1080 x 1920 unless set). The window gets
// the canvas scaled by one factor (ScaleFactorFor):
//   "width"   window width / reference width
//   "height"  window height / reference height
//   "fit"     (the default) the smaller of the two, so the whole reference rectangle is always
//             inside the window; the other direction gets the extra room.
// The canvas's own rectangle is the window divided by that factor (Size()): at the reference
// aspect exactly the reference resolution, in a wider window wider, in a taller one taller.
//
// Layout. An object under a canvas with a RectTransform gets a rectangle inside its parent's
// (the canvas's rectangle for the canvas's children); an object without one fills its parent's
// rectangle. On top of that the object's own transform applies about its pivot: the local
// position's x and y add to the position (reference pixels, y down), the scale's x and y scale
// it and its children, the turn about z turns it (positive = clockwise on screen). So a
// panel's Show animation that scales or moves the object works on the user interface too.
//
// Order. Canvases are drawn camera-space ones first, then overlay ones, each group by sort
// order, lowest first, then creation order. Inside a canvas: depth first, a parent before its
// children, children in their order. Hit testing goes the opposite way (see pointer.h).
//
// Render mode. "overlay" (default) lays the canvas over the whole window; "camera" ties it to
// a camera (its "camera" field, else the main camera) and draws it only while that camera is
// active, below every overlay canvas. Both are drawn after the world's sprites.
//
// Scene fields (Canvas): "referenceResolution" ([1080, 1920]), "match" ("fit", "width",
// "height"), "renderMode" ("overlay", "camera"), "camera" (a reference), "sortOrder" (0).
// A Canvas under another canvas is laid out as a plain element of the outer one.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/math.h"
#include "platform/engine/handle.h"
#include "platform/world/animator.h"
#include "platform/world/draw_list.h"
#include "platform/world/roster.h"

namespace engine {

class Camera;
class Object;
struct DrawList;

enum class CanvasMatch : uint8_t { Fit, Width, Height };
enum class CanvasRenderMode : uint8_t { Overlay, Camera };

// Window pixels per reference pixel (the rule above); a reference size that is not above 0
// counts as 1080 x 1920.
float CanvasScale(Vec2 reference, CanvasMatch match, Vec2Int window);

class Canvas : public RosterComponent<Canvas> {
 public:
  Vec2 ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(Vec2 r) { reference_ = r; }
  CanvasMatch Match() const { return match_; }
  void SetMatch(CanvasMatch m) { match_ = m; }
  CanvasRenderMode RenderMode() const { return renderMode_; }
  void SetRenderMode(CanvasRenderMode m) { renderMode_ = m; }
  int32_t SortOrder() const { return sortOrder_; }
  void SetSortOrder(int32_t order) { sortOrder_ = order; }
  // Camera space: the camera set, else the main camera (nothing when there is none).
  Camera* WorldCamera() const;
  void SetWorldCamera(Camera* c);

  // Window pixels per reference pixel for a window of that size (the rule above).
  float ScaleFactorFor(Vec2Int window) const;
  // The canvas's rectangle in reference pixels for a window of that size.
  Vec2 SizeFor(Vec2Int window) const;
  // The same for the backend's screen size.
  float ScaleFactor() const;
  Vec2 Size() const;
  // A point of the canvas (reference pixels, origin top left) to the input's screen pixels
  // (origin bottom left), and back.
  Vec2 ReferenceToScreen(Vec2 reference) const;
  Vec2 ScreenToReference(Vec2 screen) const;
  // True when no canvas above this object's parent: this canvas is a root that gets drawn.
  bool IsRoot() const;

  void Visit(FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  Vec2 reference_{1080, 1920};
  CanvasMatch match_ = CanvasMatch::Fit;
  CanvasRenderMode renderMode_ = CanvasRenderMode::Overlay;
  int32_t sortOrder_ = 0;
  Ref<Camera> camera_;
};

// A rectangle relative to the parent's rectangle, as anchors and a pivot (fractions of a
// size, 0,0 = top left, 1,1 = bottom right), a position and a size (reference pixels):
//   width  = (anchorMax.x - anchorMin.x) * parent width + size.x     (height likewise)
//   pivot point = parent's top left + lerp(anchorMin, anchorMax, pivot) * parent size + position
// and the rectangle lies around its pivot point as the pivot says. Anchors together (the
// default, the centre) give a fixed size; anchors apart stretch, "size" then adds to the span
// (0 = exactly the span, -96 = 48 px in from each side).
//
// Scene fields: "anchorMin", "anchorMax", "pivot" (all [0.5, 0.5]), "position" ([0, 0]),
// "size" ([100, 100]).
class RectTransform : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { pivot_ = p; }
  Vec2 Position() const { return position_; }
  void SetPosition(Vec2 p) { position_ = p; }
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 s) { size_ = s; }
  // Fills the parent: anchors 0,0 and 1,1, size and position 0.
  void Stretch();

  void Visit(FieldVisitor& v) override;

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 position_;
  Vec2 size_{100, 100};
};

// Fades and gates a whole subtree: its alpha multiplies the opacity of everything under it
// (nested groups multiply); with "blocksInput" off nothing under it takes or blocks a press;
// with "interactable" off the buttons under it act as not interactable (greyed, refusing).
//
// Scene fields: "alpha" (1), "blocksInput" (true), "interactable" (true).
class CanvasGroup : public Component, public AlphaTarget {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool BlocksInput() const { return blocksInput_; }
  void SetBlocksInput(bool on) { blocksInput_ = on; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  float AnimatedAlpha() const override { return alpha_; }
  void SetAnimatedAlpha(float a) override { alpha_ = a; }

  void Visit(FieldVisitor& v) override;

 private:
  float alpha_ = 1;
  bool blocksInput_ = true;
  bool interactable_ = true;
};

// A viewport that scrolls its content: a long list (a grid of level tiles) moved by dragging
// or by the mouse wheel over it.
//
// The content is an object under the viewport anchored at the viewport's top left (anchors and
// pivot 0,0); scrolling sets its position to minus the offset, between 0 and how far the
// content is longer than the viewport (no scrolling when it fits). A press inside the viewport
// that moves more than 24 reference pixels becomes a drag: the button or tile it began on is
// not clicked, the content follows the pointer. One wheel notch scrolls 120 reference pixels.
//
// The viewport is a mask: what lies under it is drawn and hit only inside the viewport's
// rectangle; an element entirely outside it is left out together with its children (one that
// straddles the edge is drawn whole, so a bar drawn after the list covers the overflow).
// The viewport itself takes the pointer, so a press between tiles still scrolls.
//
// Scene fields: "content" (a reference to the content's RectTransform), "vertical" (true),
// "horizontal" (false).
class ScrollRect : public Component {
 public:
  static constexpr float kDragThreshold = 24;  // reference pixels
  static constexpr float kWheelStep = 120;     // reference pixels per notch

  RectTransform* Content() const { return content_.get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  bool Vertical() const { return vertical_; }
  bool Horizontal() const { return horizontal_; }
  void SetAxes(bool horizontal, bool vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
  }

  // How far the content is scrolled and how far it can be (reference pixels, from the last
  // layout).
  Vec2 Offset() const;
  Vec2 MaxOffset() const;
  // Scrolls to an offset, kept within 0 ... MaxOffset on the axes that scroll.
  void SetOffset(Vec2 offset);
  void ScrollBy(Vec2 delta) { SetOffset(Offset() + delta); }
  // 0 at the top (left), 1 at the end; 0 when the content fits.
  float VerticalPosition() const;
  void SetVerticalPosition(float t);
  // Scrolls as little as needed for the object (under the content) to be wholly in view.
  void ScrollIntoView(const Object& o);

  void Visit(FieldVisitor& v) override;
  // Used by the layout: the viewport's and the content's sizes in reference pixels.
  void SetMeasured(Vec2 viewport, Vec2 content);

 private:
  // Lays the canvases out now, which measures the view (false when it is not shown).
  bool Remeasure() const;

  Ref<RectTransform> content_;
  bool vertical_ = true;
  bool horizontal_ = false;
  bool measured_ = false;
  Vec2 viewport_;
  Vec2 maxOffset_;
};

// An element's place in the window: window pixels, origin top left; `rotation` in degrees,
// clockwise, about the rectangle's centre (as in UiDraw).
struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  float rotation = 0;
  Vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

// Where an object of an active canvas lies in a window of that size; false when the object is
// not active under a root canvas that is drawn.
bool UiLayoutRect(const Object& o, Vec2Int window, UiRect& out);

// Fills `out.ui` with the elements of every drawn canvas, back to front, in window pixels
// (storage reused from frame to frame; a steady frame allocates nothing). A backend calls it
// after BuildDrawList.
void BuildUiDrawList(DrawList& out, Vec2Int windowSize);

// How large a text comes out, in window pixels: `text` at `fontSize` pixels, broken into lines
// at `wrapWidth` pixels when above 0 (then at least as wide as its widest word). A drawing
// backend installs one (platform/sdl/text_measure.h); one per engine.
using TextMeasurer =
    std::function<Vec2(const std::string& text, int fontSize, bool bold, int wrapWidth)>;
void SetTextMeasurer(TextMeasurer measure);
bool HasTextMeasurer();
Vec2 MeasureText(const std::string& text, int fontSize, bool bold, int wrapWidth);

// The one rule by which a text fits its rectangle (w x h window pixels): a text that wraps
// breaks at the rectangle's width; a text still too wide or too tall is drawn at the largest
// whole size, from its own down to kMinTextScale of it, at which it fits (the least when none
// does, which FitsItsBox then tells). Its own size without a measurer. Results are kept per
// text and box.
constexpr float kMinTextScale = 0.6f;
int FitTextSize(const std::string& text, float fontSize, bool bold, bool wrap, float w, float h);
// Whether a drawn text lies within its rectangle at its drawn size (half a pixel spare).
bool FitsItsBox(const UiDraw& d);

// Something drawn over every canvas (the ad network's banners and full-screen ads): called at
// the end of BuildUiDrawList to append its items. One per engine; an empty function removes it.
using UiOverlay = std::function<void(DrawList& out, Vec2Int windowSize)>;
void SetUiOverlay(UiOverlay overlay);

}  // namespace engine
