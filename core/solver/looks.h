#pragma once
// How far along a board looks to a player who sorts it by eye, shared by the player model and
// the other players. Pure C++: no engine calls.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/solver/board.h"

namespace zorvan::solver {

// What a won board looks like: more than any board still to sort.
constexpr double kWonLooks = 1000;

// For each colour its tallest stack standing on the bottom of a holder, less half a point for
// each ball lying on top of another colour's stack, half a point for each empty holder and one
// for each full holder of one colour; kWonLooks when won. `best_run` is scratch space, grown to
// the colours as needed.
double BoardLooks(const Board& board, std::vector<int>& best_run);

// A 64-bit mix of a value (splitmix64's finaliser), for boards' keys and games' seeds.
inline uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Whether every ball of a holder is of one colour (an empty holder is).
inline bool OneColour(const std::vector<int>& balls) {
  return std::all_of(balls.begin(), balls.end(), [&](int g) { return g == balls.front(); });
}

}  // namespace zorvan::solver
