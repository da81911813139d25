#include "core/solver/generator.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/solver/rule_checker.h"

namespace {

using namespace zorvan::solver;

std::vector<ModePlan> SmallPlans() {
  return {{"Small", {{2, 10}, {3, 4}, {2, 2}, 30}}, {"Larger", {{10, 30}, {6, 7}, {1, 2}, 20}}};
}

std::string AllText(const std::vector<GeneratedMode>& modes) {
  std::string text = LevelTimeText(modes);
  for (const auto& m : modes) text += LevelFileText(m) + SolutionFileText(m);
  return text;
}

TEST(Generator, TheSameSeedGivesTheSameBytesWhateverTheThreads) {
  GeneratorOptions options;
  options.seed = 99;
  std::printf("seed %llu\n", static_cast<unsigned long long>(options.seed));
  const std::string once = AllText(Generate(SmallPlans(), options));
  options.threads = 3;
  EXPECT_EQ(AllText(Generate(SmallPlans(), options)), once);
  options.seed = 100;
  EXPECT_NE(AllText(Generate(SmallPlans(), options)), once);
}

TEST(Generator, KeepsNewUnwonSolvedLevelsEasiestFirst) {
  GeneratorOptions options;
  options.seed = 7;
  std::printf("seed %llu\n", static_cast<unsigned long long>(options.seed));
  const auto plans = SmallPlans();
  const auto modes = Generate(plans, options);
  ASSERT_EQ(modes.size(), 2u);
  std::set<std::string> keys;
  for (size_t m = 0; m < modes.size(); ++m) {
    const auto& plan = plans[m].settings;
    ASSERT_EQ(static_cast<int>(modes[m].levels.size()), plan._targetLevelCount);
    size_t previous = 0;
    for (const auto& level : modes[m].levels) {
      const auto& holders = level.board.holders;
      const int count = static_cast<int>(holders.size());
      EXPECT_GE(count, plan._targetGroupRange.first + plan._extraHolderRange.first);
      EXPECT_LE(count, plan._targetGroupRange.second + plan._extraHolderRange.second);
      EXPECT_FALSE(rule_checker::Won(holders));
      EXPECT_TRUE(keys.insert(CanonicalKey(level.board)).second) << "a level twice";
      EXPECT_TRUE(level.solution.proven_optimal);
      EXPECT_GE(level.solution.moves.size(), previous) << "not easiest first";
      previous = level.solution.moves.size();
    }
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
    EXPECT_EQ(CheckPlan(plan).rfind(message, 0), 0u) << message;
    EXPECT_THROW(Generate({plan}, {}), std::invalid_argument);
  }
}

TEST(Generator, AllowedSecondsGrowWithTheSolution) {
  const std::pair<int, float> cases[] = {{0, 30}, {1, 35}, {3, 45}, {4, 50}, {20, 110}, {51, 235}};
  for (auto [moves, seconds] : cases) {
    EXPECT_EQ(AllowedSeconds(moves), seconds) << moves << " moves";
  }
}

TEST(Generator, FilesHaveOneLevelALineNumberedFromOne) {
  GeneratedMode mode;
  mode.name = "Easy";
  mode.levels.push_back({{4, {{1, 0}, {0, 1}, {}}}, {}});
  mode.levels.back().solution.moves = {{0, 2}, {1, 0}, {2, 1}};
  mode.levels.back().solution.proven_optimal = true;
  mode.levels.back().solution.states_expanded = 5;
  EXPECT_EQ(LevelFileText(mode),
            "{\"levels\":[\n"
            "{\"no\":1,\"map\":[{\"values\":[1,0]},{\"values\":[0,1]},{\"values\":[]}]}\n]}\n");
  EXPECT_EQ(SolutionFileText(mode),
            "{\"levels\":[\n"
            "{\"no\":1,\"length\":3,\"optimal\":true,\"expanded\":5,"
            "\"moves\":[[0,2],[1,0],[2,1]]}\n]}\n");
  EXPECT_EQ(LevelTimeText({mode}), "{\n\"Easy\":[0.0,45.0]\n}\n");
}

}  // namespace
