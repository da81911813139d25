// Every shipped level of every mode, played headless through the real input path (screen point,
// camera, point query, the controller's tap) with its stored shortest solution, in order: each
// reaches Over, stores its completion and raises LevelCompleted once.
#include <gtest/gtest.h>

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
  for (size_t i = 0; i < levels.size(); ++i) {
    const Level& level = levels[i];
    MyGame::Zorvan_GameManager::LoadGam2({mode, level}, false, 1);
    eng.Step();
    ASSERT_EQ(Controller().Level().no, level.no);
    ASSERT_TRUE(autoplay::PlayMoves(solutions[i]))
        << "level " << level.no << " was over before its last move";
    ASSERT_EQ(Controller().CurrentState(), Zorvan_LevelManager::State::Over)
        << "level " << level.no;
    // The fly-away only needs to finish: larger frames get there sooner.
    eng.SetFixedDeltaTime(0.25f);
    eng.StepUntil([&] { return raised == static_cast<int>(i) + 1; }, 200);
    eng.SetFixedDeltaTime(step);
    ASSERT_EQ(raised, static_cast<int>(i) + 1) << "level " << level.no;
    ASSERT_EQ(Zorvan_ResourceManager::GetCompletedLevel(mode), level.no);
  }
  Zorvan_LevelManager::LevelCompleted.Remove(sub);
}

INSTANTIATE_TEST_SUITE_P(Modes, ShippedLevelPlay,
                         ::testing::Values(GameMode::Easy, GameMode::Normal, GameMode::Hard),
                         [](const auto& info) { return std::string(GameModeName(info.param)); });

}  // namespace
