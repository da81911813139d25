#pragma once
// One level's board and its history as one value: the board as it stands, the moves that led
// there from the level's start, and whether the extra holder was added. What shows, stores, hints
// or replays a board asks this value; nobody keeps a second copy in step. Pure C++: no engine
// calls.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/solver/board.h"

namespace zorvan::solver {

// A level's identity in its stored moves: FNV-1a over the capacity and the holders (bottom ball
// first, each holder led by a marker).
uint32_t BoardHash(const Board& board);

class BoardModel {
 public:
  BoardModel() = default;
  // The level's start: no moves, no extra holder.
  explicit BoardModel(Board start);

  // The board as it stands.
  const Board& Current() const { return board_; }
  // The moves made from the start and not taken back, oldest first (holder numbers; the extra
  // holder is the last).
  const std::vector<Move>& Moves() const { return moves_; }
  bool HasExtraHolder() const { return extraHolder_; }
  // Nothing has changed since the start: no move stands and no holder was added.
  bool AtStart() const { return moves_.empty() && !extraHolder_; }

  // Makes the move and records it when it is legal; false, and nothing changes, when it is not.
  bool Apply(Move move);
  // Takes the newest move back (its ball goes from `to` back onto `from`) and reports it; nothing
  // when no move stands.
  std::optional<Move> Undo();
  // An empty holder appended after the others, once; false when it is already there.
  bool AddExtraHolder();

  std::vector<Move> LegalMoves() const { return solver::LegalMoves(board_); }
  bool Won() const { return IsWon(board_); }

  // The stored-moves text: the start's hash as 8 hex digits, " x" when the extra holder was added,
  // then " <from>-<to>" for each move. "5d1f03aa x 0-3 1-0 5-1"
  std::string Encode() const;
  // The model a stored-moves text brings back on the board `start` (a level's start). Nothing
  // when the text is refused, and `why` says why: not stored moves, stored for another board,
  // a move that is not legal where it comes, or moves that win the level.
  static std::optional<BoardModel> Decode(const Board& start, const std::string& text,
                                          std::string& why);

  friend bool operator==(const BoardModel&, const BoardModel&) = default;

 private:
  uint32_t startHash_ = 0;
  Board board_;
  std::vector<Move> moves_;
  bool extraHolder_ = false;
};

}  // namespace zorvan::solver
