/*
 * Holds the rules of the puzzle as free functions over a Board, with no state kept between calls.
 * CanDrop decides for one ball and its target, IsLegal adds the checks of the indices and the
 * source, and LegalMoves puts each pair of holders through IsLegal. Apply checks nothing itself,
 * so a move has to pass IsLegal on the same board first.
 */
#include "core/solver/board.h"

namespace zorvan::solver {

std::string CheckBoard(const Board& board) {
  if (board.capacity < 1) {
    return "holder capacity " + std::to_string(board.capacity) + " is less than 1";
  }
  for (size_t h = 0; h < board.holders.size(); ++h) {
    const auto& balls = board.holders[h];
    if (static_cast<long long>(balls.size()) > board.capacity) {
      return "holder " + std::to_string(h) + " holds " + std::to_string(balls.size()) +
             " balls, more than the capacity " + std::to_string(board.capacity);
    }
    for (size_t i = 0; i < balls.size(); ++i) {
      if (balls[i] < 0) {
        return "holder " + std::to_string(h) + " position " + std::to_string(i) +
               " has the negative group id " + std::to_string(balls[i]);
      }
    }
  }
  return {};
}

bool CanDrop(int group, const std::vector<int>& target, int capacity) {
  // Returning here also keeps back() below from being called on an empty vector, which is
  // undefined.
  if (target.empty()) return true;
  return target.back() == group && static_cast<long long>(target.size()) < capacity;
}

bool IsLegal(const Board& board, Move move) {
  const int count = static_cast<int>(board.holders.size());
  if (move.from < 0 || move.from >= count || move.to < 0 || move.to >= count ||
      move.from == move.to) {
    return false;
  }
  const auto& from = board.holders[move.from];
  return !from.empty() && CanDrop(from.back(), board.holders[move.to], board.capacity);
}

void Apply(Board& board, Move move) {
  auto& from = board.holders[move.from];
  // The ball is copied before pop_back removes it; the other way round, the ball beneath would be
  // copied.
  board.holders[move.to].push_back(from.back());
  from.pop_back();
}

std::vector<Move> LegalMoves(const Board& board) {
  std::vector<Move> moves;
  LegalMoves(board, moves);
  return moves;
}

void LegalMoves(const Board& board, std::vector<Move>& out) {
  out.clear();
  const int n = static_cast<int>(board.holders.size());
  for (int from = 0; from < n; ++from) {
    if (board.holders[from].empty()) continue;
    for (int to = 0; to < n; ++to) {
      if (IsLegal(board, {from, to})) out.push_back({from, to});
    }
  }
}

bool IsWon(const Board& board) {
  // Pairwise rather than through a set: the player model asks this of every board it looks at.
  const auto& holders = board.holders;
  for (size_t h = 0; h < holders.size(); ++h) {
    const auto& balls = holders[h];
    if (balls.empty()) continue;
    for (int g : balls) {
      if (g != balls.front()) return false;
    }
    // Each holder up to h is of one group by now, so comparing bottom balls is enough. Holders
    // {1,1}, {2}, {1} fail at h = 2 against k = 0.
    for (size_t k = 0; k < h; ++k) {
      if (!holders[k].empty() && holders[k].front() == balls.front()) return false;
    }
  }
  return true;
}

bool IsComplete(const std::vector<int>& balls, int capacity) {
  // Unlike in IsWon, fullness counts: with capacity 4, {2,2,2} is not complete.
  if (balls.empty() || static_cast<long long>(balls.size()) < capacity) return false;
  for (int g : balls) {
    if (g != balls.front()) return false;
  }
  return true;
}

}  // namespace zorvan::solver
