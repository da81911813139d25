#pragma once
// Inside the user interface: the laid-out elements of the drawn canvases in draw order, shared
// by drawing, hit testing and queries. Not for use outside platform/ui.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/math.h"
#include "platform/engine/fields.h"
#include "platform/ui/canvas.h"

namespace engine {

// x' = a x + c y + tx, y' = b x + d y + ty (window pixels, y down).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  friend Affine2 operator*(const Affine2& m, const Affine2& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
  }
};

struct UiNode {
  Object* object = nullptr;
  Affine2 toWindow;  // from the element's own frame (origin at its pivot point) to the window
  Vec2 min, max;     // its rectangle in its own frame
  int32_t parent = -1;
  float alpha = 1;               // canvas groups' alphas multiplied
  float shade = 1;               // colour factor: below 1 under a pressed button
  bool grey = false;             // under a button that is not interactable
  bool blocks = true;            // under no canvas group that lets the pointer through
  bool raycast = false;          // the object has something that takes the pointer
  bool handler = false;          // the object has an active click handler
  ScrollRect* scroll = nullptr;  // the object's active scroll view
  // Where it may be drawn and hit (window pixels): inside every scroll view above it.
  Vec2 clipMin{-1e30f, -1e30f}, clipMax{1e30f, 1e30f};
};

// Lays out every drawn canvas for a window of that size (storage reused). With `cull`, an
// element entirely outside a scroll view's viewport is left out with its children.
void LayoutUi(Vec2Int window, std::vector<UiNode>& out, bool cull = true);
// The node's rectangle's bounding box in the window.
void WindowBox(const UiNode& n, Vec2& min, Vec2& max);
// The index of the topmost node that takes the pointer at a window point, or -1.
int32_t HitIndex(const std::vector<UiNode>& laid, Vec2 window);
// The nearest node from `index` up that has a scroll view, or -1.
int32_t ScrollIndex(const std::vector<UiNode>& laid, int32_t index);
// The node's rectangle in the window.
UiRect WindowRect(const UiNode& n);
// Appends the keyboard focus ring (focus.h) round the focused element to the frame's UI items,
// from the frame's laid-out elements.
void AppendFocusRing(DrawList& out, Vec2Int windowSize, const std::vector<UiNode>& laid);

}  // namespace engine
