#include "platform/ui/pointer.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/ui/focus.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace engine {
namespace {

thread_local std::vector<UiNode> nodes;

// The current press: the object it began on (nothing between presses or when it began on no
// handler), and the scroll view it may drag.
struct Press {
  Ref<Object> object;
  Ref<ScrollRect> scroll;
  Vec2 start;         // window pixels
  Vec2 startOffset;   // the scroll view's offset at the press
  float perUnit = 1;  // window pixels per reference pixel of the scroll view
  bool dragging = false;
};
thread_local Press press;
// The clicks the routing delivered, and the object of the last.
thread_local uint64_t routedClicks = 0;
thread_local Ref<Object> lastRoutedClick;

UiHit HitOf(const std::vector<UiNode>& laid, int32_t index) {
  UiHit hit;
  if (index < 0) return hit;
  hit.target = laid[static_cast<size_t>(index)].object;
  for (int32_t at = index; at >= 0; at = laid[static_cast<size_t>(at)].parent) {
    if (laid[static_cast<size_t>(at)].handler) {
      hit.handler = laid[static_cast<size_t>(at)].object;
      break;
    }
  }
  return hit;
}

void ShowPressed(Object* o, bool on) {
  if (o == nullptr) return;
  for (const auto& c : o->Components()) {
    if (auto* b = dynamic_cast<Button*>(c.get())) b->SetPressed(on && b->IsInteractable());
  }
}

Vec2Int ScreenSize() {
  return Engine::Exists() ? Engine::Get().GetBackend().ScreenSize() : Vec2Int{1080, 1920};
}

Vec2 ToWindow(Vec2 screen, Vec2Int size) {
  return {screen.x, static_cast<float>(size.y) - screen.y};
}

float PerUnit(const UiNode& n) {
  return std::sqrt(n.toWindow.c * n.toWindow.c + n.toWindow.d * n.toWindow.d);
}

// A held press that moved far enough along a scroll view's axes drags it (and clicks nothing).
void Drag(Vec2 window) {
  ScrollRect* sr = press.scroll.get();
  if (sr == nullptr) return;
  const Vec2 moved = (window - press.start) / press.perUnit;
  const Vec2 along{sr->Horizontal() ? moved.x : 0, sr->Vertical() ? moved.y : 0};
  if (!press.dragging && along.Length() <= ScrollRect::kDragThreshold) return;
  if (!press.dragging) {
    press.dragging = true;
    ShowPressed(press.object.get(), false);
    press.object = Ref<Object>();
  }
  sr->SetOffset(press.startOffset - along);
}

}  // namespace

UiHit UiRaycastWindow(Vec2 window, Vec2Int windowSize) {
  LayoutUi(windowSize, nodes);
  return HitOf(nodes, HitIndex(nodes, window));
}

UiHit UiRaycast(Vec2 screen) {
  const Vec2Int size = ScreenSize();
  return UiRaycastWindow(ToWindow(screen, size), size);
}

bool ClickObject(Object& o) {
  bool took = false;
  // By index: a handler may add components to the object.
  for (size_t i = 0; i < o.Components().size(); ++i) {
    Component* c = o.Components()[i].get();
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    auto* h = dynamic_cast<PointerClickHandler*>(c);
    if (h == nullptr) continue;
    if (auto* b = dynamic_cast<Button*>(c); b != nullptr && !b->IsInteractable()) continue;
    took = true;
    Guard("click on '" + o.Name() + "'", [h] { h->OnPointerClick(); });
  }
  return took;
}

uint64_t RoutedClickCount() {
  return routedClicks;
}

bool LastRoutedClickWas(const Ref<Object>& o) {
  return routedClicks > 0 && lastRoutedClick == o;
}

void RouteUiPointer(Input& input) {
  RouteUiKeys(input);
  const auto& events = input.PointerEvents();
  const bool held = press.object || press.scroll;
  if (events.empty() && !held && input.WheelDelta() == 0) return;
  if (Roster<Canvas>::Members().empty() && !held) {
    input.SetPointerOverUi(false);
    return;
  }
  const Vec2Int size = ScreenSize();
  bool tookPress = false;
  bool laidOut = false;
  auto hitAt = [&](Vec2 window) {
    if (!laidOut) LayoutUi(size, nodes);
    laidOut = true;
    return HitIndex(nodes, window);
  };
  for (const PointerEvent& e : events) {
    const Vec2 at = ToWindow(e.position, size);
    if (e.kind == InputEventKind::PointerDown) {
      ShowPressed(press.object.get(), false);
      press = Press{};
      const int32_t index = hitAt(at);
      const UiHit hit = HitOf(nodes, index);
      tookPress = tookPress || hit.target != nullptr;
      if (hit.handler != nullptr) press.object = hit.handler->GetRef();
      if (const int32_t s = ScrollIndex(nodes, index); s >= 0) {
        press.scroll = nodes[static_cast<size_t>(s)].scroll;
        press.start = at;
        press.startOffset = press.scroll->Offset();
        press.perUnit = PerUnit(nodes[static_cast<size_t>(s)]);
      }
    } else if (e.kind == InputEventKind::PointerMove) {
      if (press.scroll) {
        Drag(at);
        laidOut = false;
      }
    } else {
      if (press.scroll) Drag(at);
      Object* was = press.object.get();
      press = Press{};
      laidOut = false;
      if (was == nullptr) continue;
      ShowPressed(was, false);
      if (HitOf(nodes, hitAt(at)).handler == was) {
        const Ref<Object> clicked = was->GetRef();
        if (ClickObject(*was)) {
          ++routedClicks;
          lastRoutedClick = clicked;
        }
        laidOut = false;  // the click may have changed what is shown
      }
    }
  }
  const Vec2 pointer = ToWindow(input.PointerPosition(), size);
  const int32_t over = hitAt(pointer);
  if (input.WheelDelta() != 0) {
    if (const int32_t s = ScrollIndex(nodes, over); s >= 0) {
      ScrollRect* sr = nodes[static_cast<size_t>(s)].scroll;
      const float by = -input.WheelDelta() * ScrollRect::kWheelStep;
      sr->ScrollBy({sr->Vertical() ? 0 : by, sr->Vertical() ? by : 0});
    }
  }
  // While held, the pressed look follows whether the pointer lies on the pressed object.
  if (Object* o = press.object.get()) ShowPressed(o, HitOf(nodes, over).handler == o);
  input.SetPointerOverUi(tookPress || over >= 0);
}

}  // namespace engine
