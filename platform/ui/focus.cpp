/*
 * Works out which elements the keyboard can reach, remembers one as focused, clicks it on a key
 * and draws a ring round it. RouteUiKeys turns a key press into MoveFocus or a click; MoveFocus
 * picks from the sorted list of Candidates, which lays out the interface and tests its nodes with
 * Focusable, and Focus stores the choice. What was stored may since have been covered or disabled,
 * so FocusedObject and AppendFocusRing test it again with Tappable. The node and candidate lists
 * are per-thread storage that the next query overwrites.
 */
#include "platform/ui/focus.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/engine/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"
#include "platform/world/draw_list.h"

namespace engine {
namespace {

thread_local std::vector<UiNode> nodes;
thread_local Ref<Object> focused;

struct Candidate {
  Object* object = nullptr;
  Vec2 anchor;  // its place in the order: its centre, or its scroll view's
  Vec2 centre;
  ScrollRect* scroll = nullptr;
  bool wholeInView = true;  // not cut by its scroll view's edges
};
thread_local std::vector<Candidate> candidates;

Vec2Int WindowSize() {
  return Engine::Exists() ? Engine::Get().GetBackend().ScreenSize() : Vec2Int{1080, 1920};
}

// Half-open: in a window 1080 wide, x = 1079.5 is inside and x = 1080 is not, so two boxes that
// touch never both hold a point on their shared edge.
bool Within(Vec2 p, Vec2 min, Vec2 max) {
  return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
}

// The nearest node from `index` up that takes clicks, or -1.
int32_t HandlerIndex(const std::vector<UiNode>& laid, int32_t index) {
  for (int32_t at = index; at >= 0; at = laid[static_cast<size_t>(at)].parent) {
    if (laid[static_cast<size_t>(at)].handler) return at;
  }
  return -1;
}

bool IsUnder(const std::vector<UiNode>& laid, int32_t index, int32_t ancestor) {
  for (int32_t at = index; at >= 0; at = laid[static_cast<size_t>(at)].parent) {
    if (at == ancestor) return true;
  }
  return false;
}

// Every button on the object refuses presses (a click handler of another kind never does).
bool Refuses(const Object& o) {
  // One enabled button that is interactable is enough to accept, even beside others that are not.
  // An object without any enabled button does not refuse either.
  bool refusing = false;
  for (const auto& c : o.Components()) {
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    const auto* b = dynamic_cast<const Button*>(c.get());
    if (b == nullptr) {
      if (dynamic_cast<const PointerClickHandler*>(c.get()) != nullptr) return false;
      continue;
    }
    if (b->IsInteractable()) return false;
    refusing = true;
  }
  return refusing;
}

// Whether the node could take the focus: a tap at its centre would click it, or it lies only
// scrolled out of a scroll view that a tap reaches.
// `views`: the scroll views asked about so far (by node index), and whether a tap reaches them.
using ViewsReached = std::vector<std::pair<int32_t, bool>>;
bool Focusable(const std::vector<UiNode>& laid, int32_t i, Vec2Int window, Candidate& out,
               ViewsReached& views) {
  const UiNode& n = laid[static_cast<size_t>(i)];
  if (!n.handler || Refuses(*n.object)) return false;
  const Vec2 c = WindowRect(n).Center();
  const Vec2 windowMax{static_cast<float>(window.x), static_cast<float>(window.y)};
  out = Candidate{n.object, c, c, nullptr};
  // The search starts at the parent, so a scroll view that itself takes clicks is not treated as
  // its own content.
  const int32_t s = n.parent >= 0 ? ScrollIndex(laid, n.parent) : -1;
  if (s >= 0) {
    out.scroll = laid[static_cast<size_t>(s)].scroll;
    out.anchor = WindowRect(laid[static_cast<size_t>(s)]).Center();
    Vec2 min, max;
    WindowBox(n, min, max);
    // The far edges use <= because a box ending exactly at the clip edge is not cut: with a clip
    // of 0 to 100, a box from 60 to 100 is whole and one from 60 to 101 is not.
    out.wholeInView =
        Within(min, n.clipMin, n.clipMax) && max.x <= n.clipMax.x && max.y <= n.clipMax.y;
  }
  // With its centre inside the clip, an element must win the ordinary hit test; whatever covers it
  // there, such as a dialog, rules it out.
  if (Within(c, n.clipMin, n.clipMax)) {
    return Within(c, {}, windowMax) && HandlerIndex(laid, HitIndex(laid, c)) == i;
  }
  if (s < 0 || !Within(out.anchor, {}, windowMax)) return false;
  // The same answer for every element of the view: asked once per view.
  for (const auto& [view, reached] : views) {
    if (view == s) return reached;
  }
  // The hit at the view's centre may be any piece of its content, so being under the view counts,
  // not being the view itself.
  const bool reached = IsUnder(laid, HitIndex(laid, out.anchor), s);
  views.emplace_back(s, reached);
  return reached;
}

// Reading order: rows top to bottom (centres within a pixel), then left to right.
bool Before(Vec2 a, Vec2 b) {
  if (std::abs(a.y - b.y) >= 1) return a.y < b.y;
  return a.x < b.x;
}

// The result refers to the shared list: the next call rebuilds it, so FocusOrder copies the
// objects out.
const std::vector<Candidate>& Candidates() {
  const Vec2Int window = WindowSize();
  // Culling is off because elements scrolled out of their view must still become nodes, or Tab
  // could not reach them.
  LayoutUi(window, nodes, false);
  candidates.clear();
  ViewsReached views;
  for (size_t i = 0; i < nodes.size(); ++i) {
    Candidate c;
    if (Focusable(nodes, static_cast<int32_t>(i), window, c, views)) candidates.push_back(c);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) {
                     // Only two elements of the same view compare by their own centres. A button
                     // centred at y = 300 therefore comes before all content of a view centred at
                     // y = 500, even content lying at y = 200.
                     if (a.scroll != b.scroll || a.scroll == nullptr)
                       return Before(a.anchor, b.anchor);
                     return Before(a.centre, b.centre);
                   });
  return candidates;
}

// MoveFocus and FocusOrder do not ask this; the key routing does it for them.
bool Enabled() {
  return !Roster<KeyboardFocus>::Members().empty();
}

// A tap at the focused element's centre would click it now.
bool Tappable(const std::vector<UiNode>& laid, const Object& o, Vec2Int window, UiRect& rect) {
  // Stricter than Focusable: an element scrolled out of view fails here until it has been scrolled
  // in. `rect` is filled as soon as the object is found, even when the answer is false.
  for (size_t i = 0; i < laid.size(); ++i) {
    if (laid[i].object != &o) continue;
    rect = WindowRect(laid[i]);
    const Vec2 c = rect.Center();
    const Vec2 windowMax{static_cast<float>(window.x), static_cast<float>(window.y)};
    return laid[i].handler && !Refuses(o) && Within(c, laid[i].clipMin, laid[i].clipMax) &&
           Within(c, {}, windowMax) &&
           HandlerIndex(laid, HitIndex(laid, c)) == static_cast<int32_t>(i);
  }
  return false;
}

void Focus(const Candidate& c) {
  focused = c.object->GetRef();
  // Without this, an element whose centre is clipped would take the focus but fail Tappable, so it
  // would get neither ring nor click. One wholly in view leaves the scroll position alone.
  if (c.scroll != nullptr && !c.wholeInView) c.scroll->ScrollIntoView(*c.object);
}

}  // namespace

void KeyboardFocus::Visit(FieldVisitor& v) {
  v("ringColor", ringColor_);
  v("ringWidth", ringWidth_);
  v("ringGap", ringGap_);
}

std::vector<Object*> FocusOrder() {
  std::vector<Object*> order;
  for (const Candidate& c : Candidates()) order.push_back(c.object);
  return order;
}

// A focus that cannot be tapped is only hidden here, not cleared, so it shows again if the element
// becomes tappable.
Object* FocusedObject() {
  Object* o = focused.get();
  if (o == nullptr) return nullptr;
  if (!Enabled()) return nullptr;
  const Vec2Int window = WindowSize();
  LayoutUi(window, nodes, false);
  UiRect rect;
  return Tappable(nodes, *o, window, rect) ? o : nullptr;
}

bool MoveFocus(bool backwards) {
  const std::vector<Candidate>& order = Candidates();
  if (order.empty()) {
    ClearFocus();
    return false;
  }
  const auto at = std::find_if(order.begin(), order.end(),
                               [](const Candidate& c) { return c.object == focused.get(); });
  const auto n = static_cast<ptrdiff_t>(order.size());
  ptrdiff_t next = 0;
  if (at == order.end()) {
    next = backwards ? n - 1 : 0;
  } else {
    // Going back adds n - 1 instead of subtracting 1, which keeps the remainder from going
    // negative: with four elements, back from index 0 gives (0 + 3) % 4 = 3.
    next = ((at - order.begin()) + (backwards ? n - 1 : 1)) % n;
  }
  Focus(order[static_cast<size_t>(next)]);
  return true;
}

void ClearFocus() {
  focused = Ref<Object>();
}

void RouteUiKeys(Input& input) {
  // Comes before the Enabled test, so a pointer press ends the focus even while no KeyboardFocus
  // is active.
  if (input.PointerWentDown()) ClearFocus();
  if (!Enabled()) return;
  if (input.KeyWentDown("tab")) {
    // Taken before the move, so Tab is used up even when nothing can take the focus.
    input.TakeKey("tab");
    MoveFocus(input.ShiftHeld());
  }
  static const char* const clicks[] = {"return", "keypad enter", "space"};
  for (const char* key : clicks) {
    if (!input.KeyWentDown(key)) continue;
    Object* o = FocusedObject();
    // The key is not taken here, so it stays available to other readers when there is nothing to
    // click.
    if (o == nullptr) {
      ClearFocus();
      return;
    }
    input.TakeKey(key);
    ClickObject(*o);
    // At most one click a frame, even if Return and Space go down together.
    return;
  }
}

void AppendFocusRing(DrawList& out, Vec2Int windowSize, const std::vector<UiNode>& laid) {
  Object* o = focused.get();
  if (o == nullptr || !Enabled()) return;
  UiRect r;
  if (!Tappable(laid, *o, windowSize, r)) return;
  // front() needs a non-empty roster, which the Enabled test above ensures.
  const KeyboardFocus* look = Roster<KeyboardFocus>::Members().front();
  // The ring's sizes scale as the element's canvas does.
  float perUnit = 1;
  for (const UiNode& n : nodes) {
    if (n.object == o)
      perUnit = std::sqrt(n.toWindow.c * n.toWindow.c + n.toWindow.d * n.toWindow.d);
  }
  const float w = look->RingWidth() * perUnit;
  const float gap = look->RingGap() * perUnit;
  // Written this way round so that a NaN width also draws nothing.
  if (!(w > 0)) return;
  const float x0 = r.x - gap - w, y0 = r.y - gap - w;
  const float outerW = r.w + 2 * (gap + w), outerH = r.h + 2 * (gap + w);
  // Top and bottom span the full width and the sides fit between them, so no corner is covered
  // twice, which a translucent colour would show. For an element at (100, 200) of 50 by 20 with
  // gap 2 and width 3, the outer box is (95, 195) of 60 by 30 and the left side is (95, 198) of 3
  // by 24.
  const UiRect sides[] = {{x0, y0, outerW, w},
                          {x0, y0 + outerH - w, outerW, w},
                          {x0, y0 + w, w, outerH - 2 * w},
                          {x0 + outerW - w, y0 + w, w, outerH - 2 * w}};
  for (const UiRect& s : sides) {
    UiDraw d;
    d.kind = UiDraw::Kind::Rect;
    d.x = s.x;
    d.y = s.y;
    d.w = s.w;
    d.h = s.h;
    d.color = look->RingColor();
    out.ui.push_back(d);
  }
}

}  // namespace engine
