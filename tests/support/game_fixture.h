#pragma once
// A fresh headless engine with the game's components registered, a preference store in a
// temporary folder of its own, and the game's own static state at its start values (so every
// test also passes when the whole program runs as one process). The store says the tutorial was
// seen, so a game scene opens into play; tests of the very first game clear that.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ads/service/AdmobAdsManagerZV.h"
#include "apps/composition/Registration.h"
#include "core/audio/Zorvan_AudioManager.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/prefs/ConstantsZV.h"
#include "core/prefs/PrefKeys.h"
#include "core/prefs/Zorvan_PrefManager.h"
#include "core/timer/TimeManager.h"
#include "platform/prefs/pref_store.h"
#include "support/engine_fixture.h"
#include "support/scoped_env.h"

namespace testsupport {

class GameTest : public EngineTest {
 protected:
  GameTest() {
    MyGame::Zorvan_GameManager::LoadGameData = {};
    TimeManager::Timeover = true;
    Zorvan_LevelManager::LevelCompleted.Clear();
    Zorvan_AudioManager::SoundStateChanged.Clear();
    AdmobAdsManagerZV::ResetProcessState();
    ConstantsZV::adsRemoteConfigStatus = "1";
    RegisterGameComponents();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir = std::filesystem::path(::testing::TempDir()) / "zorvan_game_tests" /
              (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    dataEnv = std::make_unique<ScopedEnv>("ZORVAN_DATA_DIR", dataDir.string());
    engine::OpenPrefs(dataDir / "prefs.sqlite3");
    PrefKeys::WriteFlag(PrefKeys::IS_FIRST_TIME, false);
  }
  ~GameTest() override { engine::ClosePrefs(); }

  std::filesystem::path dataDir;
  std::unique_ptr<ScopedEnv> dataEnv;
};

}  // namespace testsupport
