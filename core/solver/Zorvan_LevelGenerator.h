#pragma once
// Settings of the level generator for one game mode (apps/levelgen); the game never reads it.
// Each range is {minimum, maximum}, both included.
#include <cstdint>
#include <utility>

struct Zorvan_LevelGenerator {
  static constexpr const char* TARGET_SWAP_RANGE = "_targetSwapRange";
  static constexpr const char* TARGET_GROUP_RANGE = "_targetGroupRange";
  static constexpr const char* EXTRA_HOLDER_RANGE = "_extraHolderRange";
  static constexpr const char* TARGET_LEVEL_COUNT = "_targetLevelCount";

  // Ball swaps that scramble a solved board into a level.
  std::pair<int32_t, int32_t> _targetSwapRange{0, 0};
  // Colour groups in a level (each fills one holder when solved).
  std::pair<int32_t, int32_t> _targetGroupRange{0, 0};
  // Holders beyond one per group, empty at the start.
  std::pair<int32_t, int32_t> _extraHolderRange{0, 0};
  // Levels written for the mode.
  int32_t _targetLevelCount = 0;

  template <class V>
  void Visit(V& v) {
    v(TARGET_SWAP_RANGE, _targetSwapRange);
    v(TARGET_GROUP_RANGE, _targetGroupRange);
    v(EXTRA_HOLDER_RANGE, _extraHolderRange);
    v(TARGET_LEVEL_COUNT, _targetLevelCount);
  }
};
