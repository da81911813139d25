#pragma once
// Players of other strengths and styles than the player model, for judging how hard a level is
// by what several players agree on. Each is a row of one table (`Players()`): a weak player who
// picks at random among the legal moves with a light liking for moves onto their own colour and
// never takes a move back, a greedy player who takes the move after which the board looks best,
// and a strong player who searches the whole game a few boards wide (a beam). Every game has
// 3 x par + 20 moves; a game's random source depends only on the seed, the board and the game's
// number, so the same seed plays the same games. Pure C++: no engine calls.
#include <cstdint>
#include <string>
#include <vector>

#include "core/solver/board.h"
#include "core/solver/deal.h"

namespace zorvan::solver {

enum class PlayStyle {
  Random,  // one move planned: a weighted random pick among the legal moves
  Greedy,  // one move planned: the best-looking board after it, ties at random
  Beam,    // the game searched `width` boards wide, one move deeper a step
};

struct PlayerKind {
  const char* name;  // a column name in the report ("weak")
  PlayStyle style;
  int width;  // boards kept per step (Beam only)
};

// The table of players, weakest first.
const std::vector<PlayerKind>& Players();

// Moves a game may take on a level whose shortest solution has `par` moves.
int PlayersBudget(int par);

struct GameRecord {
  bool won = false;
  int moves = 0;       // moves to the win, or made before the game ended
  bool stuck = false;  // ended with no move left to make (for a beam: no unseen board left)
};

// One game of `board` (which CheckBoard accepts) within `budget` moves.
GameRecord PlayGame(const PlayerKind& player, const Board& board, int budget, Random& random);

struct LevelFigures {
  int games = 0;
  int wins = 0;
  double win_rate = 0;     // wins / games
  double over_par = 0;     // mean (moves - par) over won games; 0 without a win
  double stuck_early = 0;  // share of games stuck within three moves
  // 0 (every game won in par moves) to 100 (no game won, every one stuck within three moves):
  // 70 * (1 - win_rate) + 20 * waste + 10 * stuck_early, where waste is the mean share of the
  // budget beyond par that a game used (a lost game uses all of it).
  double difficulty = 0;
};

// `games` games (at least one).
LevelFigures PlayLevel(const PlayerKind& player, const Board& board, int par, int games,
                       uint64_t seed);

// Whether some game of the weak player can end stuck within three moves: some sequence of at most
// three legal moves, none moving a ball straight back, leaves a board that is not won and has no
// such move left. Every such move has a chance with the weak player, so a board for which this is
// false never traps it early, whatever the seed.
bool CanBeStuckEarly(const Board& board);

// The difficulty several players agree on, per level: each player's difficulty turned into its
// percentile rank among the given levels (0 the easiest, 100 the hardest, tied levels sharing
// their mean rank), and those ranks averaged. A rank puts every player on one scale, so no player
// weighs more for having a wider spread of difficulties (the weak player's runs from 10 to 95 where
// beam8's stays near 0). `difficulties[p][i]` is player p's difficulty of level i.
std::vector<double> AgreedDifficulty(const std::vector<std::vector<double>>& difficulties);

// Spearman's rank correlation of two equally long series (tied values share their mean rank);
// 0 when either has fewer than two values or does not vary.
double RankCorrelation(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace zorvan::solver
