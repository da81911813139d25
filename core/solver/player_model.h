#pragma once
// A model of a player, for rating how hard a level feels rather than how long its shortest
// solution is. The player sees a few moves ahead, likes moves that fill a holder with its own
// colour or free a holder or a colour, picks at random between moves that look equally good,
// now and then makes a careless move, sometimes takes back a move that made the board look
// worse, and starts the level again at a dead end or when going round in circles (remembering
// the boards it has seen). A level is played many times within a move budget; how often
// the player wins, how many moves it needs beyond the shortest solution and how often it undoes
// give the level its score. Seeded: the same level, seed and options give the same rating. Pure
// C++: no engine calls.
#include <cstdint>

#include "core/solver/board.h"
#include "core/solver/deal.h"

namespace zorvan::solver {

struct PlayerModelOptions {
  int plays = 96;              // games per level, at least 1
  int lookahead = 2;           // moves seen ahead, 1 to 3
  double careless = 0.06;      // chance that a move is any legal move, picked at random
  double undo = 0.4;           // chance of undoing a move after which the board looks worse
  double budget_factor = 2.0;  // a game is lost after par * budget_factor + budget_extra moves
  int budget_extra = 10;
};

// One game.
struct PlayRecord {
  bool won = false;
  int moves = 0;  // moves made, undone ones included
  int undos = 0;
  int restarts = 0;  // the level started again at a dead end or after going round in circles
};

struct PlayerRating {
  int par = 0;     // the shortest solution's length, as given
  int budget = 0;  // moves allowed per game
  int plays = 0;
  int wins = 0;
  double success = 0;         // wins / plays
  double moves_over_par = 0;  // mean of (moves - par) over won games; 0 without a win
  double undos = 0;           // mean undos per game
  double restarts = 0;        // mean restarts per game
  // 0 (every game won in par moves without an undo) to 100 (no game won):
  // 60 * (1 - success) + 30 * waste + 10 * undos / (undos + 1), where waste is the mean share of
  // the budget beyond par that a game used (a lost game uses all of it).
  double score = 0;
};

// Moves allowed for a level whose shortest solution has `par` moves.
int MoveBudget(int par, const PlayerModelOptions& options);

// One game of `board` (which CheckBoard accepts) within `budget` moves.
PlayRecord PlayOnce(const Board& board, int budget, Random& random,
                    const PlayerModelOptions& options);

// Plays `options.plays` games; the random source of each depends only on `seed`, the board (its
// holders in order) and the game's number.
PlayerRating RateLevel(const Board& board, int par, uint64_t seed,
                       const PlayerModelOptions& options = {});

}  // namespace zorvan::solver
