/*
 * Checks the solver against rule_checker, which judges moves, wins and shortest lengths apart from
 * the solver, so a rule error in the solver cannot confirm itself. Small random boards are
 * compared with breadth-first search; the larger deals are mostly judged by replaying the returned
 * moves. Each random test runs on a fixed seed, so its boards depend on the order of the draws:
 * adding or moving a draw changes the boards after it.
 */
#include "core/solver/solver.h"

#include <gtest/gtest.h>

#include "core/solver/deal.h"
#include "tests/solver/rule_checker.h"

namespace {

using namespace zorvan::solver;

// Plays the moves with the independent checker: every one legal, the end won.
::testing::AssertionResult WinsTheBoard(const Board& board, const SolveResult& result) {
  rule_checker::Holders h = board.holders;
  for (size_t i = 0; i < result.moves.size(); ++i) {
    const auto m = result.moves[i];
    // Legality depends on what the earlier moves left behind, so each move is tested just before
    // it is played. An empty move list passes only if the board is already won.
    if (!rule_checker::CanMove(h, board.capacity, m.from, m.to)) {
      return ::testing::AssertionFailure()
             << "move " << i << " (" << m.from << ">" << m.to << ") is not legal";
    }
    rule_checker::DoMove(h, m.from, m.to);
  }
  if (!rule_checker::Won(h)) return ::testing::AssertionFailure() << "the board is not won";
  return ::testing::AssertionSuccess();
}

// A small random board: 2 to 4 groups, 0 to 2 extra holders, capacity 2 to 4, sometimes with a
// ball taken away or an extra ball of a group, so group sizes differ from the capacity.
Board SmallBoard(Random& random) {
  const int groups = random.Between(2, 4);
  const int capacity = random.Between(2, 4);
  Board b = RandomDeal(groups, random.Between(0, 2), capacity, random);
  // Needs the first `groups` holders to be filled ones, since pop_back on an empty vector is
  // undefined. The shuffle must therefore come after this step.
  if (random.Below(3) == 0) b.holders[random.Below(groups)].pop_back();
  // With no extra holders the last one may already be full; the size test keeps the extra ball
  // within the capacity.
  if (random.Below(3) == 0 && b.holders.back().size() < static_cast<size_t>(capacity)) {
    b.holders.back().push_back(random.Below(groups));
  }
  // The solver must map its moves back to any holder order.
  for (int i = static_cast<int>(b.holders.size()) - 1; i > 0; --i) {
    // Fisher-Yates shuffle from the end; drawing from i + 1 places lets a holder stay where it is.
    std::swap(b.holders[i], b.holders[random.Below(i + 1)]);
  }
  return b;
}

TEST(Solver, MatchesBreadthFirstSearchOnSmallBoards) {
  const uint64_t seed = 20240611;
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  Random random(seed);
  int unsolvable = 0;
  for (int i = 0; i < 400; ++i) {
    const Board board = SmallBoard(random);
    const int shortest = rule_checker::ShortestByBfs(board.holders, board.capacity);
    const SolveResult r = Solve(board);
    // An unsolvable board has no length to compare with, so its bound need only stay within 1 <<
    // 20. On a solvable board the bound may not pass the true length: 7 for a board won in 6 moves
    // fails.
    EXPECT_LE(LowerBound(board), shortest < 0 ? 1 << 20 : shortest) << "board " << i;
    if (shortest < 0) {
      ++unsolvable;
      EXPECT_EQ(r.status, SolveStatus::NoSolution) << "board " << i;
      continue;
    }
    ASSERT_EQ(r.status, SolveStatus::Solved) << "board " << i;
    EXPECT_EQ(static_cast<int>(r.moves.size()), shortest) << "board " << i;
    EXPECT_TRUE(r.proven_optimal) << "board " << i;
    EXPECT_EQ(r.lower_bound, shortest) << "board " << i;
    EXPECT_TRUE(WinsTheBoard(board, r)) << "board " << i;
  }
  // Both answers must have been asked for.
  EXPECT_GT(unsolvable, 20);
  // Of the 400 boards, 21 to 379 must be unsolvable, or a change to SmallBoard could leave one
  // branch above almost untested.
  EXPECT_LT(unsolvable, 380);
}

// A search that proves there is no solution has visited every reachable state, each once: a
// child's holders out of order, or a state told apart from itself, stores more.
TEST(Solver, AProofOfNoSolutionStoresEachReachableStateOnce) {
  const uint64_t seed = 20261225;
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  Random random(seed);
  std::vector<Board> unsolvable;
  // Solvable boards are dropped, so the loop ends only once SmallBoard has produced 40 unsolvable
  // ones.
  while (unsolvable.size() < 40) {
    Board board = SmallBoard(random);
    if (rule_checker::ShortestByBfs(board.holders, board.capacity) < 0) {
      unsolvable.push_back(std::move(board));
    }
  }
  for (size_t i = 0; i < unsolvable.size(); ++i) {
    const Board& board = unsolvable[i];
    const SolveResult r = Solve(board);
    ASSERT_EQ(r.status, SolveStatus::NoSolution) << "unsolvable board " << i;
    // A lower count would mean the proof skipped a state. Equality also needs both sides to agree
    // on which boards are the same state.
    EXPECT_EQ(r.states_stored, rule_checker::CountReachable(board.holders, board.capacity))
        << "unsolvable board " << i;
  }
}

// Each move costs one, so a bound that falls by at most one per move is consistent: the bound
// before a move is never above one plus the bound after it.
TEST(Solver, LowerBoundChangesByAtMostOnePerMove) {
  const uint64_t seed = 77;
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  Random random(seed);
  for (int game = 0; game < 50; ++game) {
    Board board = RandomDeal(6, 2, 4, random);
    int bound = LowerBound(board);
    for (int step = 0; step < 40; ++step) {
      const std::vector<Move> legal = LegalMoves(board);
      // A stuck board ends this game early, as there is no move left to draw.
      if (legal.empty()) break;
      Apply(board, legal[random.Below(static_cast<int>(legal.size()))]);
      const int next = LowerBound(board);
      ASSERT_LE(std::abs(next - bound), 1) << "game " << game << " step " << step;
      // The bound must be zero on won boards and on no others, so zero can serve as a test for the
      // win.
      ASSERT_EQ(next == 0, rule_checker::Won(board.holders)) << "game " << game;
      bound = next;
    }
  }
}

TEST(Solver, TwelveColourDealsAreSolvedAndReplayed) {
  const uint64_t seed = 5;
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  Random random(seed);
  for (int i = 0; i < 3; ++i) {
    const Board board = RandomDeal(12, 2, 4, random);
    const SolveResult r = Solve(board);
    ASSERT_EQ(r.status, SolveStatus::Solved) << "deal " << i;
    // Optimality is not demanded here: a longer solution passes if it replays and is no shorter
    // than the reported bound.
    EXPECT_TRUE(WinsTheBoard(board, r)) << "deal " << i;
    EXPECT_LE(r.lower_bound, static_cast<int>(r.moves.size()));
    EXPECT_GT(r.states_expanded, 0u);
    EXPECT_GT(r.peak_memory_bytes, 0u);
  }
}

// Each group from 0 to 11 has exactly four balls, the capacity, so the board is lost through its
// arrangement and not through a missing ball.
TEST(Solver, AnUnsolvableTwelveColourDealIsProved) {
  // Found among seeded random deals: no sequence of moves wins it.
  const Board board{4,
                    {{7, 3, 7, 0},
                     {2, 5, 1, 6},
                     {4, 2, 0, 0},
                     {6, 11, 10, 8},
                     {1, 11, 10, 10},
                     {2, 11, 3, 6},
                     {8, 5, 3, 9},
                     {4, 5, 2, 8},
                     {6, 7, 10, 1},
                     {9, 9, 4, 11},
                     {8, 4, 5, 3},
                     {1, 7, 0, 9},
                     {},
                     {}}};
  const SolveResult r = Solve(board);
  EXPECT_EQ(r.status, SolveStatus::NoSolution);
  EXPECT_TRUE(r.moves.empty());
  // Few states are reachable from it, so plain search can confirm.
  EXPECT_EQ(rule_checker::ShortestByBfs(board.holders, board.capacity), -1);
}

TEST(Solver, AWonBoardNeedsNoMove) {
  // Three kinds of won board: one group per holder without filling it, no holders at all, and only
  // empty holders.
  for (const Board& board : {Board{4, {{1, 1}, {0}, {}}}, Board{4, {}}, Board{3, {{}, {}}}}) {
    const SolveResult r = Solve(board);
    EXPECT_EQ(r.status, SolveStatus::Solved);
    EXPECT_TRUE(r.moves.empty());
    EXPECT_TRUE(r.proven_optimal);
    EXPECT_EQ(r.lower_bound, 0);
  }
}

TEST(Solver, ABudgetTooSmallSaysWhatItProved) {
  Random random(11);
  const Board board = RandomDeal(12, 2, 4, random);
  const SolveResult full = Solve(board);
  // The checks below use this length as the true minimum, which holds only if it was proven.
  ASSERT_TRUE(full.proven_optimal);
  const int shortest = static_cast<int>(full.moves.size());

  SolveOptions none;
  none.quick_states = 0;
  none.max_states = 50;
  const SolveResult starved = Solve(board, none);
  EXPECT_EQ(starved.status, SolveStatus::BudgetExhausted);
  EXPECT_FALSE(starved.proven_optimal);
  // Running out of budget must still leave a valid bound, one that does not exceed the true
  // shortest length.
  EXPECT_LE(starved.lower_bound, shortest);

  SolveOptions quick_only;
  quick_only.prove_optimal = false;
  const SolveResult found = Solve(board, quick_only);
  ASSERT_EQ(found.status, SolveStatus::Solved);
  EXPECT_TRUE(WinsTheBoard(board, found));
  EXPECT_GE(static_cast<int>(found.moves.size()), shortest);
  EXPECT_LE(found.lower_bound, shortest);
  // Optimality may be claimed exactly when the length meets the bound: 40 moves with bound 40 is
  // proven, 41 with bound 40 is not.
  EXPECT_EQ(found.proven_optimal, static_cast<int>(found.moves.size()) == found.lower_bound);
}

}  // namespace
