#include "core/solver/players.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/solver/deal.h"
#include "core/solver/solver.h"

namespace {

using namespace zorvan::solver;

constexpr uint64_t kSeed = 19;

struct Level {
  Board board;
  int par = 0;
};

// Scrambled boards of 5 to 9 colours with one or two empty holders, with their pars.
std::vector<Level> FixedLevels() {
  std::vector<Level> levels;
  const int shapes[][2] = {{5, 2}, {6, 2}, {7, 2}, {8, 2}, {6, 1}, {9, 2}};
  uint64_t seed = 40;
  for (const auto& shape : shapes) {
    Random random(++seed);
    Board board = SolvedBoard(shape[0], shape[1], 4);
    Scramble(board, 60, random);
    const SolveResult r = Solve(board);
    if (r.status == SolveStatus::Solved)
      levels.push_back({board, static_cast<int>(r.moves.size())});
  }
  return levels;
}

TEST(Players, EachIsSeededAndReproducible) {
  const Level level = FixedLevels().at(2);
  std::printf("seed %llu\n", static_cast<unsigned long long>(kSeed));
  for (const PlayerKind& player : Players()) {
    SCOPED_TRACE(player.name);
    const LevelFigures a = PlayLevel(player, level.board, level.par, 40, kSeed);
    const LevelFigures b = PlayLevel(player, level.board, level.par, 40, kSeed);
    EXPECT_EQ(a.games, b.games);
    EXPECT_EQ(a.wins, b.wins);
    EXPECT_EQ(a.over_par, b.over_par);
    EXPECT_EQ(a.difficulty, b.difficulty);
    for (uint64_t game = 0; game < 5; ++game) {
      Random r1(kSeed + game), r2(kSeed + game);
      const int budget = PlayersBudget(level.par);
      const GameRecord g1 = PlayGame(player, level.board, budget, r1);
      const GameRecord g2 = PlayGame(player, level.board, budget, r2);
      EXPECT_EQ(g1.won, g2.won);
      EXPECT_EQ(g1.moves, g2.moves);
      EXPECT_EQ(g1.stuck, g2.stuck);
    }
  }
  // The weak player's games differ from seed to seed.
  const PlayerKind& weak = Players().front();
  int differ = 0;
  for (uint64_t s = 0; s < 8; ++s) {
    Random r1(s), r2(s + 100);
    differ +=
        PlayGame(weak, level.board, 200, r1).moves != PlayGame(weak, level.board, 200, r2).moves;
  }
  EXPECT_GT(differ, 0);
}

TEST(Players, StrongerPlayersWinAtLeastAsOften) {
  const std::vector<Level> levels = FixedLevels();
  ASSERT_GE(levels.size(), 5u);
  std::vector<int> wins(Players().size());
  std::vector<int> games(Players().size());
  for (size_t p = 0; p < Players().size(); ++p) {
    for (const Level& level : levels) {
      const LevelFigures f = PlayLevel(Players()[p], level.board, level.par, 60, kSeed);
      wins[p] += f.wins;
      games[p] += f.games;
    }
    std::printf("%s: %d of %d games won\n", Players()[p].name, wins[p], games[p]);
  }
  for (size_t p = 1; p < Players().size(); ++p) {
    EXPECT_GE(double(wins[p]) / games[p], double(wins[p - 1]) / games[p - 1])
        << Players()[p].name << " against " << Players()[p - 1].name;
  }
  EXPECT_LT(double(wins[0]) / games[0], double(wins.back()) / games.back())
      << "the weakest and the strongest play differently";
}

TEST(Players, StuckWhenNoMoveIsLeft) {
  // Holders of two: the only move is the 1 onto the lone 1; then neither top has a place.
  Board board{2, {{0, 1}, {1}, {0, 2}}};
  ASSERT_EQ(CheckBoard(board), "");
  for (const PlayerKind& player : Players()) {
    SCOPED_TRACE(player.name);
    Random random(kSeed);
    const GameRecord g = PlayGame(player, board, 50, random);
    EXPECT_FALSE(g.won);
    EXPECT_TRUE(g.stuck);
    EXPECT_LE(g.moves, 3);
    const LevelFigures f = PlayLevel(player, board, 3, 20, kSeed);
    EXPECT_EQ(f.stuck_early, 1.0);
    EXPECT_EQ(f.difficulty, 100.0);
  }
  // A budget that runs out is not being stuck.
  const Level level = FixedLevels().at(3);
  Random random(kSeed);
  const GameRecord g = PlayGame(Players().front(), level.board, 2, random);
  EXPECT_FALSE(g.won);
  EXPECT_FALSE(g.stuck);
}

// Whether a weak player can be stuck within three moves is decided over every such game: the
// boards where some game is stuck early say yes, and no seeded game is stuck early on the others.
TEST(Players, CanBeStuckEarlyOverEveryShortGame) {
  struct Case {
    const char* name;
    Board board;
    bool want;
  } cases[] = {
      {"stuck at once", {2, {{0, 1}, {1, 0}}}, true},
      {"stuck after the only move", {2, {{0, 1}, {1}, {0, 2}}}, true},
      {"won in one move", {4, {{1, 1, 1}, {0, 0, 0, 0}, {1}, {}}}, false},
      {"two empty holders", {4, {{0, 1, 0, 1}, {1, 0, 1, 0}, {}, {}}}, false},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(CheckBoard(c.board), "") << c.name;
    EXPECT_EQ(CanBeStuckEarly(c.board), c.want) << c.name;
    if (!c.want) {
      EXPECT_EQ(PlayLevel(Players().front(), c.board, 1, 200, kSeed).stuck_early, 0) << c.name;
    }
  }
  for (const Level& level : FixedLevels()) {
    if (PlayLevel(Players().front(), level.board, level.par, 200, kSeed).stuck_early > 0) {
      EXPECT_TRUE(CanBeStuckEarly(level.board));
    }
  }
}

// Each player's difficulty becomes a percentile rank, so a player with a wide spread weighs no
// more than one with a narrow one; ties share their mean rank.
TEST(Players, AgreedDifficultyAveragesPercentileRanks) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> d;
    std::vector<double> want;
  } cases[] = {
      {"one player", {{5, 1, 3}}, {100, 0, 50}},
      {"wide and narrow spread weigh alike", {{90, 10, 50}, {0.1, 0.3, 0.2}}, {50, 50, 50}},
      {"ties", {{0, 0, 0, 7}}, {100.0 / 3, 100.0 / 3, 100.0 / 3, 100}},
      {"one level", {{4}, {9}}, {50}},
      {"no levels", {{}, {}}, {}},
  };
  for (const auto& c : cases) {
    const std::vector<double> got = AgreedDifficulty(c.d);
    ASSERT_EQ(got.size(), c.want.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-9) << c.name;
  }
}

TEST(Players, RankCorrelation) {
  struct Case {
    const char* name;
    std::vector<double> a, b;
    double want;
  } cases[] = {
      {"same order", {1, 2, 3, 4}, {10, 20, 30, 40}, 1.0},
      {"reversed", {1, 2, 3, 4}, {4, 3, 2, 1}, -1.0},
      {"ties share a rank", {1, 2, 3, 4}, {1, 2, 2, 4}, 4.5 / std::sqrt(22.5)},
      {"one swap of five", {1, 2, 3, 4, 5}, {1, 3, 2, 4, 5}, 0.9},
      {"no variation", {1, 2, 3}, {5, 5, 5}, 0.0},
      {"too short", {1}, {2}, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(RankCorrelation(c.a, c.b), c.want, 1e-9) << c.name;
  }
}

}  // namespace
