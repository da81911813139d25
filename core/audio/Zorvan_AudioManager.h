#pragma once
// The sound switch: one stored flag that every board sound and sound button follows.
#include "platform/engine/event.h"
#include "tasks/Zorvan_Singleton.h"

class Zorvan_AudioManager : public Zorvan_Singleton<Zorvan_AudioManager> {
 public:
  // Raised with the new state when the switch changes.
  static inline thread_local engine::Event<bool> SoundStateChanged;

  // The stored switch, on by default.
  static bool IsSoundEnable();
  // Stores the switch and announces it; writing the current state does nothing.
  static void IsSoundEnable(bool b);
};
