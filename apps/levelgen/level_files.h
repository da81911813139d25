#pragma once
// Reading what the level generator is given: level files (to solve) and its settings file.
// Every error names the file and the place ("Hard.json: level 12 (position 11): ...").
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/solver/generator.h"

namespace levelgen {

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FileLevel {
  int no = 0;
  zorvan::solver::Board board;
  std::string error;  // non-empty: what is wrong with this level, and where
};

// The levels of one level file, in file order, each checked with the given holder capacity. A
// file that cannot be read or is not a level file throws InputError; a bad level is returned
// with its error so that the others can still be used.
std::vector<FileLevel> ReadLevelFile(const std::string& path, int capacity);

// One level's record in a stored-solutions file: its shortest solution's length and the player
// model's score.
struct StoredSolution {
  int length = 0;
  double score = 0;
};

// The records of a stored-solutions file, in file order; throws InputError naming the file and
// the record when one is not a record of a length from 1 and a score.
std::vector<StoredSolution> ReadSolutionFile(const std::string& path);

struct Settings {
  uint64_t seed = 1;
  int pool = 4;  // boards dealt and rated per level wanted
  // The other players: games per player of the screening (0: none) and of the full verdict,
  // their seed, and the longest run of one shape the curve allows (0: any).
  int screen_games = 0;
  int verdict_games = 200;
  uint64_t players_seed = 1;
  int max_shape_run = 0;
  std::vector<zorvan::solver::ModePlan> modes;
};

// {"seed": 7, "pool": 4, "screenGames": 48, "verdictGames": 200, "playersSeed": 1,
//  "maxShapeRun": 150, "modes": [{"name": "Easy", "_targetSwapRange": [2, 12], ...,
//  "minSuccess": 0.8, "trapFreeLevels": 1000, "longParLevels": 100, "lessons":
//  [[[0,0,0,1],[1,1,1],[],[]], ...]}, ...]}: a lesson is a level's
// holders, each its balls from the bottom.
Settings ReadSettings(const std::string& path);

// Writes text to a file, or throws InputError naming it.
void WriteFile(const std::string& path, const std::string& text);

}  // namespace levelgen
