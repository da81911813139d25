#pragma once
// Game modes and the level records of the level files.
//
// A level file: {"levels": [{"no": 1, "map": [{"values": [2, 2, 0]}, {"values": []}]}]}
// One column per holder; values are colour group ids (from 0) from the bottom ball to the top.
//
// What a level file must keep to (ReadLevelFile checks it and names the file and place of each
// problem):
// - the root is an object whose "levels" is an array ([] is a mode without levels);
// - the level at position k (from 0) has "no" = k + 1: progress counts levels in file order;
// - a level has a "map" of 1 to LevelLimits::maxHolders holders and at least one ball;
// - a holder has at most LevelLimits::holderCapacity balls;
// - a ball id lies in 0 to MAX_GROUP_ID (ids past the ball's colour table play with a warning);
// - the ball counts leave a win possible: no group has more balls than a holder takes, there are
//   no more groups than holders, and a board whose holders are all full is already sorted (it
//   has no legal move). A group may have fewer balls than a holder takes: the win does not ask
//   for full holders;
// - no member name is given twice in one object.
// A mode plays its levels up to the first one that breaks a rule; that one and every level after
// it are left out, since a level can only be reached through the ones before it.
#include <cstdint>
#include <optional>
#include <string>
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

// The largest ball id, holder capacity and holder count a level may use: the solver packs a
// holder into 64 bits at 4 bits a ball and numbers holders in a byte, so it takes every board
// the game plays.
inline constexpr int MAX_GROUP_ID = 15;
inline constexpr int MAX_HOLDER_CAPACITY = 16;
inline constexpr int MAX_HOLDER_COUNT = 255;

// What the board of the game can take; the scene's catalogue gives the figures.
struct LevelLimits {
  int32_t holderCapacity = 4;  // balls one holder takes: the holder template's _maxBalls
  int32_t maxHolders = 14;     // holders the board's layout fits in the view
};

// The levels a file gives a mode, and one line per problem found (file and place first).
struct LevelFile {
  std::vector<Level> levels;        // the levels before the first refused one
  std::vector<std::string> errors;  // at most MAX_LEVEL_ERRORS + 1 lines
  size_t leftOut = 0;               // levels of the file not in `levels`
};
inline constexpr size_t MAX_LEVEL_ERRORS = 10;

// Reads and checks a level file; never throws. A file of the plain shape the level generator
// writes is read on a fast path (the shipped three, 577 KB, in about 2 ms); any other file, and
// every file with a problem, goes through the general JSON reader, which names each place.
LevelFile ReadLevelFile(std::string_view text, const std::string& file, const LevelLimits& limits);

// A board played from outside the catalogue (a shared code, the daily puzzle, one's own board):
// what names it in the store and on screen, and its proven par. Its board is the Level's map
// (the Level's number is 0). See core/game/OutsideBoards.h for how one is opened.
struct OutsideBoard {
  std::string kind;   // the family of its stored keys: "Code", "Daily", "Own"
  std::string key;    // names the board within its kind: 1 to 64 of A-Z a-z 0-9 - _
  std::string title;  // the top bar's text in place of "Level N"
  int32_t par = 0;    // its proven shortest solution's length, at least 1
  // With a value, `title` is a pattern whose {0} it fills as it is (the daily puzzle's date).
  std::string titleValue;
};

// The mode and level chosen in the menu, carried into the game scene; `Outside` is set for a
// board that is not the catalogue's (the mode then only picks the scene's looks and times).
struct LoadGameData {
  ::GameMode GameMode = ::GameMode::Easy;
  ::Level Level;
  std::optional<OutsideBoard> Outside;
};
