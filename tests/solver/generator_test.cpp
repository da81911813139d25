/*
 * Runs the level generator on two small plans and checks the result both as text and as data.
 * Equal seeds must give equal bytes whatever the thread count, and the levels kept must be
 * distinct, unwon, proven and in curve order after the lessons. The remaining tests pin how bad
 * plans are refused, how much time a solution length earns and the exact bytes of the written
 * files. The helpers build fresh plans and options on each call, so a test can change its own copy
 * freely.
 */
#include "core/solver/generator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "tests/solver/curve_checks.h"
#include "tests/solver/rule_checker.h"

namespace {

using namespace zorvan::solver;

// The second mode deals up to 12 colours with up to 3 empty holders: at most 14 holders are kept.
std::vector<ModePlan> SmallPlans() {
  // The settings are the swap, group and extra holder ranges and then the level count; the lessons
  // and the least success rate follow. Small's lesson is won by putting the lone 1 on the three
  // others, and it counts towards the 30 levels.
  return {{"Small", {{2, 10}, {3, 4}, {2, 2}, 30}, {{4, {{1, 1, 1}, {0, 0, 0, 0}, {1}, {}}}}, 0.5},
          {"Larger", {{10, 30}, {6, 12}, {1, 3}, 20}, {}, 0}};
}

// Small pools and few games keep the tests quick; pools this small hold too few short boards for
// a gentle start (the shipped levels' test checks it).
GeneratorOptions QuickOptions(uint64_t seed) {
  GeneratorOptions options;
  options.seed = seed;
  options.pool = 3;
  options.player.plays = 12;
  options.curve.gentle_levels = 0;
  return options;
}

std::string AllText(const std::vector<GeneratedMode>& modes) {
  // Joins all the output texts, so a difference in times, levels or solutions fails the
  // comparison.
  std::string text = LevelTimeText(modes);
  for (const auto& m : modes) text += LevelFileText(m) + SolutionFileText(m);
  return text;
}

TEST(Generator, TheSameSeedGivesTheSameBytesWhateverTheThreads) {
  GeneratorOptions options = QuickOptions(99);
  std::printf("seed %llu\n", static_cast<unsigned long long>(options.seed));
  const std::string once = AllText(Generate(SmallPlans(), options));
  options.threads = 3;
  EXPECT_EQ(AllText(Generate(SmallPlans(), options)), once);
  // Without this check a generator that ignored its seed would pass the comparison above.
  options.seed = 100;
  EXPECT_NE(AllText(Generate(SmallPlans(), options)), once);
}

TEST(Generator, KeepsNewUnwonSolvedLevelsAlongTheCurveAfterTheLessons) {
  const GeneratorOptions options = QuickOptions(7);
  std::printf("seed %llu\n", static_cast<unsigned long long>(options.seed));
  const auto plans = SmallPlans();
  const auto modes = Generate(plans, options);
  ASSERT_EQ(modes.size(), 2u);
  // Shared by both modes, so a level may not turn up again in the other mode either.
  std::set<std::string> keys;
  for (size_t m = 0; m < modes.size(); ++m) {
    const auto& plan = plans[m];
    const auto& s = plan.settings;
    ASSERT_EQ(static_cast<int>(modes[m].levels.size()), s._targetLevelCount);
    // Lessons are not dealt, so they need no candidates: Small has (30 - 1) * 3 = 87 in its pool
    // and Larger 20 * 3 = 60.
    EXPECT_EQ(static_cast<int>(modes[m].pool.size()),
              (s._targetLevelCount - static_cast<int>(plan.lessons.size())) * options.pool);
    for (size_t i = 0; i < plan.lessons.size(); ++i) {
      EXPECT_EQ(modes[m].levels[i].board.holders, plan.lessons[i].holders) << "lesson " << i + 1;
    }
    std::vector<CurvePoint> points;
    for (size_t i = 0; i < modes[m].levels.size(); ++i) {
      const auto& level = modes[m].levels[i];
      const auto& holders = level.board.holders;
      const int count = static_cast<int>(holders.size());
      EXPECT_LE(count, options.max_holders);
      // Lessons are taken from the plan as they are and need not meet its ranges: Small asks for
      // at least 3 + 2 = 5 holders, but its lesson has 4.
      if (i >= plan.lessons.size()) {
        EXPECT_GE(count, s._targetGroupRange.first + s._extraHolderRange.first);
        EXPECT_GE(level.rating.success, plan.min_success);
      }
      EXPECT_FALSE(rule_checker::Won(holders));
      EXPECT_TRUE(keys.insert(CanonicalKey(level.board)).second) << "a level twice";
      EXPECT_TRUE(level.solution.proven_optimal);
      EXPECT_EQ(level.rating.plays, options.player.plays) << "every level is rated";
      points.push_back(PointOf(level));
    }
    // The points include the lessons, so the step from the last lesson to the first dealt level
    // must keep the rules too.
    curve_checks::ExpectTheRulesHold(plan.name, MeasureCurve(points, options.curve));
  }
}

TEST(Generator, RefusesSettingsNamingModeAndField) {
  const std::pair<ModePlan, const char*> cases[] = {
      {{"Easy", {{5, 2}, {3, 4}, {2, 2}, 10}}, "mode Easy: _targetSwapRange [5, 2]"},
      {{"Easy", {{1, 2}, {0, 4}, {2, 2}, 10}}, "mode Easy: _targetGroupRange [0, 4]"},
      {{"Hard", {{1, 2}, {3, 4}, {-1, 2}, 10}}, "mode Hard: _extraHolderRange [-1, 2]"},
      {{"Hard", {{1, 2}, {3, 4}, {1, 2}, -3}}, "mode Hard: _targetLevelCount -3 is negative"},
  };
  for (const auto& [plan, message] : cases) {
    // rfind with position 0 matches only at the start, so the message may go on after the part
    // given here.
    EXPECT_EQ(CheckPlan(plan).rfind(message, 0), 0u) << message;
    EXPECT_THROW(Generate({plan}, {}), std::invalid_argument);
  }
  // The lesson rows need the boards themselves examined. Lesson 2 in the third row is lesson 1
  // with its holders reordered, which still counts as a repeat. The fourth row has two full
  // holders with different tops and no empty one, so no move exists.
  const std::pair<ModePlan, const char*> refused[] = {
      {{"Wide", {{1, 2}, {13, 14}, {1, 2}, 10}, {}, 0}, "mode Wide: more than 14 holders"},
      {{"Easy", {{1, 2}, {2, 3}, {2, 2}, 5}, {{4, {{0, 0, 0, 0}, {1, 1, 1, 1}, {}}}}, 0},
       "mode Easy: lesson 1 is won before any move"},
      {{"Easy",
        {{1, 2}, {2, 3}, {2, 2}, 5},
        {{4, {{0, 1, 0, 1}, {1, 0, 1, 0}, {}}}, {4, {{1, 0, 1, 0}, {}, {0, 1, 0, 1}}}},
        0},
       "mode Easy: lesson 2 repeats an earlier level"},
      {{"Easy", {{1, 2}, {2, 3}, {2, 2}, 5}, {{4, {{0, 1, 0, 1}, {1, 0, 1, 0}}}}, 0},
       "mode Easy: lesson 1 has no proven shortest solution"},
      {{"Easy", {{1, 2}, {2, 3}, {2, 2}, 5}, {{4, {{0, 0, 0, 1}, {1, 1, 1}, {}}}}, 0},
       "mode Easy: lesson 1 has 3 balls of colour 0, not 4"},
      {{"Easy", {{1, 2}, {2, 3}, {2, 2}, 5}, {{4, {{0, 0, 0, 0, 0}}}}, 0},
       "mode Easy: lesson 1 holder 0 holds 5 balls"},
  };
  for (const auto& [plan, message] : refused) {
    try {
      Generate({plan}, QuickOptions(1));
      ADD_FAILURE() << "not refused: " << message;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
    }
  }
}

TEST(Generator, AllowedSecondsGrowWithTheSolution) {
  // The values fit 30 seconds plus 4 for each move, rounded up to a multiple of 5: 3 moves give 42
  // and so 45, and 51 give 234 and so 235.
  const std::pair<int, float> cases[] = {{0, 30}, {1, 35}, {3, 45}, {4, 50}, {20, 110}, {51, 235}};
  for (auto [moves, seconds] : cases) {
    EXPECT_EQ(AllowedSeconds(moves), seconds) << moves << " moves";
  }
}

TEST(Generator, FilesHaveOneLevelALineNumberedFromOne) {
  GeneratedMode mode;
  mode.name = "Easy";
  mode.levels.push_back({{4, {{1, 0}, {0, 1}, {}}}, {}});
  // Filled in by hand, so the expected text does not depend on the solver. The moves do win: they
  // leave {1, 1}, {0, 0} and an empty holder.
  mode.levels.back().solution.moves = {{0, 2}, {1, 0}, {2, 1}};
  mode.levels.back().solution.proven_optimal = true;
  mode.levels.back().solution.states_expanded = 5;
  mode.levels.back().rating.score = 12.34;
  EXPECT_EQ(LevelFileText(mode),
            "{\"levels\":[\n"
            "{\"no\":1,\"map\":[{\"values\":[1,0]},{\"values\":[0,1]},{\"values\":[]}]}\n]}\n");
  EXPECT_EQ(SolutionFileText(mode),
            "{\"levels\":[\n"
            "{\"no\":1,\"length\":3,\"optimal\":true,\"expanded\":5,\"score\":12.3,"
            "\"moves\":[[0,2],[1,0],[2,1]]}\n]}\n");
  // Levels are numbered from 1, so level 1's time is at index 1 and index 0 holds 0.0. The 45.0 is
  // the allowance for three moves.
  EXPECT_EQ(LevelTimeText({mode}), "{\n\"Easy\":[0.0,45.0]\n}\n");
}

}  // namespace
