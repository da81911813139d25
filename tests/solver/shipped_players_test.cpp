// The shipped levels as the other players find them. Their tables (docs/levels/players) belong to
// the shipped level files, and a seeded sample of rows is what the players give again; by those
// tables every mode keeps its curve for every player: breathers easier than both neighbours for
// each, a ramp inside every run of one shape, short runs, 50-level blocks that never fall by the
// agreed difficulty, the last 100 levels the hardest, no early trap for a weak player in Easy or
// the first half of Normal, and the end of Hard a challenge for the strongest player with the
// longest pars. Each test prints its figures per mode and player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/solver/curve.h"
#include "core/solver/deal.h"
#include "core/solver/players.h"

namespace {

using Json = nlohmann::json;
using namespace zorvan::solver;

constexpr int kCapacity = 4;
constexpr uint64_t kSampleSeed = 26;  // which rows are played again
constexpr size_t kSampled = 4;        // rows a mode
constexpr size_t kBlock = 50;
constexpr size_t kLast = 100;
constexpr size_t kMostOfOneShape = 150;
constexpr size_t kRampRun = 20;            // runs of one shape this long rise inside
constexpr double kHardEndBeamFails = 0.2;  // share of beam8's games lost over Hard's last 100
const char* const kModes[] = {"Easy", "Normal", "Hard"};

std::string ReadText(const std::string& relative) {
  const std::string path = std::string(ZORVAN_SOURCE_DIR) + "/" + relative;
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Table {
  std::map<std::string, size_t> column;
  std::vector<std::vector<double>> rows;
  std::vector<double> Column(const std::string& name) const {
    std::vector<double> v;
    const size_t c = column.at(name);
    for (const auto& row : rows) v.push_back(row.at(c));
    return v;
  }
  double At(size_t row, const std::string& name) const { return rows.at(row).at(column.at(name)); }
};

Table ReadTable(const std::string& mode) {
  std::istringstream in(ReadText("docs/levels/players/" + mode + ".tsv"));
  Table t;
  std::string line, cell;
  std::getline(in, line);
  std::istringstream head(line);
  for (size_t c = 0; std::getline(head, cell, '\t'); ++c) t.column[cell] = c;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    auto& values = t.rows.emplace_back();
    while (std::getline(row, cell, '\t')) values.push_back(std::stod(cell));
  }
  return t;
}

struct Mode {
  std::string name;
  std::vector<Board> boards;
  Json solutions;
  Table table;
};

Mode ReadMode(const std::string& name) {
  Mode m{name,
         {},
         Json::parse(ReadText("assets/levels/" + name + ".solutions.json")).at("levels"),
         ReadTable(name)};
  const Json levels = Json::parse(ReadText("assets/levels/" + name + ".json")).at("levels");
  for (const auto& level : levels) {
    Board& b = m.boards.emplace_back();
    b.capacity = kCapacity;
    for (const auto& h : level.at("map"))
      b.holders.push_back(h.at("values").get<std::vector<int>>());
  }
  return m;
}

int ColoursOf(const Board& b) {
  int colours = 0;
  for (const auto& h : b.holders) {
    for (int g : h) colours = std::max(colours, g + 1);
  }
  return colours;
}

double Mean(const std::vector<double>& v, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += v[i];
  return to > from ? sum / static_cast<double>(to - from) : 0;
}

// Runs of one count of colours and holders, as [from, to).
std::vector<std::pair<size_t, size_t>> ShapeRuns(const Mode& m) {
  std::vector<std::pair<size_t, size_t>> runs;
  for (size_t i = 0; i < m.boards.size(); ++i) {
    const Board& b = m.boards[i];
    if (!runs.empty()) {
      const Board& a = m.boards[runs.back().first];
      if (ColoursOf(a) == ColoursOf(b) && a.holders.size() == b.holders.size()) {
        runs.back().second = i + 1;
        continue;
      }
    }
    runs.emplace_back(i, i + 1);
  }
  return runs;
}

std::vector<std::string> Measures() {
  std::vector<std::string> names;
  for (const PlayerKind& p : Players()) names.push_back(std::string(p.name) + "_difficulty");
  return names;
}

class ShippedPlayers : public ::testing::TestWithParam<const char*> {};

// Every row names its level as the files have it, the agreed column follows from the players'
// columns, and a seeded sample of rows is what the players give again with the generator's games
// and seed.
TEST_P(ShippedPlayers, TablesAreTheLevelsAndASampleIsPlayedAgain) {
  const Mode m = ReadMode(GetParam());
  const Json settings = Json::parse(ReadText("apps/levelgen/settings.json"));
  const int games = settings.at("verdictGames").get<int>();
  const auto seed = settings.at("playersSeed").get<uint64_t>();
  ASSERT_EQ(m.table.rows.size(), m.boards.size());
  for (size_t i = 0; i < m.boards.size(); ++i) {
    const Board& b = m.boards[i];
    const auto empty =
        std::count_if(b.holders.begin(), b.holders.end(), [](const auto& h) { return h.empty(); });
    ASSERT_EQ(m.table.At(i, "level"), static_cast<double>(i + 1));
    EXPECT_EQ(m.table.At(i, "colours"), ColoursOf(b)) << m.name << " " << i + 1;
    EXPECT_EQ(m.table.At(i, "holders"), static_cast<double>(b.holders.size()))
        << m.name << " " << i + 1;
    EXPECT_EQ(m.table.At(i, "empty"), static_cast<double>(empty)) << m.name << " " << i + 1;
    EXPECT_EQ(m.table.At(i, "par"), m.solutions[i].at("length").get<double>()) << i + 1;
    EXPECT_EQ(m.table.At(i, "model"), m.solutions[i].at("score").get<double>()) << i + 1;
  }
  std::vector<std::vector<double>> difficulties;
  for (const auto& name : Measures()) difficulties.push_back(m.table.Column(name));
  const std::vector<double> agreed = AgreedDifficulty(difficulties);
  for (size_t i = 0; i < agreed.size(); ++i) {
    EXPECT_NEAR(m.table.At(i, "agreed"), agreed[i], 0.051) << m.name << " level " << i + 1;
  }

  // Other rows in each mode: the seed with the mode's initial.
  const uint64_t sample_seed = kSampleSeed * 131 + static_cast<uint64_t>(m.name.at(0));
  std::printf("%s: rows played again (seed %llu, %d games, players' seed %llu):", m.name.c_str(),
              static_cast<unsigned long long>(sample_seed), games,
              static_cast<unsigned long long>(seed));
  Random pick(sample_seed);
  for (size_t k = 0; k < kSampled; ++k) {
    const size_t i = static_cast<size_t>(pick.Below(static_cast<int>(m.boards.size())));
    std::printf(" %zu", i + 1);
    const int par = m.solutions[i].at("length").get<int>();
    for (const PlayerKind& p : Players()) {
      const LevelFigures f = PlayLevel(p, m.boards[i], par, games, seed);
      const std::string n = p.name;
      const std::string where = m.name + " level " + std::to_string(i + 1) + " " + n;
      EXPECT_NEAR(m.table.At(i, n + "_win"), f.win_rate, 0.0006) << where;
      EXPECT_NEAR(m.table.At(i, n + "_over_par"), f.over_par, 0.006) << where;
      EXPECT_NEAR(m.table.At(i, n + "_stuck3"), f.stuck_early, 0.0006) << where;
      EXPECT_NEAR(m.table.At(i, n + "_difficulty"), f.difficulty, 0.051) << where;
    }
  }
  std::printf("\n");
}

TEST_P(ShippedPlayers, KeepTheCurveForEveryPlayer) {
  const Mode m = ReadMode(GetParam());
  const char* mode = m.name.c_str();
  const size_t n = m.boards.size();
  ASSERT_GE(n, 2 * kLast);
  std::vector<std::string> names, measures;
  for (const PlayerKind& p : Players()) {
    names.push_back(p.name);
    measures.push_back(std::string(p.name) + "_difficulty");
  }
  names.insert(names.end(), {"agreed", "model", "par"});
  measures.insert(measures.end(), {"agreed", "model", "par"});

  // Agreement, every pair.
  std::printf("%s agreement (Spearman):", mode);
  for (size_t a = 0; a < measures.size(); ++a) {
    for (size_t b = a + 1; b < measures.size(); ++b) {
      std::printf(" %s/%s %.2f", names[a].c_str(), names[b].c_str(),
                  RankCorrelation(m.table.Column(measures[a]), m.table.Column(measures[b])));
    }
  }
  std::printf("\n");

  // Breathers: lower than both neighbours for every player and the model, or at 0 (won every
  // game in par moves: nothing is easier).
  for (size_t k = 0; k + 1 < measures.size(); ++k) {
    if (names[k] == "agreed") continue;
    const std::vector<double> v = m.table.Column(measures[k]);
    int slots = 0, lower = 0, at_zero = 0;
    for (size_t i = 9; i + 1 < n; i += 10) {
      ++slots;
      const bool below = v[i] < v[i - 1] && v[i] < v[i + 1];
      lower += below;
      at_zero += !below && v[i] == 0;
      EXPECT_TRUE(below || v[i] == 0) << mode << " level " << i + 1 << " for " << names[k];
    }
    std::printf("%s breathers for %s: %d of %d lower than both neighbours, %d at 0\n", mode,
                names[k].c_str(), lower, slots, at_zero);
  }

  // 50-level blocks, by the agreed difficulty (rules) and by each measure (shown).
  for (size_t k = 0; k < measures.size(); ++k) {
    const std::vector<double> v = m.table.Column(measures[k]);
    int drops = 0;
    double least_rise = 1e9, last100 = Mean(v, n - kLast, n), most_other = -1e9;
    for (size_t b = kBlock; b + kBlock <= n; b += kBlock) {
      const double rise = Mean(v, b, b + kBlock) - Mean(v, b - kBlock, b);
      drops += rise < 0;
      least_rise = std::min(least_rise, rise);
    }
    for (size_t b = 0; b + kLast <= n - kLast; b += kBlock) {
      most_other = std::max(most_other, Mean(v, b, b + kLast));
    }
    std::printf(
        "%s %s: 50-level blocks falling %d, least block-to-block rise %.2f, rise first to last "
        "block %.2f; last 100 %.2f, hardest other 100 %.2f\n",
        mode, names[k].c_str(), drops, least_rise, Mean(v, n - kBlock, n) - Mean(v, 0, kBlock),
        last100, most_other);
    if (names[k] == "agreed") {
      EXPECT_EQ(drops, 0) << mode;
      EXPECT_GT(last100, most_other) << mode << ": the last 100 levels are the hardest";
    }
  }

  // Runs of one shape: short enough, and rising inside.
  const std::vector<double> agreed = m.table.Column("agreed");
  size_t longest = 0, ramps = 0;
  double least_ramp = 1e9;
  for (const auto& [from, to] : ShapeRuns(m)) {
    longest = std::max(longest, to - from);
    if (to - from < kRampRun) continue;
    const size_t q = (to - from) / 4;
    const double rise = Mean(agreed, to - q, to) - Mean(agreed, from, from + q);
    ++ramps;
    least_ramp = std::min(least_ramp, rise);
    EXPECT_GT(rise, 0) << mode << " levels " << from + 1 << "-" << to << " do not rise";
  }
  std::printf(
      "%s: longest run of one shape %zu; %zu runs of %zu levels or more, the least rise from "
      "their first quarter to their last %.1f\n",
      mode, longest, ramps, kRampRun, least_ramp);
  EXPECT_LE(longest, kMostOfOneShape) << mode;

  // Traps: no early dead end for a weak player in Easy and the first half of Normal.
  const size_t trap_free = m.name == "Easy" ? n : m.name == "Normal" ? n / 2 : 0;
  for (size_t p = 0; p < Players().size(); ++p) {
    const std::vector<double> stuck = m.table.Column(names[p] + "_stuck3");
    std::printf("%s %s: stuck within three moves in some game on %td levels\n", mode,
                names[p].c_str(),
                std::count_if(stuck.begin(), stuck.end(), [](double s) { return s > 0; }));
  }
  for (size_t i = 0; i < trap_free; ++i) {
    EXPECT_EQ(m.table.At(i, "weak_stuck3"), 0) << mode << " level " << i + 1;
    EXPECT_FALSE(CanBeStuckEarly(m.boards[i])) << mode << " level " << i + 1;
  }

  // The end of Hard: beam8 loses a clear share there, and the longest pars are there.
  const std::vector<double> win = m.table.Column("beam8_win");
  const std::vector<double> par = m.table.Column("par");
  const double fails = 1 - Mean(win, n - kLast, n);
  double top_par = 0, top_par_before = 0;
  for (size_t i = 0; i < n; ++i) {
    double& top = i + kLast < n ? top_par_before : top_par;
    top = std::max(top, par[i]);
  }
  std::printf(
      "%s: beam8 loses %.1f %% of its games over the last 100 levels (%.1f %% before); longest "
      "par %g in the last 100, %g before\n",
      mode, 100 * fails, 100 * (1 - Mean(win, 0, n - kLast)), top_par, top_par_before);
  if (m.name == "Hard") {
    EXPECT_GE(fails, kHardEndBeamFails);
    EXPECT_GT(top_par, top_par_before);
    EXPECT_GT(Mean(par, n - kLast, n), Mean(par, 0, n - kLast));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ShippedPlayers, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
