/*
 * Forwards a component's requests to the engine and its scheduler. Routines and timed calls are
 * filed under the component's handle, which lets the engine stop them together.
 */
#include "platform/engine/component.h"

#include <typeinfo>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine {

std::string_view Component::TypeName() const {
  return ComponentRegistry::Get().NameOf(*this);
}

void Component::SetEnabled(bool enabled) {
  // An unchanged value returns early, and a destroyed component can no longer be switched on.
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  if (object_ != nullptr) Engine::Get().OnEnabledChanged(this);
}

RoutineId Component::StartRoutine(Routine routine) {
  // The id returned on refusal is a default one, and the routine is dropped without running.
  if (destroyed_ || object_ == nullptr || !object_->ActiveInHierarchy()) {
    LogError(std::string("cannot start a routine on ") + std::string(TypeName()) +
             ": its object is inactive or destroyed");
    return {};
  }
  return Engine::Get().Scheduler().Start(handle_, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  Engine::Get().Scheduler().Stop(id);
}

void Component::StopAllRoutines() {
  Engine::Get().Scheduler().StopAll(handle_);
}

void Component::Invoke(std::string name, float seconds, std::function<void()> fn) {
  // Unlike StartRoutine, this accepts a component whose object is inactive.
  if (destroyed_) return;
  Engine::Get().Scheduler().Invoke(handle_, std::move(name), seconds, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
  Engine::Get().Scheduler().CancelInvoke(handle_, name);
}

bool Component::IsInvoking(std::string_view name) const {
  return Engine::Get().Scheduler().IsInvoking(handle_, name);
}

}  // namespace engine
