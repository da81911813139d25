#pragma once
// The shipped levels played by the players of `core/solver/players.h`: per mode one line per
// level (`<mode>.tsv`) and README.md with how the players agree with each other, the solver's par
// and the player model, and what they make of the curve (breathers, 50-level blocks, runs of one
// shape, traps, the last 100 levels).
#include <cstdint>
#include <string>
#include <vector>

#include "core/solver/players.h"

namespace levelgen {

struct PlayedLevel {
  zorvan::solver::Board board;
  int par = 0;
  double model = 0;                                   // the player model's stored score
  std::vector<zorvan::solver::LevelFigures> players;  // in the order of Players()
  double agreed = 0;  // the players' agreed difficulty (AgreedDifficulty) within the mode
};

struct PlayedMode {
  std::string name;
  std::vector<PlayedLevel> levels;
};

// Reads `<dir>/<mode>.json` and `<dir>/<mode>.solutions.json` (par and the model's score); throws
// InputError naming the file and level.
PlayedMode ReadShippedMode(const std::string& dir, const std::string& mode);

// Plays every level of `mode` with every player on `threads` threads; the figures depend only
// on `games` and `seed`.
void PlayMode(PlayedMode& mode, int games, uint64_t seed, int threads);

// Sets every level's agreed difficulty from the players' figures.
void SetAgreed(PlayedMode& mode);

// Markdown: per mode and player the figures the curve is judged by (breathers easier for each
// player, 50-level blocks and their rise, the last 100 levels, traps, agreement, the longest run
// of one shape, beam8 at the end), and what a returning player meets.
std::string PlayersSummary(const std::vector<PlayedMode>& modes);

// Puts PlayersSummary at the end of the Markdown file `path`, in place of the one there before
// (from its heading on); throws InputError when it cannot be written.
void WriteSummary(const std::string& path, const std::vector<PlayedMode>& modes);

// Writes `<dir>/<mode>.tsv` for each mode and `<dir>/README.md`; throws InputError when a file
// cannot be written.
void WritePlayersReport(const std::string& dir, const std::vector<PlayedMode>& modes,
                        const std::string& origin);

}  // namespace levelgen
