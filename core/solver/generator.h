#pragma once
// The level generator's core: deals levels for each game mode from its settings, keeps those the
// solver proves solvable with a proven shortest solution, drops already won boards and
// duplicates (holder order does not matter), orders each mode by difficulty and writes the level
// files, the stored solutions and the allowed times. The same seed gives the same bytes.
//
// A level is a solved board of `groups` full holders and `extra` empty ones, scrambled by
// `swaps` exchanges of two balls picked anywhere (legal moves or not), with its colours renamed
// at random. Difficulty: the shortest solution's length, then the solver's effort.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/solver/Zorvan_LevelGenerator.h"
#include "core/solver/board.h"
#include "core/solver/solver.h"

namespace zorvan::solver {

struct ModePlan {
  std::string name;  // "Easy": names the files and the LevelTime entry
  Zorvan_LevelGenerator settings;
};

struct GeneratorOptions {
  uint64_t seed = 1;
  int capacity = 4;  // holder capacity and balls per group
  int threads = 1;   // solver threads; the output does not depend on it
  SolveOptions solve;
  // Called after each batch: the mode, levels kept so far, the mode's target.
  std::function<void(const std::string& mode, int kept, int target)> progress;
};

struct GeneratedLevel {
  Board board;
  SolveResult solution;  // proven shortest; moves index board.holders
};

struct GeneratedMode {
  std::string name;
  std::vector<GeneratedLevel> levels;  // easiest first; level number = position + 1
  // What became of the dealt boards.
  int dealt = 0;
  int already_won = 0;
  int duplicates = 0;
  int unsolvable = 0;
  int unproven = 0;  // solved, but the shortest length was not proven within the budget
};

// Empty when the settings can be used, else which mode and field is wrong.
std::string CheckPlan(const ModePlan& plan);

// Throws std::invalid_argument when CheckPlan refuses a plan. A mode that runs out of new
// boards (after 50 deals per level wanted) keeps the levels it has.
std::vector<GeneratedMode> Generate(const std::vector<ModePlan>& plans,
                                    const GeneratorOptions& options);

// Seconds allowed for a level whose shortest solution has `moves` moves: 30 s plus 4 s a move,
// rounded up to a whole multiple of 5 s.
float AllowedSeconds(int moves);

// {"levels":[{"no":1,"map":[{"values":[0,1,2,3]},{"values":[]}]}, ...]}, one level a line.
std::string LevelFileText(const GeneratedMode& mode);

// {"levels":[{"no":1,"length":7,"optimal":true,"expanded":42,"moves":[[0,4],[2,4]]}, ...]}:
// per level its shortest solution as [from, to] holder indices of its map, 0-based.
std::string SolutionFileText(const GeneratedMode& mode);

// {"Easy":[0.0,35.0,...],"Normal":[...],...}: per mode the allowed seconds indexed by level
// number; entry 0 is not used.
std::string LevelTimeText(const std::vector<GeneratedMode>& modes);

// The key under which two boards that differ only in holder order are the same level.
std::string CanonicalKey(const Board& board);

}  // namespace zorvan::solver
