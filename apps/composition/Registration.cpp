/*
 * Registers the core, ad and screen components, then sets three static hooks. Their bodies look up
 * the panel or the setting when called, not at registration, so the screens need not exist yet.
 */
#include "apps/composition/Registration.h"

#include "ads/service/Registration.h"
#include "core/Registration.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/timer/TimeManager.h"
#include "ui/Registration.h"
#include "ui/game/Zorvan_GameScreens.h"
#include "ui/settings/Zorvan_GameSettings.h"
#include "ui/start/Zorvan_SharedUI.h"

void RegisterGameComponents() {
  RegisterCoreComponents();
  RegisterAdComponents();
  RegisterScreenComponents();

  MyGame::Zorvan_GameManager::SharedLoadingPanel = []() -> MyGame::LoadingCurtain* {
    return Zorvan_SharedUIManager::LoadingPanel();
  };
  // Gives null while there is no UI manager.
  TimeManager::LevelFailPanel = []() -> engine::Object* {
    auto* screens = Game::Zorvan_UIManager::Instance();
    return screens != nullptr ? screens->LevelFailPanel() : nullptr;
  };
  Zorvan_LevelManager::WinCoins = [] { return Zorvan_GameSettings::Help().winCoins.ByStars(); };
}
