#pragma once
// Boards played from outside the catalogue: a shared code, the daily puzzle, one's own board.
// Each is proven by the solver before play (winnable, and its shortest solution is its par);
// one that cannot be won, or is not proven within the solver's budget, is never opened. Its
// stars, fewest moves and half-played moves are stored by its kind and key (Zorvan_PlayerState);
// the modes' progress is never touched. Continue and the menu button lead back to the menu.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/levels/LevelData.h"
#include "core/solver/board.h"
#include "platform/ui/phrase.h"

namespace MyGame {

// What the proof of a board found.
enum class OutsideVerdict {
  Winnable,       // proven: `par` moves win it and none fewer
  CannotBeWon,    // proven: no sequence of moves wins it
  NotProven,      // the solver's budget ended first
  AlreadySorted,  // nothing to play: it is won as it stands
  NotPlayable,    // outside the game's limits (`problem` says how)
};

struct OutsideProof {
  OutsideVerdict verdict = OutsideVerdict::NotPlayable;
  int par = 0;                  // moves of the shortest solution, when Winnable
  std::string problem;          // for NotPlayable: what breaks the game's limits, in English
  engine::Phrase shownProblem;  // the same, as the player reads it
  size_t states = 0;            // states the solver stored
  double seconds = 0;           // wall time of the proof
  bool Winnable() const { return verdict == OutsideVerdict::Winnable; }
};

// A board to open: the board (capacity the holder's, at most the catalogue's holders, group
// ids 0 to MAX_GROUP_ID) and what names it (see OutsideBoard; the par is the proof's).
struct OutsideRequest {
  zorvan::solver::Board board;
  std::string kind;             // "Code", "Daily", "Own"
  std::string key;              // 1 to 64 of A-Z a-z 0-9 - _
  std::string title;            // the top bar's text
  std::string titleValue = {};  // fills the title's {0} as it is (see OutsideBoard)
};

// A kind or key fit for the store's key names: 1 to 64 of A-Z a-z 0-9 - _.
bool IsOutsideName(std::string_view name);

// Proves a board against the game's limits (the catalogue's `Limits()`, or the defaults without
// a catalogue) and then with the solver; synchronous (milliseconds for the game's boards).
OutsideProof ProveOutsideBoard(const zorvan::solver::Board& board);

// The record that carries a proven board into the game scene.
::LoadGameData OutsideGameData(const OutsideRequest& request, int par);

// Proves the board and, when it can be won, opens it in the game scene (behind the loading
// panel when `showLoading`). A kind or key unfit for the store is NotPlayable. Returns the
// proof: the caller tells the player why a board is not opened.
OutsideProof OpenOutsideBoard(const OutsideRequest& request, bool showLoading = true);

}  // namespace MyGame
