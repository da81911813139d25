/*
 * Keeps one table from handler names to callables and lets a scene button run an entry from it. On
 * creation the component subscribes to the button on its own object. A click then looks up the
 * name, plays the sound and calls the handler on the target or, without one, on this object.
 */
#include "ui/panels/Zorvan_ClickAction.h"

#include <map>

#include "core/board/BoardSound.h"
#include "platform/base/log.h"
#include "platform/engine/fields.h"
#include "platform/ui/widgets.h"

namespace {

std::map<std::string, Zorvan_ClickAction::Handler, std::less<>>& Handlers() {
  static std::map<std::string, Zorvan_ClickAction::Handler, std::less<>> handlers;
  return handlers;
}

}  // namespace

void Zorvan_ClickAction::Add(std::string name, Handler h) {
  // Adding a name a second time replaces the earlier handler.
  Handlers()[std::move(name)] = std::move(h);
}

bool Zorvan_ClickAction::HasHandler(std::string_view name) {
  return Handlers().find(name) != Handlers().end();
}

void Zorvan_ClickAction::PlayClick(const std::shared_ptr<const engine::AudioClip>& clip) {
  board::PlayClipIfCan(clip, 0.5f);
}

void Zorvan_ClickAction::Visit(engine::FieldVisitor& v) {
  v("target", target);
  v("handler", handler);
  v("argument", argument);
  v("objectArgument", objectArgument);
  v("clickSound", clickSound);
}

void Zorvan_ClickAction::OnCreate() {
  // An unknown name is logged but the subscription still goes ahead; Run looks the name up again
  // on each click.
  if (!HasHandler(handler))
    engine::LogError("button '" + GetObject()->Name() + "': no click handler named '" + handler +
                     "'");
  auto* button = GetComponent<engine::Button>();
  if (button == nullptr) {
    engine::LogError("'" + GetObject()->Name() + "' has a click action but no Button");
    return;
  }
  // The closure holds a reference that it tests before use, not a bare this pointer.
  engine::Ref<Zorvan_ClickAction> self = this;
  button->onClick.Add([self] {
    if (self) self->Run();
  });
}

void Zorvan_ClickAction::Run() {
  auto it = Handlers().find(handler);
  if (it == Handlers().end()) return;
  PlayClick(clickSound);
  engine::Object* on = target ? target.get() : GetObject();
  if (!it->second(*on, {argument, objectArgument.get()}))
    engine::LogError("button '" + GetObject()->Name() + "': '" + on->Name() +
                     "' has no component for " + handler);
}
