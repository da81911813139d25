#pragma once
// Dealing boards from a seed. The generator's own random source (SplitMix64), so that the same
// seed gives the same levels with every standard library.
#include <cstdint>

#include "core/solver/board.h"

namespace zorvan::solver {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // 0 <= result < n, for n >= 1.
  int Below(int n);
  // lo <= result <= hi; lo when hi < lo.
  int Between(int lo, int hi) { return hi <= lo ? lo : lo + Below(hi - lo + 1); }

 private:
  uint64_t state_;
};

// `groups` filled holders of `capacity` balls of one group each, then `empty` empty holders.
Board SolvedBoard(int groups, int empty, int capacity);

// Swaps the balls at two random ball positions, `swaps` times (a swap may pick the same group
// twice); then shuffles which group id each colour has.
void Scramble(Board& board, int swaps, Random& random);

// Every ball placed at random: a uniform deal of the filled holders, the empty ones kept empty.
Board RandomDeal(int groups, int empty, int capacity, Random& random);

}  // namespace zorvan::solver
