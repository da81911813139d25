/*
 * Checks that a solver search can be paused and resumed without changing its outcome. Each board
 * is solved in one call as the reference, then again by a task stepped until it reports
 * completion, and the two results are compared field by field. A second test reads the task's
 * result between steps, to see a solution appear while its proof is still pending.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "core/solver/deal.h"
#include "core/solver/solver.h"

namespace {

using namespace zorvan::solver;

// A search run in slices of any size ends exactly as the search run at once: the same status,
// moves, proof and work.
TEST(SolveTask, SlicesGiveTheResultOfOneRun) {
  const uint64_t seed = 4242;
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  Random random(seed);
  // The first board is already sorted; the second has two full holders with tops 1 and 0, so no
  // move is legal.
  std::vector<Board> boards = {Board{4, {{1, 1}, {0}, {}}}, Board{2, {{0, 1}, {1, 0}}}};
  for (int i = 0; i < 6; ++i) boards.push_back(RandomDeal(random.Between(5, 12), 2, 4, random));
  for (int i = 0; i < 4; ++i) boards.push_back(RandomDeal(6, 0, 4, random));  // mostly stuck
  int unsolvable = 0;
  for (size_t b = 0; b < boards.size(); ++b) {
    const SolveResult whole = Solve(boards[b]);
    unsolvable += whole.status == SolveStatus::NoSolution;
    for (const size_t slice : {size_t{1}, size_t{7}, size_t{1000}}) {
      SolveTask task(boards[b]);
      int steps = 0;
      // Step returns true on the finishing call, so steps counts unfinished calls alone: with
      // slice 7, three of them allow at most 21 expansions.
      while (!task.Step(slice)) {
        ++steps;
        // Stops the test if a task never finishes.
        ASSERT_LT(steps, 10'000'000) << "board " << b;
        EXPECT_LE(task.Expanded(), slice * static_cast<size_t>(steps)) << "board " << b;
      }
      const SolveResult& r = task.Result();
      EXPECT_EQ(r.status, whole.status) << "board " << b << ", slice " << slice;
      EXPECT_EQ(r.moves, whole.moves) << "board " << b << ", slice " << slice;
      EXPECT_EQ(r.proven_optimal, whole.proven_optimal) << "board " << b << ", slice " << slice;
      EXPECT_EQ(r.lower_bound, whole.lower_bound) << "board " << b << ", slice " << slice;
      EXPECT_EQ(r.states_expanded, whole.states_expanded) << "board " << b << ", slice " << slice;
      EXPECT_EQ(task.MemoryBytes(), 0u) << "a finished task holds no search";
    }
  }
  // Keeps the no-solution comparison from passing unexercised.
  EXPECT_GT(unsolvable, 0) << "a proof of no solution was asked for";
}

// While it runs, a task tells a found solution before it is proved shortest.
TEST(SolveTask, ASolutionIsKnownBeforeItIsProvedShortest) {
  Random random(9);
  const Board board = RandomDeal(12, 2, 4, random);
  // The slice must be small enough for a pause to fall between finding and proving.
  SolveTask task(board);
  bool seenUnproved = false;
  while (!task.Step(50)) {
    const SolveResult& r = task.Result();
    if (r.status == SolveStatus::Solved && !r.proven_optimal) seenUnproved = true;
    if (r.status == SolveStatus::Solved) {
      EXPECT_FALSE(r.moves.empty());
    }
  }
  EXPECT_TRUE(task.Result().proven_optimal);
  EXPECT_TRUE(seenUnproved) << "the quick search's solution came first";
}

}  // namespace
