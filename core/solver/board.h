#pragma once
// The puzzle as the solver and the level generator see it: holders of balls, each ball a colour
// group id, and the move and win rules of the game's board. The level controller applies the same
// rules to the holders on screen. Pure C++: no engine calls.
#include <string>
#include <vector>

namespace zorvan::solver {

struct Board {
  int capacity = 4;                       // balls one holder takes, at least 1
  std::vector<std::vector<int>> holders;  // group ids per holder, bottom ball first
  friend bool operator==(const Board&, const Board&) = default;
};

// One ball from the top of holder `from` onto holder `to` (indices into Board::holders).
struct Move {
  int from = 0;
  int to = 0;
  friend bool operator==(const Move&, const Move&) = default;
};

// Empty when the board can be played; otherwise what is wrong and where ("holder 3 holds 5
// balls, more than the capacity 4").
std::string CheckBoard(const Board& board);

// Whether a ball of `group` may be dropped onto `target` (group ids, bottom first), a holder that
// takes `capacity` balls: onto an empty holder, or onto a top ball of its own group in a holder
// that is not full.
bool CanDrop(int group, const std::vector<int>& target, int capacity);

// CanDrop for the top ball of `from`. False for a move from an empty holder, onto itself or out of
// range.
bool IsLegal(const Board& board, Move move);

// Moves the top ball; the caller has checked IsLegal.
void Apply(Board& board, Move move);

// Every legal move of the board, by source holder and then by target holder, both ascending.
std::vector<Move> LegalMoves(const Board& board);
// The same into `out` (cleared first), so a caller that asks often keeps one buffer.
void LegalMoves(const Board& board, std::vector<Move>& out);

// Won when no holder mixes groups and no group is spread over two holders (holders need not be
// full).
bool IsWon(const Board& board);

// A holder is complete when it holds at least `capacity` balls, all of one group.
bool IsComplete(const std::vector<int>& balls, int capacity);

}  // namespace zorvan::solver
