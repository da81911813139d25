/*
 * Passes every preference call on to the store that engine::Prefs() gives, keeping no state here;
 * booleans take the integer path.
 */
#include "core/prefs/Zorvan_PrefManager.h"

#include "platform/prefs/pref_store.h"

void Zorvan_PrefManager::SetInt(std::string_view key, int val) {
  engine::Prefs().SetInt(key, val);
}

int Zorvan_PrefManager::GetInt(std::string_view key, int defVal) {
  return engine::Prefs().GetInt(key, defVal);
}

void Zorvan_PrefManager::SetString(std::string_view key, std::string_view val) {
  engine::Prefs().SetText(key, val);
}

std::string Zorvan_PrefManager::GetString(std::string_view key, std::string_view def) {
  return engine::Prefs().GetText(key, def);
}

void Zorvan_PrefManager::Clear() {
  engine::Prefs().DeleteAll();
}

bool Zorvan_PrefManager::HasKey(std::string_view key) {
  return engine::Prefs().Has(key);
}

bool Zorvan_PrefManager::GetBool(std::string_view key, bool def) {
  // def matters only when GetInt falls back to it: a stored 2 reads as false even with def true.
  return GetInt(key, def ? 1 : 0) == 1;
}

void Zorvan_PrefManager::SetBool(std::string_view key, bool val) {
  SetInt(key, val ? 1 : 0);
}
