#pragma once
// Game modes and the level records of the level files.
//
// A level file: {"levels": [{"no": 1, "map": [{"values": [2, 2, 0]}, {"values": []}]}]}
// One column per holder; values are colour group ids from the bottom ball to the top ball.
#include <cstdint>
#include <string_view>
#include <vector>

enum class GameMode : int32_t { Easy = 0, Normal = 1, Hard = 2 };

inline constexpr int GAME_MODE_COUNT = 3;
// "Easy", "Normal", "Hard".
std::string_view GameModeName(GameMode mode);

struct LevelColumn {
  std::vector<int32_t> values;

  auto begin() const { return values.begin(); }
  auto end() const { return values.end(); }
  template <class V>
  void Visit(V& v) {
    v("values", values);
  }
};

struct Level {
  int32_t no = 0;
  std::vector<LevelColumn> map;

  // The empty record: no = 0 and no holders.
  bool IsEmpty() const { return no == 0 && map.empty(); }
  template <class V>
  void Visit(V& v) {
    v("no", no);
    v("map", map);
  }
};

struct LevelGroup {
  std::vector<Level> levels;

  auto begin() const { return levels.begin(); }
  auto end() const { return levels.end(); }
  template <class V>
  void Visit(V& v) {
    v("levels", levels);
  }
};

// The mode and level chosen in the menu, carried into the game scene.
struct LoadGameData {
  ::GameMode GameMode = ::GameMode::Easy;
  ::Level Level;
};
