#pragma once
// What the game knows of the board in front of the player: whether it can still be won, and the
// hint (the first move of a shortest solution). Every answer is proved by the solver, never
// guessed: "cannot be won" only after the search has visited every state reachable, "shortest"
// only after A* has proved it. Pure C++.
//
// The work is done in slices (Step), so that a frame loop can spread a search over frames; a
// caller that needs the answer now (the hint button) finishes it within a budget. The searches
// keep within a memory cap; when a budget ends first the answer says so (Verdict::Unknown, a hint
// that is not proved shortest) and nothing false is claimed.
//
// A board reached by the first move of a proved shortest solution needs no search: the rest of
// that solution is a shortest one for it.
#include <cstddef>
#include <optional>
#include <vector>

#include "core/solver/board.h"
#include "core/solver/solver.h"

namespace zorvan::solver {

struct AnalysisBudget {
  // Bytes the search's own data structures may take (checked as they grow, in steps of about
  // 100 KB, so the cap leaves room below 4 MB).
  size_t memoryBytes = size_t{3} << 20 | size_t{3} << 18;  // 3.75 MB
  // States expanded per frame slice (about 1 ms on a desktop).
  size_t frameExpansions = 1000;
  // What a caller that waits for the answer (the hint button) may still spend: states expanded,
  // and wall time (0: no limit), whichever ends first; so a slow device answers in time too.
  size_t waitExpansions = 15000;
  double waitSeconds = 0.015;
};

class Analysis {
 public:
  enum class Verdict {
    Unknown,     // not proved either way (yet, or the budget ended)
    Solvable,    // a sequence of moves wins the board
    Unsolvable,  // proved: no sequence of moves wins the board
  };

  struct Hint {
    Move move;
    bool shortest = false;  // the first move of a shortest solution (else of some solution)
    int movesLeft = 0;      // the length of that solution
  };

  explicit Analysis(AnalysisBudget budget = {}) : budget_(budget) {}

  // Starts over on the board as it is now (after every change of it).
  void Restart(const Board& board);
  // Nothing to analyse.
  void Clear();

  // One frame's slice of work; false when there was none to do (a finished analysis costs
  // nothing, and allocates nothing).
  bool Step() { return Step(budget_.frameExpansions); }
  bool Step(size_t expansions);
  // Works up to the waiting budget for an answer: a verdict and, where there is one, a hint.
  void Finish();
  // No more work will be done for this board.
  bool Finished() const { return !task_.has_value(); }

  Verdict GetVerdict() const { return verdict_; }
  // The best move known: of a shortest solution once proved, else of the best solution found;
  // nothing on a won or unsolvable board, or while no solution is known.
  std::optional<Hint> BestHint() const;
  // States expanded for this board so far.
  size_t Expanded() const;
  const AnalysisBudget& Budget() const { return budget_; }

 private:
  void TakeResult(const SolveResult& r);

  AnalysisBudget budget_;
  Board board_;
  std::optional<SolveTask> task_;
  size_t expanded_ = 0;  // by searches that have ended
  Verdict verdict_ = Verdict::Unknown;
  std::vector<Move> path_;  // the best solution known for board_
  bool pathShortest_ = false;
};

}  // namespace zorvan::solver
