/*
 * Forwards named preferences to Zorvan_PrefManager with fixed defaults for absent keys, while
 * deletion goes straight to the engine's store.
 */
#include "core/prefs/ConstantsZV.h"

#include <exception>

#include "core/prefs/Zorvan_PrefManager.h"
#include "platform/prefs/pref_store.h"

void ConstantsZV::SetPref(std::string_view KeyName, int Value) {
  Zorvan_PrefManager::SetInt(KeyName, Value);
}

int ConstantsZV::Getprefs(std::string_view KeyName) {
  return Zorvan_PrefManager::GetInt(KeyName, 0);
}

void ConstantsZV::SetPrefstring(std::string_view KeyName, std::string_view _val) {
  Zorvan_PrefManager::SetString(KeyName, _val);
}

std::string ConstantsZV::Getprefstring(std::string_view KeyName) {
  return Zorvan_PrefManager::GetString(KeyName, "");
}

bool ConstantsZV::SetBoolpref(std::string_view name, bool value) {
  // Here a refused write becomes a return value; SetPref and SetPrefstring have no such catch, so
  // an exception from their writes reaches the caller.
  try {
    Zorvan_PrefManager::SetBool(name, value);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ConstantsZV::GetBoolpref(std::string_view name) {
  return Zorvan_PrefManager::GetBool(name, false);
}

void ConstantsZV::DeletePref(std::string_view pref) {
  engine::Prefs().Delete(pref);
}
