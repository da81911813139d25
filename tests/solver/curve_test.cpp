#include "core/solver/curve.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/solver/deal.h"
#include "tests/solver/curve_checks.h"

namespace {

using namespace zorvan::solver;

std::vector<CurvePoint> InOrder(const std::vector<CurvePoint>& pool,
                                const std::vector<size_t>& order) {
  std::vector<CurvePoint> out;
  for (size_t i : order) out.push_back(pool[i]);
  return out;
}

TEST(Curve, MeasuresDropsRisesPlateausAndBreathers) {
  const CurveRules rules{.breather_every = 3, .plateau = 2, .gentle_levels = 0};
  // score, colours, holders, par
  const std::vector<CurvePoint> levels = {
      {1.0, 3, 5, 4}, {2.0, 5, 7, 6}, {1.5, 4, 6, 6},  // a rise of two, a breather at 3
      {2.0, 2, 4, 6}, {2.0, 3, 5, 6}, {2.0, 3, 5, 9},  // a drop of two, a run of three scores
      {3.0, 3, 6, 9}, {4.0, 3, 4, 9},                  // a holder drop of two
  };
  const CurveFigures f = MeasureCurve(levels, rules);
  EXPECT_EQ(f.levels, 8u);
  EXPECT_EQ(f.colour_drops, 2);
  EXPECT_EQ(f.colour_big_drops, 1);
  EXPECT_EQ(f.colour_big_rises, 1);
  EXPECT_EQ(f.holder_drops, 3);
  EXPECT_EQ(f.holder_big_drops, 2);
  EXPECT_EQ(f.holder_big_rises, 1);
  EXPECT_EQ(f.longest_plateau, 3);
  EXPECT_EQ(f.long_plateaus, 1);
  EXPECT_EQ(f.longest_par_run, 4);
  EXPECT_EQ(f.breather_slots, 2);  // levels 3 and 6
  EXPECT_EQ(f.breathers, 1);
  EXPECT_EQ(f.first_score, 1.0);
  EXPECT_EQ(f.last_score, 4.0);
}

// A pool whose scores grow with its colours, as real ones do, but loosely: the order keeps every
// rule, follows on from the levels before it and takes every board when asked for more.
TEST(Curve, OrdersAPoolSoThatEveryRuleHolds) {
  Random random(42);
  std::printf("seed 42\n");
  std::vector<CurvePoint> pool;
  for (int i = 0; i < 3000; ++i) {
    const int colours = random.Between(3, 8);
    const int empty = random.Between(1, 3);
    const double score = colours * 5 + (2 - empty) * 8 + random.Below(2000) / 100.0;
    pool.push_back({std::max(0.0, score), colours, colours + empty, colours * 3 + random.Below(9)});
  }
  const std::vector<CurvePoint> before = {{1.0, 2, 4, 5}, {1.5, 2, 4, 7}};
  const CurveRules rules;
  const auto order = OrderCurve(pool, 400, before, rules);
  ASSERT_EQ(order.size(), 400u);
  std::vector<CurvePoint> levels = before;
  for (const CurvePoint& p : InOrder(pool, order)) levels.push_back(p);
  const CurveFigures f = MeasureCurve(levels, rules);
  curve_checks::ExpectTheRulesHold("400 of 3000", f);
  EXPECT_GT(f.last_colours, f.first_colours + 2);
  EXPECT_GT(f.last_score, f.first_score + 20);

  std::vector<size_t> all = OrderCurve({pool.begin(), pool.begin() + 5}, 9, {}, rules);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<size_t>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(OrderCurve(pool, 0, {}, rules).empty());
}

// The rules the other players bring: each breather lower by every other measure too (or at 0), no
// trap among the first levels, no run of one shape over the cap, the longest boards only at the
// end, and the strongest player's measure at least end_least over the last levels.
TEST(Curve, KeepsThePlayersRules) {
  Random random(43);
  std::printf("seed 43\n");
  std::vector<CurvePoint> pool;
  for (int i = 0; i < 4000; ++i) {
    const int colours = random.Between(3, 6);
    const int empty = random.Between(2, 3);
    const double score = colours * 10 + (3 - empty) * 6 + random.Below(1500) / 100.0;
    CurvePoint p{score, colours, colours + empty, colours * 3 + random.Below(9)};
    p.others = {score + random.Below(600) / 100.0, random.Below(3) == 0 ? 0.0 : score / 4,
                random.Below(4000) / 100.0};
    p.trap = random.Below(4) == 0;
    pool.push_back(p);
  }
  CurveRules rules;
  rules.max_shape_run = 25;
  rules.trap_free_levels = 150;
  rules.long_par = 22;
  rules.long_par_levels = 40;
  rules.end_levels = 40;
  rules.end_measure = 2;
  rules.end_least = 10;
  const size_t count = 300;
  const std::vector<CurvePoint> levels = InOrder(pool, OrderCurve(pool, count, {}, rules));
  ASSERT_EQ(levels.size(), count);
  const CurveFigures f = MeasureCurve(levels, rules);
  curve_checks::ExpectTheRulesHold("300 of 4000, the players' rules", f);
  EXPECT_LE(f.longest_shape_run, rules.max_shape_run);
  for (size_t i = 0; i < count; ++i) {
    const size_t no = i + 1;
    const CurvePoint& p = levels[i];
    EXPECT_FALSE(no <= 150 && p.trap) << "level " << no;
    EXPECT_FALSE(p.par > rules.long_par && no + 40 <= count) << "level " << no;
    const bool breather = no % 10 == 0 && no < count;
    EXPECT_FALSE(no + 40 > count && !breather && p.others[2] < 10) << "level " << no;
    if (!breather) continue;
    for (size_t j = 0; j < p.others.size(); ++j) {
      if (p.others[j] == 0) continue;
      EXPECT_LT(p.others[j], levels[i - 1].others[j] - rules.breather_margin) << no << " " << j;
      EXPECT_LT(p.others[j], levels[i + 1].others[j] - rules.breather_margin) << no << " " << j;
    }
  }
}

}  // namespace
