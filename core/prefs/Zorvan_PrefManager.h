#pragma once
// The game's way into the preference store. Booleans are stored as 1 and 0 and read as true
// only when the stored integer equals 1. Errors of the store reach the caller.
#include <string>
#include <string_view>

class Zorvan_PrefManager {
 public:
  Zorvan_PrefManager() = delete;

  static void SetInt(std::string_view key, int val);
  // The stored integer, or defVal when the key is absent or holds a text that is no whole
  // number (a whole number kept as a text reads as that number).
  static int GetInt(std::string_view key, int defVal);
  static void SetString(std::string_view key, std::string_view val);
  // The stored text, or def when the key is absent or holds an integer.
  static std::string GetString(std::string_view key, std::string_view def);
  // Deletes every key of the store.
  static void Clear();
  static bool HasKey(std::string_view key);
  // GetInt(key, def ? 1 : 0) == 1.
  static bool GetBool(std::string_view key, bool def);
  // SetInt(key, val ? 1 : 0).
  static void SetBool(std::string_view key, bool val);
};
