#pragma once
// The pointer through the user interface.
//
// Hit test: the element under the point that is drawn last (the topmost) among the targets:
// a Graphic (Image, Text) marked "raycastTarget", or an object with a Button or another
// PointerClickHandler, active and enabled, under no CanvasGroup with "blocksInput" off. The
// press belongs to the nearest object from that target up to its canvas that has a click
// handler; a target with none above it (a panel's veil, a card) takes the press and does
// nothing with it, so what lies behind never gets it.
//
// Routing: every frame, right after the input is read and before any component updates, the
// frame's pointer events go through the canvases in order:
//   down  the hit object is pressed (its buttons show pressed while the pointer stays on it)
//   up    released over the same object: each click handler on it is called (a Button only
//         while interactable); released anywhere else nothing happens (a slide-off cancels)
// Input::PointerOverUi() then tells the world whether the UI took this frame's press or the
// pointer lies over a UI element, so a tap on a panel never reaches the board behind it.
#include <cstdint>

#include "platform/base/math.h"
#include "platform/engine/handle.h"

namespace engine {

class Input;
class Object;

// A component that is clicked by the pointer (a level tile, a sound button, a Button).
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick() = 0;
};

struct UiHit {
  Object* target = nullptr;   // the topmost element under the point
  Object* handler = nullptr;  // the object that gets the press (nothing: blocked, no handler)
  explicit operator bool() const { return target != nullptr; }
};

// At a point in the input's screen pixels (origin bottom left, the backend's screen size).
UiHit UiRaycast(Vec2 screen);
// At a point in window pixels (origin top left) of a window of that size.
UiHit UiRaycastWindow(Vec2 window, Vec2Int windowSize);

// Calls the click handlers on the object as a release over it does (those active and enabled;
// a Button only while interactable, its canvas groups included); false when none took it.
bool ClickObject(Object& o);

// How many clicks the routing has delivered on this thread (a release over the pressed object
// that a handler took), and whether the last went to `o`, which may be gone since: automation
// checks that a tap it queued clicked what it aimed at.
uint64_t RoutedClickCount();
bool LastRoutedClickWas(const Ref<Object>& o);

// The router the canvases install into the engine's input (see above).
void RouteUiPointer(Input& input);

}  // namespace engine
