#pragma once
// The curve's rules as test expectations, for the shipped files, the generator and the order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/solver/curve.h"

namespace curve_checks {

// Prints the figures under `name`, then expects every rule to hold: no step of colours or holders
// larger than one, no long run of one score, every breather easier than its neighbours, no
// 50-level block easier than the one before, no spike, a gentle start.
inline void ExpectTheRulesHold(const std::string& name, const zorvan::solver::CurveFigures& f) {
  std::printf(
      "%s: %zu levels; colour drops %d (by more than one %d, rises by more than one %d); holder "
      "drops %d (%d, %d); longest run of one score %d, of one par %d; breathers %d of %d; "
      "50-level blocks easier than the one before %d; spikes %d; steep start %d; colours %.2f -> "
      "%.2f, score %.1f -> %.1f\n",
      name.c_str(), f.levels, f.colour_drops, f.colour_big_drops, f.colour_big_rises,
      f.holder_drops, f.holder_big_drops, f.holder_big_rises, f.longest_plateau, f.longest_par_run,
      f.breathers, f.breather_slots, f.block_drops, f.spikes, f.steep_start, f.first_colours,
      f.last_colours, f.first_score, f.last_score);
  EXPECT_EQ(f.colour_big_drops, 0) << name;
  EXPECT_EQ(f.colour_big_rises, 0) << name;
  EXPECT_EQ(f.holder_big_drops, 0) << name;
  EXPECT_EQ(f.holder_big_rises, 0) << name;
  EXPECT_EQ(f.long_plateaus, 0) << name;
  EXPECT_EQ(f.breathers, f.breather_slots) << name;
  EXPECT_EQ(f.block_drops, 0) << name;
  EXPECT_EQ(f.spikes, 0) << name;
  EXPECT_EQ(f.steep_start, 0) << name;
}

}  // namespace curve_checks
