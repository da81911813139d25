// The board analysis behind the hint and the "no more moves" notice: every claim it makes is
// checked against the stored solutions and the independent rule checker.
#include "core/solver/analysis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/solver/deal.h"
#include "tests/solver/rule_checker.h"

namespace {

using namespace zorvan::solver;

struct ShippedLevel {
  std::string name;
  Board board;
  int storedLength = 0;
};

std::vector<ShippedLevel> ShippedLevels() {
  std::vector<ShippedLevel> out;
  for (const char* mode : {"Easy", "Normal", "Hard"}) {
    const std::string base = std::string(ZORVAN_SOURCE_DIR) + "/assets/levels/" + mode;
    std::ifstream levels(base + ".json"), solutions(base + ".solutions.json");
    std::stringstream lt, st;
    lt << levels.rdbuf();
    st << solutions.rdbuf();
    const auto lv = nlohmann::json::parse(lt.str()).at("levels");
    const auto sv = nlohmann::json::parse(st.str()).at("levels");
    for (size_t i = 0; i < lv.size(); ++i) {
      ShippedLevel l{std::string(mode) + " " + std::to_string(i + 1),
                     {4, {}},
                     sv.at(i).at("length").get<int>()};
      for (const auto& c : lv[i].at("map"))
        l.board.holders.push_back(c.at("values").get<std::vector<int>>());
      out.push_back(std::move(l));
    }
  }
  return out;
}

// As the game does it: a slice a frame until the analysis has nothing left to do.
void RunToTheEnd(Analysis& a) {
  for (int frames = 0; a.Step(); ++frames) ASSERT_LT(frames, 100000);
}

// The hint's moves, played with the independent rule checker: every one legal, the end won.
// The number of moves, or -1.
int FollowHints(Board board, Analysis& a, bool wantShortest) {
  int moves = 0;
  rule_checker::Holders h = board.holders;
  while (!rule_checker::Won(h)) {
    RunToTheEnd(a);
    const auto hint = a.BestHint();
    if (!hint || (wantShortest && !hint->shortest) || hint->movesLeft <= 0) return -1;
    if (!rule_checker::CanMove(h, board.capacity, hint->move.from, hint->move.to)) return -1;
    rule_checker::DoMove(h, hint->move.from, hint->move.to);
    Apply(board, hint->move);
    a.Restart(board);
    if (++moves > 1000) return -1;
  }
  return moves;
}

TEST(Analysis, HintsFollowedFromTheStartWinEveryShippedLevelInItsStoredLength) {
  const auto levels = ShippedLevels();
  ASSERT_EQ(levels.size(), 3000u);
  for (const auto& l : levels) {
    Analysis a;
    a.Restart(l.board);
    EXPECT_EQ(FollowHints(l.board, a, true), l.storedLength) << l.name;
  }
}

// Random playouts of shipped levels: at every state the analysis decides, within its budget,
// and each verdict holds: "cannot be won" is confirmed by the checker's breadth-first search over
// every reachable state, "can be won" by playing the hints to a win.
TEST(Analysis, RandomPlayoutsGetOnlyProvedVerdicts) {
  const uint64_t seed = 20251224;
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  Random random(seed);
  const auto levels = ShippedLevels();
  int unsolvable = 0, solvable = 0, unknown = 0;
  for (int playout = 0; playout < 120; ++playout) {
    const auto& level = levels[random.Below(static_cast<int>(levels.size()))];
    Board board = level.board;
    for (int step = 0; step < 40 && !IsWon(board); ++step) {
      const std::vector<Move> legal = LegalMoves(board);
      if (legal.empty()) break;
      Apply(board, legal[random.Below(static_cast<int>(legal.size()))]);
      if (IsWon(board)) break;
      Analysis a;
      a.Restart(board);
      RunToTheEnd(a);
      const std::string where =
          level.name + ", playout " + std::to_string(playout) + " move " + std::to_string(step + 1);
      switch (a.GetVerdict()) {
        case Analysis::Verdict::Unsolvable:
          ++unsolvable;
          EXPECT_FALSE(a.BestHint().has_value()) << where;
          EXPECT_EQ(rule_checker::ShortestByBfs(board.holders, board.capacity), -1) << where;
          break;
        case Analysis::Verdict::Solvable:
          ++solvable;
          EXPECT_GT(FollowHints(board, a, true), 0) << where;
          break;
        case Analysis::Verdict::Unknown:
          ++unknown;
          break;
      }
    }
  }
  std::printf("%d boards proved unsolvable, %d solvable, %d undecided\n", unsolvable, solvable,
              unknown);
  EXPECT_EQ(unknown, 0) << "every state met decides within the budget";
  EXPECT_GT(unsolvable, 100);
  EXPECT_GT(solvable, 1000);
}

// A budget too small to decide claims nothing: no verdict, or a solution that holds.
TEST(Analysis, ABudgetTooSmallClaimsNothingFalse) {
  Random random(5);
  for (int i = 0; i < 20; ++i) {
    const Board board = RandomDeal(12, 2, 4, random);
    const SolveResult full = Solve(board);
    AnalysisBudget tiny;
    tiny.memoryBytes = 64 << 10;
    Analysis a(tiny);
    a.Restart(board);
    RunToTheEnd(a);
    if (a.GetVerdict() == Analysis::Verdict::Unsolvable) {
      EXPECT_EQ(full.status, SolveStatus::NoSolution) << "deal " << i;
    } else if (const auto hint = a.BestHint()) {
      EXPECT_EQ(a.GetVerdict(), Analysis::Verdict::Solvable);
      EXPECT_TRUE(IsLegal(board, hint->move)) << "deal " << i;
      EXPECT_GE(hint->movesLeft, static_cast<int>(full.moves.size())) << "deal " << i;
      if (hint->shortest) {
        EXPECT_EQ(hint->movesLeft, static_cast<int>(full.moves.size())) << "deal " << i;
      }
    } else {
      EXPECT_EQ(a.GetVerdict(), Analysis::Verdict::Unknown) << "deal " << i;
    }
  }
}

// Won boards need no hint; boards the solver cannot take are left undecided.
TEST(Analysis, WonAndUntakeableBoards) {
  Analysis a;
  a.Restart({4, {{0, 0}, {1}, {}}});
  EXPECT_EQ(a.GetVerdict(), Analysis::Verdict::Solvable);
  EXPECT_FALSE(a.BestHint().has_value());
  EXPECT_TRUE(a.Finished());
  a.Restart({0, {{0, 1}, {}}});  // capacity 0
  EXPECT_EQ(a.GetVerdict(), Analysis::Verdict::Unknown);
  EXPECT_TRUE(a.Finished());
  EXPECT_FALSE(a.Step());
}

}  // namespace
