#pragma once
// The base of components of which one copy lives for the whole run: the first copy created
// becomes T's Instance, survives scene changes and runs OnInit; any later copy removes its whole
// host object during its own creation, before any of that object's components is enabled.
//
//   class Zorvan_AudioManager : public Zorvan_Singleton<Zorvan_AudioManager> { ... };
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/handle.h"

template <class T>
class Zorvan_Singleton : public engine::Component {
 public:
  // The live copy, or nothing (before the first copy, or once it was destroyed).
  static T* Instance() { return _instance.get(); }

 protected:
  void OnCreate() final {
    T* current = _instance.get();
    if (current == nullptr) {
      _instance = static_cast<T*>(this);
      GetObject()->KeepAcrossScenes();
      OnInit();
    } else if (current != this) {
      engine::Engine::Get().DestroyNow(GetObject());
    }
  }

  // Runs once, on the copy that has just become Instance. An override calls this first.
  virtual void OnInit() {}

 private:
  // One slot per deriving type and thread (a thread runs one engine at a time); a destroyed copy,
  // or one of an engine that has ended, reads as nothing, so the slot is never cleared.
  static inline thread_local engine::Ref<T> _instance;
};
