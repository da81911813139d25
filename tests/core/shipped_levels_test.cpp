// Every shipped level of every mode, played headless through the real input path (screen point,
// camera, point query, the controller's tap) with its stored shortest solution, in order: each
// reaches Over, stores its completion and raises LevelCompleted once.
//
// ZORVAN_LEVEL_REPLAY=sample (the sanitizer presets set it) plays a sample of each mode, still in
// order: its first levels (Easy's lessons), its largest boards and a fixed-seed random draw. Every
// level is checked on the solver board by tests/solver/shipped_levels_test.cpp in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <numeric>
#include <random>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/levels/Zorvan_ResourceManager.h"
#include "support/board_fixture.h"

namespace {

using testsupport::BoardTest;

class ShippedLevelPlay : public BoardTest, public ::testing::WithParamInterface<GameMode> {};

std::vector<std::vector<zorvan::solver::Move>> StoredSolutions(GameMode mode) {
  const std::string path = "levels/" + std::string(GameModeName(mode)) + ".solutions.json";
  const auto j = nlohmann::json::parse(engine::SceneLibrary::Current().ReadText(path));
  std::vector<std::vector<zorvan::solver::Move>> out;
  for (const auto& level : j.at("levels")) {
    EXPECT_EQ(level.at("no").get<int>(), static_cast<int>(out.size()) + 1) << path;
    auto& moves = out.emplace_back();
    for (const auto& m : level.at("moves"))
      moves.push_back({m.at(0).get<int>(), m.at(1).get<int>()});
  }
  return out;
}

bool ReplaysASample() {
  const char* what = std::getenv("ZORVAN_LEVEL_REPLAY");
  return what != nullptr && std::string_view(what) == "sample";
}

// The indices of the levels to play, ascending: every level, or the sample.
std::vector<size_t> LevelsToPlay(const std::vector<Level>& levels) {
  std::vector<size_t> all(levels.size());
  std::iota(all.begin(), all.end(), size_t{0});
  if (!ReplaysASample()) return all;
  constexpr size_t kFirst = 5, kLargest = 10, kRandom = 25;
  constexpr uint32_t kSeed = 20261225;
  std::vector<size_t> picked(all.begin(), all.begin() + std::min(kFirst, all.size()));
  auto balls = [&](size_t i) {
    size_t n = 0;
    for (const auto& column : levels[i].map) n += column.values.size();
    return n;
  };
  std::vector<size_t> by_size = all;
  std::stable_sort(by_size.begin(), by_size.end(), [&](size_t a, size_t b) {
    if (levels[a].map.size() != levels[b].map.size())
      return levels[a].map.size() > levels[b].map.size();
    return balls(a) > balls(b);
  });
  picked.insert(picked.end(), by_size.begin(), by_size.begin() + std::min(kLargest, all.size()));
  // A partial Fisher-Yates draw on mt19937's own numbers, the same with every standard library.
  std::mt19937 rng(kSeed);
  for (size_t k = 0; k < std::min(kRandom, all.size()); ++k)
    std::swap(all[k], all[k + rng() % (all.size() - k)]);
  picked.insert(picked.end(), all.begin(), all.begin() + std::min(kRandom, all.size()));
  std::sort(picked.begin(), picked.end());
  picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  std::cout << "replaying a sample of " << picked.size() << " of " << levels.size()
            << " levels (random draw seed " << kSeed << ")\n";
  return picked;
}

TEST_P(ShippedLevelPlay, EveryLevelIsWonThroughTheInputPath) {
  const GameMode mode = GetParam();
  Open({{0}});
  const auto& levels = Zorvan_ResourceManager::GetLevels(mode);
  const auto solutions = StoredSolutions(mode);
  ASSERT_GE(levels.size(), 500u);
  ASSERT_EQ(solutions.size(), levels.size());
  int raised = 0;
  const int sub = Zorvan_LevelManager::LevelCompleted.Add([&] { ++raised; });
  const float step = eng.FixedDeltaTime();
  int played = 0;
  for (const size_t i : LevelsToPlay(levels)) {
    const Level& level = levels[i];
    ++played;
    MyGame::Zorvan_GameManager::LoadGam2({mode, level}, false, 1);
    eng.Step();
    ASSERT_EQ(Controller().Level().no, level.no);
    ASSERT_TRUE(autoplay::PlayMoves(solutions[i]))
        << "level " << level.no << " was over before its last move";
    ASSERT_EQ(Controller().CurrentState(), Zorvan_LevelManager::State::Over)
        << "level " << level.no;
    // The fly-away only needs to finish: larger frames get there sooner.
    eng.SetFixedDeltaTime(0.25f);
    eng.StepUntil([&] { return raised == played; }, 200);
    eng.SetFixedDeltaTime(step);
    ASSERT_EQ(raised, played) << "level " << level.no;
    ASSERT_EQ(Zorvan_ResourceManager::GetCompletedLevel(mode), level.no);
  }
  Zorvan_LevelManager::LevelCompleted.Remove(sub);
}

INSTANTIATE_TEST_SUITE_P(Modes, ShippedLevelPlay,
                         ::testing::Values(GameMode::Easy, GameMode::Normal, GameMode::Hard),
                         [](const auto& info) { return std::string(GameModeName(info.param)); });

}  // namespace
