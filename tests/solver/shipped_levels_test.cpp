// Every shipped level is valid, unique, not won, and solved by its stored shortest solution,
// replayed with the independent rule checker (cheap enough for the sanitizer build); each mode
// keeps the curve's rules by the players' agreed difficulty, and a sample of the stored scores is
// what the player model gives again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/solver/curve.h"
#include "core/solver/player_model.h"
#include "core/solver/solver.h"
#include "tests/solver/curve_checks.h"
#include "tests/solver/rule_checker.h"

namespace {

using Json = nlohmann::json;

constexpr int kCapacity = 4;
constexpr int kMaxHolders = 14;
const char* const kModes[] = {"Easy", "Normal", "Hard"};

Json ReadJson(const std::string& name, const std::string& folder = "/assets/levels/") {
  const std::string path = std::string(ZORVAN_SOURCE_DIR) + folder + name;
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

int ColoursOf(const rule_checker::Holders& holders) {
  int colours = 0;
  for (const auto& balls : holders) {
    for (int g : balls) colours = std::max(colours, g + 1);
  }
  return colours;
}

// One column of the players' table of a mode (docs/levels/players), in level order.
std::vector<double> PlayersColumn(const std::string& mode, const std::string& name) {
  std::ifstream in(std::string(ZORVAN_SOURCE_DIR) + "/docs/levels/players/" + mode + ".tsv");
  EXPECT_TRUE(in) << mode;
  std::string line, cell;
  std::getline(in, line);
  std::istringstream head(line);
  size_t column = 0;
  while (std::getline(head, cell, '\t') && cell != name) ++column;
  std::vector<double> values;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    for (size_t c = 0; std::getline(row, cell, '\t'); ++c) {
      if (c == column) values.push_back(std::stod(cell));
    }
  }
  return values;
}

// The players' agreed difficulty rises with a breather at every tenth level, colours and holders
// change by one at most and rise through the mode, no difficulty holds for more than ten levels,
// no level stands far above the ten before it, and par climbs gently over the first twenty
// levels.
TEST_P(ShippedLevelFiles, KeepTheDifficultyCurvesRules) {
  const std::string mode = GetParam();
  const Json levels = ReadJson(mode + ".json").at("levels");
  const Json solutions = ReadJson(mode + ".solutions.json").at("levels");
  const std::vector<double> agreed = PlayersColumn(mode, "agreed");
  ASSERT_EQ(agreed.size(), levels.size());
  std::vector<zorvan::solver::CurvePoint> points;
  std::map<int, int> by_empty;
  for (size_t i = 0; i < levels.size(); ++i) {
    const auto holders = HoldersOf(levels[i]);
    const int colours = ColoursOf(holders);
    points.push_back({agreed[i], colours, static_cast<int>(holders.size()),
                      solutions[i].at("length").get<int>()});
    ++by_empty[static_cast<int>(holders.size()) - colours];
  }
  const zorvan::solver::CurveRules rules;
  const auto f = zorvan::solver::MeasureCurve(points, rules);
  curve_checks::ExpectTheRulesHold(mode, f);
  std::printf("%s: levels by empty holders:", mode.c_str());
  for (auto [empty, count] : by_empty) std::printf(" %d: %d", empty, count);
  std::printf("\n");
  EXPECT_GT(f.last_colours, f.first_colours + 1.5);
  EXPECT_GT(f.last_score, f.first_score * 2);
  if (mode != "Easy") {
    EXPECT_GT(by_empty[1] + by_empty[3], 0) << "some levels with one or three empty holders";
  }
}

// Easy begins with one move, then a level that needs a free holder, then a colour blocked under
// another; the first twenty levels stay gentle (checked with the curve).
TEST(ShippedLevelOrder, EasyBeginsWithItsLessons) {
  const Json levels = ReadJson("Easy.json").at("levels");
  const Json solutions = ReadJson("Easy.solutions.json").at("levels");
  EXPECT_EQ(solutions[0].at("length").get<int>(), 1);
  const auto second = HoldersOf(levels[1]);
  const auto first_move = solutions[1].at("moves").at(0).get<std::pair<int, int>>();
  EXPECT_TRUE(second[first_move.second].empty()) << "level 2 starts by parking a ball";
  const auto third = HoldersOf(levels[2]);
  EXPECT_TRUE(std::any_of(third.begin(), third.end(), [](const std::vector<int>& balls) {
    return balls.size() > 1 && balls.front() != balls.back() &&
           std::all_of(balls.begin() + 1, balls.end(), [&](int g) { return g == balls.back(); });
  })) << "level 3 has a ball under a stack of another colour";
}

// The stored scores are the player model's with the generator's seed (a sample of each mode,
// the longest Hard levels among them): the model wins every sampled Easy level in at least four
// games of five and fails clearly more on the longest Hard levels.
TEST(ShippedLevelOrder, StoredScoresAreThePlayerModelsAndItFailsMoreOnLongHardLevels) {
  const auto seed = ReadJson("settings.json", "/apps/levelgen/").at("seed").get<uint64_t>();
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  std::map<std::string, double> won;
  for (const char* mode : kModes) {
    const Json levels = ReadJson(std::string(mode) + ".json").at("levels");
    const Json solutions = ReadJson(std::string(mode) + ".solutions.json").at("levels");
    std::vector<std::pair<int, size_t>> by_length;
    for (size_t i = 0; i < solutions.size(); ++i) {
      by_length.emplace_back(solutions[i].at("length").get<int>(), i);
    }
    std::sort(by_length.rbegin(), by_length.rend());
    std::vector<size_t> sample = {0, levels.size() / 2, levels.size() - 1};
    for (size_t k = 0; k < 8; ++k) sample.push_back(by_length[k].second);
    if (std::string(mode) == "Easy") {
      for (size_t i = 25; i < levels.size(); i += 75) sample.push_back(i);
    }
    double longest = 0;
    for (size_t k = 0; k < sample.size(); ++k) {
      const size_t i = sample[k];
      const int par = solutions[i].at("length").get<int>();
      const auto r = zorvan::solver::RateLevel({kCapacity, HoldersOf(levels[i])}, par, seed);
      EXPECT_EQ(zorvan::solver::ShownScore(r.score), solutions[i].at("score").get<double>())
          << mode << " level " << i + 1 << ": regenerate the levels after changing the model";
      if (std::string(mode) == "Easy") {
        EXPECT_GE(r.success, 0.8) << "Easy level " << i + 1;
      }
      if (k >= 3 && k < 11) longest += r.success / 8;
    }
    won[mode] = longest;
    std::printf("%s: the 8 longest levels (%d to %d moves) won in %.0f %% of the games\n", mode,
                by_length[7].first, by_length[0].first, 100 * longest);
  }
  EXPECT_LT(won["Hard"], won["Easy"] - 0.2);
}

INSTANTIATE_TEST_SUITE_P(Modes, ShippedLevelFiles, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
