#pragma once
// Shortest solutions of a board: the fewest single-ball moves that win it, or a proof that no
// sequence of moves wins it. Pure C++: the level generator, the tests and a hint feature use it.
//
// How: holder order does not matter, so a state is its holders sorted and packed into a few
// words; a hash set of packed states detects every repeated state exactly (never a lossy hash),
// so a search that runs out of states to visit has proved there is no solution. A quick
// weighted best-first search finds a good solution first; then A* with an admissible and
// consistent lower bound (see LowerBound in solver.cpp) proves it shortest or finds a shorter
// one. When the budget ends first, the best solution found is returned with the lower bound
// proved so far.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/solver/board.h"

namespace zorvan::solver {

// Thrown for a board the solver cannot take: capacity below 1, more balls in a holder than the
// capacity, negative group ids, or a board too large for the packed state (see Solve).
class BoardError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

enum class SolveStatus {
  Solved,           // moves win the board (proven shortest when proven_optimal)
  NoSolution,       // proved: no sequence of moves wins the board
  BudgetExhausted,  // the budget ended before any solution was found
};

struct SolveOptions {
  // States stored by one search (each state costs about 40 bytes with 14 holders of 4).
  size_t max_states = 3'000'000;
  // Cap on the solver's own data structures, bytes.
  size_t max_memory_bytes = size_t{256} << 20;
  // States the quick search may store before A* starts; 0 skips it.
  size_t quick_states = 200'000;
  // Weight of the lower bound in the quick search's order (g + weight * h), at least 1.
  double quick_weight = 3.0;
  // False: stop after the quick search (a solution, not proven shortest unless it meets the bound).
  bool prove_optimal = true;
};

struct SolveResult {
  SolveStatus status = SolveStatus::BudgetExhausted;
  std::vector<Move> moves;       // indices into the input's holder order
  bool proven_optimal = false;   // no shorter solution exists
  int lower_bound = 0;           // no solution has fewer moves than this
  size_t states_expanded = 0;    // states whose moves were generated, both searches
  size_t states_stored = 0;      // distinct states kept, both searches
  size_t peak_memory_bytes = 0;  // largest footprint of the solver's own data structures
  double seconds = 0;            // wall time of the call
};

// The admissible lower bound of a board: no solution is shorter (see solver.cpp).
int LowerBound(const Board& board);

// Throws BoardError for a board CheckBoard refuses, and for one the packed state cannot hold:
// more than 255 holders, or capacity * bits per ball above 64 (bits per ball: enough for the
// largest group id + 1, e.g. 4 bits up to 15 groups, so capacity up to 16).
SolveResult Solve(const Board& board, const SolveOptions& options = {});

// The same search in slices, so that a caller can spread it over frames: each Step expands at
// most the given number of states. Solve is one task run to its end; the two give the same
// result.
class SolveTask {
 public:
  // Throws BoardError as Solve does.
  explicit SolveTask(const Board& board, const SolveOptions& options = {});
  ~SolveTask();
  SolveTask(SolveTask&&) noexcept;
  SolveTask& operator=(SolveTask&&) noexcept;

  // Expands up to `expansions` more states; true once the search has ended.
  bool Step(size_t expansions);
  bool Done() const;
  // What is known so far, final once Done: Solved as soon as a solution is found (its moves the
  // best found yet, proven_optimal once proved), NoSolution once proved, else BudgetExhausted.
  const SolveResult& Result() const;
  // States expanded so far, both searches.
  size_t Expanded() const;
  // The footprint of the running search's data structures, bytes (0 once done).
  size_t MemoryBytes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zorvan::solver
