/*
 * Scores a board in one pass over its holders, gathering per-colour maxima in the caller's buffer
 * and adding them last.
 */
#include "core/solver/looks.h"

#include <algorithm>

namespace zorvan::solver {

double BoardLooks(const Board& board, std::vector<int>& best_run) {
  if (IsWon(board)) return kWonLooks;
  std::fill(best_run.begin(), best_run.end(), 0);
  double looks = 0;
  for (const auto& balls : board.holders) {
    if (balls.empty()) {
      looks += 0.5;
      continue;
    }
    // Counted from the bottom: 0,0,1 gives run 2 and costs 0.5 for the 1.
    size_t run = 1;
    while (run < balls.size() && balls[run] == balls.front()) ++run;
    const auto g = static_cast<size_t>(balls.front());
    if (g >= best_run.size()) best_run.resize(g + 1, 0);
    best_run[g] = std::max(best_run[g], static_cast<int>(run));
    looks -= 0.5 * static_cast<double>(balls.size() - run);
    if (run == balls.size() && static_cast<int>(run) >= board.capacity) looks += 1;
  }
  // Summed after the loop so that a colour with stacks of 3 and 2 adds 3, not 5.
  for (int best : best_run) looks += best;
  return looks;
}

}  // namespace zorvan::solver
