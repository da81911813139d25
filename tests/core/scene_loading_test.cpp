/*
 * Follows a level choice through scene loads and checks what is replaced and what persists: each
 * load builds a new controller and board, while the resource, audio and game managers stay single.
 * A load is requested first and its result is looked at after eng.Step(). A second test checks
 * that the game count is kept in the preferences.
 */
#include <gtest/gtest.h>

#include "core/audio/Zorvan_AudioManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "support/board_fixture.h"

namespace {

using testsupport::BoardTest;

TEST_F(BoardTest, TheChoiceTravelsIntoTheGameSceneAndARestartBuildsAFreshBoard) {
  EXPECT_EQ(MyGame::Zorvan_GameManager::LoadGameData.GameMode, GameMode::Easy);
  EXPECT_TRUE(MyGame::Zorvan_GameManager::LoadGameData.Level.IsEmpty()) << "until the first choice";
  Open({{0}});
  auto* services = Zorvan_ResourceManager::Instance();
  ASSERT_NE(services, nullptr);
  EXPECT_EQ(eng.TargetFrameRate(), 60);
  const Level hard3 = Zorvan_ResourceManager::GetLevel(GameMode::Hard, 3);
  ASSERT_EQ(hard3.no, 3);

  MyGame::Zorvan_GameManager::LoadGam1({GameMode::Hard, hard3}, true, 0.2f);
  // Taken before Step, since afterwards Instance() returns the new controller; the Ref tests false
  // once its object is destroyed.
  engine::Ref<Zorvan_LevelManager> first = Zorvan_LevelManager::Instance();
  eng.Step();
  EXPECT_FALSE(first) << "the old controller went with its scene";
  ASSERT_NE(Zorvan_LevelManager::Instance(), nullptr);
  EXPECT_EQ(Controller().GameMode(), GameMode::Hard);
  EXPECT_EQ(Controller().Level().no, 3);
  EXPECT_EQ(Controller().Holders().size(), hard3.map.size());

  // Restart: same mode and level, a new controller and board; the services stay single.
  Tap(0);
  engine::Ref<Zorvan_Holder> oldHolder = &Holder(0);
  MyGame::Zorvan_GameManager::LoadGam2({Controller().GameMode(), Controller().Level()}, false, 1);
  eng.Step();
  EXPECT_FALSE(oldHolder);
  EXPECT_EQ(Controller().Level().no, 3);
  // The tap made before the restart must not carry over to the new holder.
  EXPECT_FALSE(Holder(0).IsPending());
  EXPECT_EQ(Zorvan_ResourceManager::Instance(), services);
  EXPECT_EQ(eng.FindObjectsOfType<Zorvan_ResourceManager>().size(), 1u);
  EXPECT_EQ(eng.FindObjectsOfType<Zorvan_AudioManager>().size(), 1u);
  EXPECT_EQ(eng.FindObjectsOfType<MyGame::Zorvan_GameManager>().size(), 1u);
}

TEST_F(BoardTest, TheGameCountIsStored) {
  EXPECT_EQ(MyGame::Zorvan_GameManager::TOTAL_GAME_COUNT(), 0);
  MyGame::Zorvan_GameManager::TOTAL_GAME_COUNT(12);
  // Read by key from the preferences as well, so a count held only in memory would fail.
  EXPECT_EQ(Zorvan_PrefManager::GetInt("TOTAL_GAME_COUNT", 0), 12);
  EXPECT_EQ(MyGame::Zorvan_GameManager::TOTAL_GAME_COUNT(), 12);
}

}  // namespace
