#include "core/solver/player_model.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/solver/deal.h"
#include "core/solver/solver.h"

namespace {

using namespace zorvan::solver;

// A scrambled board of `groups` colours with `empty` empty holders, and its shortest solution's
// length; the same seed scrambles the full holders the same way whatever `empty` is.
std::pair<Board, int> Scrambled(int groups, int empty, uint64_t seed) {
  Random random(seed);
  Board board = SolvedBoard(groups, empty, 4);
  Scramble(board, 60, random);
  const SolveResult r = Solve(board);
  return {board, r.status == SolveStatus::Solved ? static_cast<int>(r.moves.size()) : -1};
}

TEST(PlayerModel, IsSeededAndReproducible) {
  const auto [board, par] = Scrambled(7, 2, 11);
  ASSERT_GT(par, 0);
  const PlayerRating a = RateLevel(board, par, 5);
  const PlayerRating b = RateLevel(board, par, 5);
  std::printf("seed 5: score %.2f, won %.2f, over par %.2f, undos %.2f, restarts %.2f\n", a.score,
              a.success, a.moves_over_par, a.undos, a.restarts);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.wins, b.wins);
  EXPECT_EQ(a.undos, b.undos);
  EXPECT_EQ(a.restarts, b.restarts);
  EXPECT_NE(RateLevel(board, par, 6).score, a.score) << "another seed plays other games";

  Random r1(3), r2(3);
  const PlayRecord p1 = PlayOnce(board, 100, r1, {});
  const PlayRecord p2 = PlayOnce(board, 100, r2, {});
  EXPECT_EQ(p1.won, p2.won);
  EXPECT_EQ(p1.moves, p2.moves);
  EXPECT_EQ(p1.undos, p2.undos);
}

TEST(PlayerModel, WinsAOneMoveLevelAtOnceAndStopsAtTheBudgetOrWithoutAMove) {
  const Board one_move{4, {{1, 1, 1}, {0, 0, 0, 0}, {1}, {}}};
  const PlayerRating r = RateLevel(one_move, 1, 1);
  EXPECT_EQ(r.success, 1.0);
  EXPECT_LT(r.moves_over_par, 0.5);
  EXPECT_LT(r.score, 5);
  EXPECT_EQ(r.budget, 1 * 2 + 10);

  Random random(1);
  const PlayRecord no_budget = PlayOnce(one_move, 0, random, {});
  EXPECT_FALSE(no_budget.won);
  EXPECT_EQ(no_budget.moves, 0);
  // Full holders and no empty one: no legal move, so the game is lost at once.
  const PlayRecord stuck = PlayOnce({2, {{0, 1}, {1, 0}}}, 50, random, {});
  EXPECT_FALSE(stuck.won);
  EXPECT_EQ(stuck.moves, 0);
}

// The same scrambles with fewer empty holders, and with more colours, are harder for the model;
// boards with one empty holder that it cannot win often score high.
TEST(PlayerModel, ScoresRiseWithFewerEmptyHoldersAndMoreColours) {
  double three = 0, one = 0, few_colours = 0, many_colours = 0;
  int pairs = 0;
  for (uint64_t seed = 1; pairs < 8 && seed < 200; ++seed) {
    const auto [easy, easy_par] = Scrambled(7, 3, seed);
    const auto [hard, hard_par] = Scrambled(7, 1, seed);
    if (hard_par < 0) continue;  // no solution with one empty holder
    const auto [small, small_par] = Scrambled(4, 2, seed);
    const auto [large, large_par] = Scrambled(11, 2, seed);
    ASSERT_GT(small_par, 0);
    ASSERT_GT(large_par, 0);
    three += RateLevel(easy, easy_par, seed).score;
    one += RateLevel(hard, hard_par, seed).score;
    few_colours += RateLevel(small, small_par, seed).score;
    many_colours += RateLevel(large, large_par, seed).score;
    ++pairs;
  }
  ASSERT_EQ(pairs, 8);
  std::printf(
      "mean score of 8 boards: 7 colours with 3 empty %.1f, with 1 empty %.1f; "
      "2 empty with 4 colours %.1f, with 11 colours %.1f\n",
      three / 8, one / 8, few_colours / 8, many_colours / 8);
  EXPECT_GT(one, three + 8 * 10);
  EXPECT_GT(many_colours, few_colours + 8 * 10);
}

}  // namespace
