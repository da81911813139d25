#include "platform/ui/pointer.h"

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace engine {
namespace {

thread_local std::vector<UiNode> nodes;

// The object the current press began on; nothing between presses or when it began on no
// handler.
thread_local Ref<Object> pressedObject;

bool Inside(const UiNode& n, Vec2 window) {
  const Affine2& m = n.toWindow;
  const float det = m.a * m.d - m.b * m.c;
  if (det == 0) return false;
  const float x = window.x - m.tx, y = window.y - m.ty;
  const Vec2 local{(m.d * x - m.c * y) / det, (m.a * y - m.b * x) / det};
  return local.x >= n.min.x && local.x < n.max.x && local.y >= n.min.y && local.y < n.max.y;
}

UiHit Raycast(const std::vector<UiNode>& laid, Vec2 window) {
  for (size_t i = laid.size(); i-- > 0;) {
    const UiNode& n = laid[i];
    if (!n.raycast || !n.blocks || !Inside(n, window)) continue;
    UiHit hit;
    hit.target = n.object;
    for (int32_t at = static_cast<int32_t>(i); at >= 0; at = laid[static_cast<size_t>(at)].parent) {
      if (laid[static_cast<size_t>(at)].handler) {
        hit.handler = laid[static_cast<size_t>(at)].object;
        break;
      }
    }
    return hit;
  }
  return {};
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

}  // namespace

UiHit UiRaycastWindow(Vec2 window, Vec2Int windowSize) {
  LayoutUi(windowSize, nodes);
  return Raycast(nodes, window);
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

void RouteUiPointer(Input& input) {
  const auto& events = input.PointerEvents();
  Object* pressed = pressedObject.get();
  if (events.empty() && pressed == nullptr) return;
  if (Roster<Canvas>::Members().empty() && pressed == nullptr) {
    input.SetPointerOverUi(false);
    return;
  }
  const Vec2Int size = ScreenSize();
  bool tookPress = false;
  bool laidOut = false;
  auto hitAt = [&](Vec2 screen) {
    if (!laidOut) LayoutUi(size, nodes);
    laidOut = true;
    return Raycast(nodes, ToWindow(screen, size));
  };
  for (const PointerEvent& e : events) {
    if (e.kind == InputEventKind::PointerDown) {
      ShowPressed(pressedObject.get(), false);
      const UiHit hit = hitAt(e.position);
      tookPress = tookPress || hit.target != nullptr;
      pressedObject = hit.handler != nullptr ? hit.handler->GetRef() : Ref<Object>();
    } else if (e.kind == InputEventKind::PointerUp) {
      Object* was = pressedObject.get();
      pressedObject = Ref<Object>();
      if (was == nullptr) continue;
      ShowPressed(was, false);
      if (hitAt(e.position).handler == was) {
        ClickObject(*was);
        laidOut = false;  // the click may have changed what is shown
      }
    }
  }
  // While held, the pressed look follows whether the pointer lies on the pressed object.
  const UiHit over = hitAt(input.PointerPosition());
  if (Object* held = pressedObject.get()) ShowPressed(held, over.handler == held);
  input.SetPointerOverUi(tookPress || over.target != nullptr);
}

}  // namespace engine
