#pragma once
// The level generator's core: deals boards for each game mode from its settings, keeps those the
// solver proves solvable with a proven shortest solution, drops already won boards and
// duplicates (holder order does not matter), rates each with the player model, chooses and
// orders a mode's levels along its difficulty curve (curve.h) after the mode's lessons, and
// writes the level files, the stored solutions and the allowed times. The same seed gives the
// same bytes, whatever the thread count.
//
// A dealt board is a solved board of `groups` full holders and `extra` empty ones (no more
// holders than max_holders), scrambled by `swaps` exchanges of two balls picked anywhere (legal
// moves or not), with its colours renamed at random. A mode deals `pool` boards for each level it
// wants and keeps the ones that fit the curve best.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/solver/Zorvan_LevelGenerator.h"
#include "core/solver/board.h"
#include "core/solver/curve.h"
#include "core/solver/player_model.h"
#include "core/solver/players.h"
#include "core/solver/solver.h"

namespace zorvan::solver {

struct ModePlan {
  std::string name;  // "Easy": names the files and the LevelTime entry
  Zorvan_LevelGenerator settings;
  // The mode's first levels, in order (each teaching one thing), before the dealt ones; they
  // count towards _targetLevelCount and follow the same rules. Their capacity is the generator's.
  std::vector<Board> lessons;
  // Dealt boards that the player model wins less often than this are left out.
  double min_success = 0;
  // No level up to this number on which a weak player can be stuck within three moves.
  int trap_free_levels = 0;
  // The longest boards (beyond the pool's 99th percentile of par) only among the last this many
  // levels; 0: anywhere.
  int long_par_levels = 0;
  // Over the last end_levels levels, breathers aside, only boards the strongest player (the last
  // of Players()) finds at least end_difficulty hard by its screening; 0: no such rule.
  int end_levels = 0;
  double end_difficulty = 0;
};

struct GeneratorOptions {
  uint64_t seed = 1;
  int capacity = 4;      // holder capacity and balls per group
  int max_holders = 14;  // holders of a level at most
  int threads = 1;       // solver and player threads; the output does not depend on it
  int pool = 4;          // boards dealt and rated per level wanted, at least 1
  SolveOptions solve;
  PlayerModelOptions player;
  // The other players (players.h): every usable dealt board is screened with screen_games games
  // per player (0: not at all, the curve then follows the model's score alone), and every chosen
  // level gets their verdict of verdict_games games, both with players_seed.
  int screen_games = 0;
  int verdict_games = 200;
  uint64_t players_seed = 1;
  CurveRules curve;
  // Called after each batch: the mode, levels kept so far, the mode's target.
  std::function<void(const std::string& mode, int kept, int target)> progress;
};

struct GeneratedLevel {
  Board board;
  SolveResult solution;  // proven shortest; moves index board.holders
  PlayerRating rating;
  // The other players' figures, in the order of Players(): a screening for a pool board, the full
  // verdict for a level; empty when not played.
  std::vector<LevelFigures> players;
  bool trap = false;  // CanBeStuckEarly
};

// What the curve and the reports look at of a level.
CurvePoint PointOf(const GeneratedLevel& level);

struct GeneratedMode {
  std::string name;
  std::vector<GeneratedLevel> levels;  // in play order; level number = position + 1
  // Every rated dealt board the levels were chosen from, lessons not included.
  std::vector<GeneratedLevel> pool;
  // What became of the dealt boards.
  int dealt = 0;
  int already_won = 0;
  int duplicates = 0;
  int unsolvable = 0;
  int unproven = 0;  // solved, but the shortest length was not proven within the budget
  int too_hard = 0;  // won by the player model less often than the mode's min_success
  int traps = 0;     // usable boards on which a weak player can be stuck within three moves
  int replaced = 0;  // breathers replaced after the players' full verdict
  int verdicts = 0;  // boards given the full verdict
};

// Empty when the settings can be used, else which mode and field is wrong.
std::string CheckPlan(const ModePlan& plan);

// Throws std::invalid_argument when CheckPlan refuses a plan, when a plan's most colours with its
// fewest empty holders make more than max_holders holders, or for a lesson that is not a proper
// level (refused by CheckBoard, with too many holders, with a colour that has not `capacity` balls,
// won, a repeat, or without a proven shortest solution). A mode that runs out of new boards (after
// 50 deals per board wanted) keeps the levels it has.
std::vector<GeneratedMode> Generate(const std::vector<ModePlan>& plans,
                                    const GeneratorOptions& options);

// Solves each level that has no solution yet, then rates each solved one with the player model
// (par: its solution's length, seed: options.seed), on options.threads threads.
void RateLevels(std::vector<GeneratedLevel>& levels, const GeneratorOptions& options);

// Per level the mean of the players' percentile ranks among `levels` (AgreedDifficulty) of their
// difficulties to one decimal, as the players' tables show them; levels must have been played.
std::vector<double> AgreedOf(const std::vector<GeneratedLevel>& levels);

// Whether a breather at position `at` of `levels` (played, with neighbours) is easier than both
// neighbours for every player (lower, or at 0) and by the player model's shown score.
bool BreatherHolds(const std::vector<GeneratedLevel>& levels, size_t at);

// Seconds allowed for a level whose shortest solution has `moves` moves: 30 s plus 4 s a move,
// rounded up to a whole multiple of 5 s.
float AllowedSeconds(int moves);

// {"levels":[{"no":1,"map":[{"values":[0,1,2,3]},{"values":[]}]}, ...]}, one level a line.
std::string LevelFileText(const GeneratedMode& mode);

// {"levels":[{"no":1,"length":7,"optimal":true,"expanded":42,"score":12.5,"moves":[[0,4],[2,4]]},
// ...]}: per level its shortest solution as [from, to] holder indices of its map, 0-based, and
// the player model's score (ShownScore).
std::string SolutionFileText(const GeneratedMode& mode);

// {"Easy":[0.0,35.0,...],"Normal":[...],...}: per mode the allowed seconds indexed by level
// number; entry 0 is not used.
std::string LevelTimeText(const std::vector<GeneratedMode>& modes);

// The key under which two boards that differ only in holder order are the same level.
std::string CanonicalKey(const Board& board);

// Colour groups of a board: the largest group id + 1.
int Colours(const Board& board);

}  // namespace zorvan::solver
