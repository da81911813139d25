/*
 * Keeps the sound flag in the stored preferences, written before the event so that listeners read
 * the new state.
 */
#include "core/audio/Zorvan_AudioManager.h"

#include "core/prefs/PrefKeys.h"

bool Zorvan_AudioManager::IsSoundEnable() {
  return PrefKeys::ReadFlag(PrefKeys::IS_SOUND_ENABLE);
}

void Zorvan_AudioManager::IsSoundEnable(bool b) {
  if (b == IsSoundEnable()) return;
  PrefKeys::WriteFlag(PrefKeys::IS_SOUND_ENABLE, b);
  SoundStateChanged.Raise(b);
}
