/*
 * Makes boards from a seeded random source. SolvedBoard lays out sorted holders; Scramble swaps
 * balls on such a board and renames its colours, while RandomDeal shuffles all the balls at once.
 * They draw from the caller's Random, so the number and order of draws decide the board: another
 * draw in between changes what a seed gives.
 */
#include "core/solver/deal.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace zorvan::solver {

uint64_t Random::Next() {
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// `limit` is a multiple of n, and draws from it upwards are repeated. For n = 10 the largest
// 64-bit value ends in 5, so the top six values are redrawn.
int Random::Below(int n) {
  // Rejection keeps every value equally likely.
  const uint64_t range = static_cast<uint64_t>(n);
  const uint64_t limit = ~uint64_t{0} - (~uint64_t{0} % range);
  uint64_t x = Next();
  while (x >= limit) x = Next();
  return static_cast<int>(x % range);
}

Board SolvedBoard(int groups, int empty, int capacity) {
  Board board;
  board.capacity = capacity;
  for (int g = 0; g < groups; ++g) board.holders.emplace_back(capacity, g);
  board.holders.resize(groups + empty);
  return board;
}

namespace {

std::vector<std::pair<int, int>> BallPlaces(const Board& board) {
  std::vector<std::pair<int, int>> places;
  for (size_t h = 0; h < board.holders.size(); ++h) {
    for (size_t i = 0; i < board.holders[h].size(); ++i) {
      places.emplace_back(static_cast<int>(h), static_cast<int>(i));
    }
  }
  return places;
}

void RenameGroups(Board& board, int groups, Random& random) {
  std::vector<int> name(groups);
  std::iota(name.begin(), name.end(), 0);
  // A Fisher-Yates shuffle: i + 1 lets an entry stay in place, which equal chances for every order
  // require.
  for (int i = groups - 1; i > 0; --i) std::swap(name[i], name[random.Below(i + 1)]);
  for (auto& balls : board.holders) {
    for (int& g : balls) g = name[g];
  }
}

int GroupCount(const Board& board) {
  int groups = 0;
  for (const auto& balls : board.holders) {
    for (int g : balls) groups = std::max(groups, g + 1);
  }
  return groups;
}

}  // namespace

void Scramble(Board& board, int swaps, Random& random) {
  // Swaps change which ball lies at a place but not how many a holder has, so the list stays valid
  // throughout.
  const auto places = BallPlaces(board);
  if (places.size() >= 2) {
    const int count = static_cast<int>(places.size());
    for (int s = 0; s < swaps; ++s) {
      const auto [ha, ia] = places[random.Below(count)];
      const auto [hb, ib] = places[random.Below(count)];
      std::swap(board.holders[ha][ia], board.holders[hb][ib]);
    }
  }
  // Runs even when there are too few balls to swap.
  RenameGroups(board, GroupCount(board), random);
}

Board RandomDeal(int groups, int empty, int capacity, Random& random) {
  Board board = SolvedBoard(groups, empty, capacity);
  std::vector<int> balls;
  for (int g = 0; g < groups; ++g) balls.insert(balls.end(), capacity, g);
  for (int i = static_cast<int>(balls.size()) - 1; i > 0; --i) {
    std::swap(balls[i], balls[random.Below(i + 1)]);
  }
  size_t next = 0;
  for (int h = 0; h < groups; ++h) {
    for (int& g : board.holders[h]) g = balls[next++];
  }
  return board;
}

}  // namespace zorvan::solver
