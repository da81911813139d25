// Every shipped level is valid, unique, not won, and solved by its stored shortest solution,
// replayed with the independent rule checker (cheap enough for the sanitizer build).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/solver/solver.h"
#include "tests/solver/rule_checker.h"

namespace {

using Json = nlohmann::json;

constexpr int kCapacity = 4;
constexpr int kMaxHolders = 14;
const char* const kModes[] = {"Easy", "Normal", "Hard"};

Json ReadJson(const std::string& name) {
  const std::string path = std::string(ZORVAN_SOURCE_DIR) + "/assets/levels/" + name;
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

rule_checker::Holders HoldersOf(const Json& level) {
  rule_checker::Holders holders;
  for (const auto& column : level.at("map")) {
    holders.push_back(column.at("values").get<std::vector<int>>());
  }
  return holders;
}

class ShippedLevelFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLevelFiles, AreValidUniqueUnwonAndSolvedByTheirStoredSolution) {
  const std::string mode = GetParam();
  const Json levels = ReadJson(mode + ".json").at("levels");
  const Json solutions = ReadJson(mode + ".solutions.json").at("levels");
  ASSERT_GE(levels.size(), 500u);
  ASSERT_EQ(solutions.size(), levels.size());
  std::set<rule_checker::Holders> seen;
  for (size_t i = 0; i < levels.size(); ++i) {
    const std::string where = mode + " level " + std::to_string(i + 1);
    ASSERT_EQ(levels[i].at("no").get<int>(), static_cast<int>(i + 1)) << where;
    const rule_checker::Holders holders = HoldersOf(levels[i]);
    ASSERT_LE(holders.size(), static_cast<size_t>(kMaxHolders)) << where;
    std::map<int, int> balls_of_group;
    for (const auto& balls : holders) {
      ASSERT_LE(balls.size(), static_cast<size_t>(kCapacity)) << where;
      for (int g : balls) ++balls_of_group[g];
    }
    ASSERT_FALSE(balls_of_group.empty()) << where;
    EXPECT_EQ(balls_of_group.begin()->first, 0) << where << ": group ids start at 0";
    EXPECT_EQ(balls_of_group.rbegin()->first, static_cast<int>(balls_of_group.size()) - 1)
        << where << ": group ids without gaps";
    for (auto [group, count] : balls_of_group) {
      EXPECT_EQ(count, kCapacity) << where << " group " << group;
    }
    auto sorted = holders;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(seen.insert(sorted).second) << where << " repeats an earlier level";
    EXPECT_FALSE(rule_checker::Won(holders)) << where << " is won before any move";

    const Json& solution = solutions[i];
    ASSERT_EQ(solution.at("no").get<int>(), static_cast<int>(i + 1)) << where;
    EXPECT_TRUE(solution.at("optimal").get<bool>()) << where;
    const auto moves = solution.at("moves").get<std::vector<std::pair<int, int>>>();
    EXPECT_EQ(static_cast<int>(moves.size()), solution.at("length").get<int>()) << where;
    auto board = holders;
    for (auto [from, to] : moves) {
      ASSERT_TRUE(rule_checker::CanMove(board, kCapacity, from, to))
          << where << ": move " << from << ">" << to;
      rule_checker::DoMove(board, from, to);
    }
    EXPECT_TRUE(rule_checker::Won(board)) << where << ": the stored solution does not win";
    EXPECT_LE(zorvan::solver::LowerBound({kCapacity, holders}), static_cast<int>(moves.size()))
        << where;
  }
}

TEST_P(ShippedLevelFiles, HaveAnAllowedTimeFromTheirSolutionLength) {
  const std::string mode = GetParam();
  const Json solutions = ReadJson(mode + ".solutions.json").at("levels");
  const auto seconds = ReadJson("LevelTime.json").at(mode).get<std::vector<float>>();
  ASSERT_EQ(seconds.size(), solutions.size() + 1) << "entry 0 is not used";
  for (size_t i = 0; i < solutions.size(); ++i) {
    const int moves = solutions[i].at("length").get<int>();
    const float expected = static_cast<float>((30 + 4 * moves + 4) / 5 * 5);
    EXPECT_EQ(seconds[i + 1], expected) << mode << " level " << i + 1;
  }
}

TEST_P(ShippedLevelFiles, SampledStoredLengthsAreTheSolversShortest) {
  const std::string mode = GetParam();
  const Json levels = ReadJson(mode + ".json").at("levels");
  const Json solutions = ReadJson(mode + ".solutions.json").at("levels");
  for (size_t i : {size_t{0}, size_t{250}, levels.size() / 2, levels.size() - 1}) {
    const auto r = zorvan::solver::Solve({kCapacity, HoldersOf(levels[i])});
    EXPECT_TRUE(r.proven_optimal) << mode << " level " << i + 1;
    EXPECT_EQ(static_cast<int>(r.moves.size()), solutions[i].at("length").get<int>())
        << mode << " level " << i + 1;
  }
}

TEST(ShippedLevelOrder, DifficultyGrowsWithinAndAcrossModes) {
  int previous_median = 0;
  for (const char* mode : kModes) {
    std::vector<int> lengths;
    const Json solutions = ReadJson(std::string(mode) + ".solutions.json");
    for (const auto& s : solutions.at("levels")) {
      lengths.push_back(s.at("length").get<int>());
    }
    EXPECT_TRUE(std::is_sorted(lengths.begin(), lengths.end())) << mode;
    const int median = lengths[lengths.size() / 2];
    EXPECT_GT(median, previous_median) << mode;
    previous_median = median;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ShippedLevelFiles, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
