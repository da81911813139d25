#pragma once
// The base of everything attached to an object. The engine calls the hooks, inside a guard that
// writes any escaping error to the log and goes on:
//   OnCreate   once, when the object is first active in the hierarchy
//   OnEnable   whenever the component becomes active and enabled
//   OnStart    once, before its first OnUpdate (in the frame after it was enabled, at the latest)
//   OnUpdate / OnLateUpdate   each frame while active and enabled
//   OnDisable  whenever it stops being active and enabled (also before destruction)
//   OnDestroy  once, when it or its object is destroyed (only if OnCreate ran)
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class FieldVisitor;

class Component : public Entity {
 public:
  Component() = default;
  ~Component() override = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Handle handle() const { return handle_; }
  Object* GetObject() const { return object_; }
  bool IsDestroyed() const { return destroyed_; }
  // The registered type name ("Zorvan_Holder"), or the C++ name when not registered.
  std::string_view TypeName() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enabledHookRan_; }

  // The fields a scene description may set, by name.
  virtual void Visit(FieldVisitor& /*v*/) {}

  template <class T>
  T* GetComponent() const {
    return object_->GetComponent<T>();
  }

  // Routines owned by this component.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Timed calls by name: run fn after the given seconds of game time (never in this frame).
  // Cancelled with the component.
  void Invoke(std::string name, float seconds, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend struct HookCaller;
  friend class Object;
  Handle handle_;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enabledHookRan_ = false;
  bool destroyed_ = false;
};

template <class T>
T* Object::GetComponent() const {
  for (const auto& c : components_) {
    if (c->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Object* child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !ActiveInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Object* child : children_) {
    for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o != nullptr; o = o->Parent()) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace engine
