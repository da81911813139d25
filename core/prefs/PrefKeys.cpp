/*
 * Builds the names of the per-level, per-day and per-board keys, and reads and writes integers and
 * flags by the rules of their PrefKey. Reading clamps the result but leaves the stored value as it
 * is; Write does not check the range, so sums go through AddWithin first. Saved progress is found
 * by these exact names, so changing a pattern would leave earlier progress unread.
 */
#include "core/prefs/PrefKeys.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "core/prefs/Zorvan_PrefManager.h"
#include "platform/base/log.h"
#include "platform/base/services.h"

namespace PrefKeys {

std::string LevelCompleteKey(std::string_view modeName) {
  constexpr std::string_view slot = "{0}";
  std::string key(LEVEL_COMPLETE_PATTERN);
  // The pattern must contain the slot: otherwise find gives npos and replace throws.
  return key.replace(key.find(slot), slot.size(), modeName);
}

std::string LevelStarsKey(std::string_view modeName, int no) {
  return std::string(modeName) + "_Level_" + std::to_string(no) + "_Stars";
}

std::string DailyWonKey(std::string_view dateText) {
  return "Daily_" + std::string(dateText) + "_Won";
}

std::string LevelMovesKey(std::string_view modeName, int no) {
  return std::string(modeName) + "_Level_" + std::to_string(no) + "_Moves";
}

std::string OutsideStarsKey(std::string_view kind, std::string_view key) {
  return std::string(kind) + "_Board_" + std::string(key) + "_Stars";
}

std::string OutsideBestKey(std::string_view kind, std::string_view key) {
  return std::string(kind) + "_Board_" + std::string(key) + "_Best";
}

std::string OutsideMovesKey(std::string_view kind, std::string_view key) {
  return std::string(kind) + "_Board_" + std::string(key) + "_Moves";
}

namespace {
// The keys and values already warned about in this run.
struct OutOfRangeWarnings {
  std::set<std::string> said;
};
}  // namespace

int32_t ReadInRange(std::string_view name, int32_t def, int32_t min, int32_t max) {
  const int32_t value = Zorvan_PrefManager::GetInt(name, def);
  if (value >= min && value <= max) return value;
  const int32_t read = std::clamp(value, min, max);
  auto& warnings = engine::CurrentServices().Get<OutOfRangeWarnings>();
  // Only a new "name=value" text inserts, so "Coins=-5" warns once and a later "Coins=-7" warns
  // again.
  if (warnings.said.insert(fmt::format("{}={}", name, value)).second) {
    engine::LogWarning(
        fmt::format("Preferences: \"{}\" holds {}, outside {} to {}; it is read as {}", name, value,
                    min, max, read));
  }
  return read;
}

int32_t AddWithin(const PrefKey& key, int32_t a, int32_t b) {
  // The sum is made in 64 bits because the 32-bit one could overflow before the clamp. For COINS,
  // 30 and -50 give 0.
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, key.Min, key.Max));
}

int32_t Read(const PrefKey& key) {
  return ReadInRange(key.Name, key.Default, key.Min, key.Max);
}

bool ReadFlag(const PrefKey& key) {
  // A stored 2 is false for a Bool key but true for a NonZero one.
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
