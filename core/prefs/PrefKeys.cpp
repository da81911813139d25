#include "core/prefs/PrefKeys.h"

#include "core/prefs/Zorvan_PrefManager.h"

namespace PrefKeys {

std::string LevelCompleteKey(std::string_view modeName) {
  constexpr std::string_view slot = "{0}";
  std::string key(LEVEL_COMPLETE_PATTERN);
  return key.replace(key.find(slot), slot.size(), modeName);
}

std::string LevelStarsKey(std::string_view modeName, int no) {
  return std::string(modeName) + "_Level_" + std::to_string(no) + "_Stars";
}

std::string LevelMovesKey(std::string_view modeName, int no) {
  return std::string(modeName) + "_Level_" + std::to_string(no) + "_Moves";
}

int32_t Read(const PrefKey& key) {
  return Zorvan_PrefManager::GetInt(key.Name, key.Default);
}

bool ReadFlag(const PrefKey& key) {
  if (key.Type == PrefType::Bool) return Zorvan_PrefManager::GetBool(key.Name, key.Default == 1);
  return Read(key) != 0;
}

void Write(const PrefKey& key, int32_t value) {
  Zorvan_PrefManager::SetInt(key.Name, value);
}

void WriteFlag(const PrefKey& key, bool value) {
  Zorvan_PrefManager::SetBool(key.Name, value);
}

}  // namespace PrefKeys
