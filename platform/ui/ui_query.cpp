/*
 * Looks up elements by label or name in a layout made for the current window, and clicks them
 * under a player's conditions. A lookup yields an object; ClickReachable then checks that its
 * buttons do not refuse presses and that the hit test at its centre leads to it, and either clicks
 * at once or queues a tap in the engine's input. Layout and hit test use window pixels with the
 * origin top left, while queued taps use screen pixels with the origin bottom left, so y is
 * flipped in between.
 */
#include "platform/ui/ui_query.h"

#include "platform/engine/engine.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace engine {
namespace {

Vec2Int WindowSize() {
  // Without an engine this is the same size that ReferenceToScreen takes as its fallback reference
  // resolution.
  return Engine::Exists() ? Engine::Get().GetBackend().ScreenSize() : Vec2Int{1080, 1920};
}

// Laid-out nodes for a query (kept apart from drawing's and routing's).
const std::vector<UiNode>& Laid() {
  // Shared by all calls on the thread, so the returned reference shows the new layout after the
  // next call of Laid; copy what has to outlast it.
  static thread_local std::vector<UiNode> nodes;
  LayoutUi(WindowSize(), nodes);
  return nodes;
}

bool HasClickHandler(const Object& o) {
  for (const auto& c : o.Components()) {
    if (!c->IsDestroyed() && c->IsActiveAndEnabled() &&
        dynamic_cast<const PointerClickHandler*>(c.get()) != nullptr) {
      return true;
    }
  }
  return false;
}

// The first button on the object that refuses presses, if any refuses and none accepts.
const Button* RefusingButton(const Object& o) {
  const Button* refusing = nullptr;
  for (const auto& c : o.Components()) {
    const auto* b = dynamic_cast<const Button*>(c.get());
    if (b == nullptr || b->IsDestroyed() || !b->IsActiveAndEnabled()) continue;
    // One accepting button is enough for a click to have an effect, so refusals by others on the
    // object no longer matter.
    if (b->IsInteractable()) return nullptr;
    refusing = b;
  }
  return refusing;
}

std::string Quoted(std::string_view s) {
  return "'" + std::string(s) + "'";
}

// The centre of the object in window pixels when a player could tap it there, else why not.
bool ReachableAt(const Object& o, std::string& error, Vec2& centre) {
  const Vec2Int window = WindowSize();
  // A list of its own, so one from Laid that a caller still holds is left as it is.
  static thread_local std::vector<UiNode> all;
  LayoutUi(window, all, false);
  const UiNode* node = nullptr;
  for (const UiNode& n : all) {
    if (n.object == &o) node = &n;
  }
  if (node == nullptr) {
    error = Quoted(o.Name()) + " is not shown on any canvas";
    return false;
  }
  const Vec2 c = WindowRect(*node).Center();
  // The bounds are half open: a centre on clipMin is inside, one on clipMax is outside. This comes
  // before the window test, so an element that fails both is reported as scrolled away.
  if (c.x < node->clipMin.x || c.y < node->clipMin.y || c.x >= node->clipMax.x ||
      c.y >= node->clipMax.y) {
    error = Quoted(o.Name()) + " is scrolled out of view";
    return false;
  }
  if (c.x < 0 || c.y < 0 || c.x >= static_cast<float>(window.x) ||
      c.y >= static_cast<float>(window.y)) {
    error = Quoted(o.Name()) + " lies outside the window";
    return false;
  }
  const UiHit hit = UiRaycastWindow(c, window);
  // The handler is compared, not the target: a hit on a child, such as a label that takes the
  // pointer, still counts when the press goes to this object.
  if (hit.handler == &o) {
    centre = c;
    return true;
  }
  if (hit.target == nullptr) {
    error = Quoted(o.Name()) + " does not take the pointer";
  } else {
    error = Quoted(o.Name()) + " is covered by " + Quoted(hit.target->Name());
  }
  return false;
}

// Clicks the object at once, or (`tap`) queues a player's tap at its centre for the next frame.
bool ClickReachable(Object& o, std::string_view what, std::string& error, bool tap) {
  // Comes first, so a greyed button is reported as such even when it is also covered or out of
  // view.
  if (RefusingButton(o) != nullptr) {
    error = std::string(what) + " is not interactable";
    return false;
  }
  Vec2 centre;
  if (!ReachableAt(o, error, centre)) return false;
  if (tap) {
    // A direct click learns from ClickObject whether anything took it. A queued tap has no result
    // yet, so the handler is looked for beforehand.
    if (!HasClickHandler(o)) {
      error = std::string(what) + " takes no click";
      return false;
    }
    const Vec2Int window = WindowSize();
    // Flips y for the input's origin: in a window 1920 high, a centre at y 300 is queued at y
    // 1620.
    Engine::Get().GetInput().QueueTap({centre.x, static_cast<float>(window.y) - centre.y});
    return true;
  }
  if (!ClickObject(o)) {
    error = std::string(what) + " took no click";
    return false;
  }
  return true;
}

// The object clicked or aimed at, or nothing with the reason.
Object* PressLabelled(std::string_view text, std::string& error, bool tap) {
  if (Button* b = UiQuery::FindButtonByLabel(text)) {
    Object* o = b->GetObject();
    return ClickReachable(*o, "the button labelled " + Quoted(text), error, tap) ? o : nullptr;
  }
  // The search above passes over buttons that refuse presses. This second pass only finds the
  // reason: an active button with that label exists but is not interactable, or there is none.
  for (const UiNode& n : Laid()) {
    for (const auto& c : n.object->Components()) {
      const auto* b = dynamic_cast<const Button*>(c.get());
      if (b != nullptr && b->IsActiveAndEnabled() && b->Label() != nullptr &&
          (b->Label()->GetText() == text || b->Label()->Shown() == text)) {
        error = "the button labelled " + Quoted(text) + " is not interactable";
        return nullptr;
      }
    }
  }
  error = "no active button labelled " + Quoted(text);
  return nullptr;
}

Object* ClickByName(std::string_view name, std::string& error, bool tap) {
  Object* target = nullptr;
  bool anyActive = false;
  // The first node with the name and a live click handler wins. Nodes with the name but no handler
  // are passed over and only set anyActive, which selects the message below.
  for (const UiNode& n : Laid()) {
    if (n.object->Name() != name) continue;
    anyActive = true;
    if (HasClickHandler(*n.object)) {
      target = n.object;
      break;
    }
  }
  if (target == nullptr) {
    // The engine is asked only when no laid-out node has the name, to tell an object that exists
    // but is not shown from a name nobody has.
    const bool anyByName = anyActive || Engine::Get().FindObject(name) != nullptr;
    if (!anyByName) {
      error = "no object named " + Quoted(name);
    } else if (!anyActive) {
      error = Quoted(name) + " is not active on any canvas";
    } else {
      error = Quoted(name) + " has no button or clickable";
    }
    return nullptr;
  }
  return ClickReachable(*target, Quoted(name), error, tap) ? target : nullptr;
}

}  // namespace

bool UiQuery::Reachable(const Object& o, std::string& error) {
  Vec2 centre;
  return ReachableAt(o, error, centre);
}

Button* UiQuery::FindButtonByLabel(std::string_view text) {
  Button* found = nullptr;
  for (const UiNode& n : Laid()) {
    for (const auto& c : n.object->Components()) {
      auto* b = dynamic_cast<Button*>(c.get());
      if (b == nullptr || b->IsDestroyed() || !b->IsActiveAndEnabled() || !b->IsInteractable()) {
        continue;
      }
      const Text* label = b->Label();
      // Either form matches, so a script that says "Undo" still finds the button while another
      // language is shown.
      if (label != nullptr && (label->GetText() == text || label->Shown() == text))
        found = b;  // later is on top
    }
  }
  return found;
}

bool UiQuery::PressButton(std::string_view text, std::string& error) {
  return PressLabelled(text, error, false) != nullptr;
}

bool UiQuery::ClickNamed(std::string_view name, std::string& error) {
  return ClickByName(name, error, false) != nullptr;
}

Object* UiQuery::TapButton(std::string_view text, std::string& error) {
  return PressLabelled(text, error, true);
}

Object* UiQuery::TapNamed(std::string_view name, std::string& error) {
  return ClickByName(name, error, true);
}

bool UiQuery::TapObject(Object& o, std::string& error) {
  return ClickReachable(o, Quoted(o.Name()), error, true);
}

Vec2 UiQuery::ReferenceToScreen(Vec2 reference) {
  for (const Canvas* c : Roster<Canvas>::Members()) {
    // Only a root overlay canvas serves; the first one in the roster decides.
    if (c->IsRoot() && c->RenderMode() == CanvasRenderMode::Overlay) {
      return c->ReferenceToScreen(reference);
    }
  }
  const Vec2Int window = WindowSize();
  const float s = CanvasScale({1080, 1920}, CanvasMatch::Fit, window);
  // With a scale of 0.5 in a window 960 high, the reference point (100, 200) becomes (50, 860).
  return {reference.x * s, static_cast<float>(window.y) - reference.y * s};
}

void UiQuery::Tap(Vec2 reference) {
  // Nothing is checked about what lies at the point, and without an engine the call does nothing.
  if (Engine::Exists()) Engine::Get().GetInput().QueueTap(ReferenceToScreen(reference));
}

// The pointers refer to the live components and must not be kept beyond them.
std::vector<const Text*> UiQuery::ActiveTexts() {
  std::vector<const Text*> out;
  for (const UiNode& n : Laid()) {
    for (const auto& c : n.object->Components()) {
      const auto* t = dynamic_cast<const Text*>(c.get());
      if (t != nullptr && !t->IsDestroyed() && t->IsActiveAndEnabled() && !t->GetText().empty()) {
        out.push_back(t);
      }
    }
  }
  return out;
}

std::vector<std::string> UiQuery::ActiveTextStrings() {
  std::vector<std::string> out;
  // GetText gives the English text whatever language is shown; the copies outlive the components.
  for (const Text* t : ActiveTexts()) out.push_back(t->GetText());
  return out;
}

}  // namespace engine
