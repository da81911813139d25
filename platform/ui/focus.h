#pragma once
// Keyboard focus: Tab and Shift+Tab move a ring between the elements a player could tap now,
// Enter or Space clicks the one in the ring as a tap would.
//
// Focus order: the clickable elements (a Button that is interactable, or another
// PointerClickHandler) that the hit test at their centre gets, as ui_query.h's "reachable"
// says: so only what lies on the topmost screen or dialog. They come in reading order of their
// centres in the window (top to bottom, then left to right); the elements under a scroll view
// come together at the view's place, and one scrolled out of view is scrolled into it when it
// gets the focus.
//
// Routing: in the pointer router's frame step, before any component updates:
//   tab                     focus the next element (the first when none has it); with a shift
//                           key held the one before (the last when none has it)
//   return, keypad enter,   click the focused element; the key is taken (Input::TakeKey), so
//   space                   what else reads keys does not see it
// A press of the pointer ends the focus (the ring goes until the next Tab), and so does an
// element that can no longer be tapped. Without an active KeyboardFocus component (the scene's
// switch and the ring's look) Tab does nothing.
#include <vector>

#include "platform/base/math.h"
#include "platform/world/roster.h"

namespace engine {

class Input;
class Object;

// The ring's look. Scene fields: "ringColor", "ringWidth" and "ringGap" (reference pixels:
// the ring's thickness and its distance outside the element's rectangle).
class KeyboardFocus : public RosterComponent<KeyboardFocus> {
 public:
  Color RingColor() const { return ringColor_; }
  float RingWidth() const { return ringWidth_; }
  float RingGap() const { return ringGap_; }
  void Visit(FieldVisitor& v) override;

 private:
  Color ringColor_;
  float ringWidth_ = 0;
  float ringGap_ = 0;
};

// The elements a player could focus now, in focus order.
std::vector<Object*> FocusOrder();
// The focused element while it can be tapped; nothing otherwise.
Object* FocusedObject();
// Moves the focus one step (as Tab, or Shift+Tab with `backwards`); false when nothing can take
// it.
bool MoveFocus(bool backwards);
// Ends the focus (the ring goes).
void ClearFocus();

// The keys' part of the routing (see above); called by the pointer router.
void RouteUiKeys(Input& input);

}  // namespace engine
