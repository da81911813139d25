#include "core/game/Zorvan_GameManager.h"

#include "core/prefs/PrefKeys.h"
#include "platform/engine/engine.h"

namespace MyGame {

::LoadGameData Zorvan_GameManager::LoadGameData;

int Zorvan_GameManager::TOTAL_GAME_COUNT() {
  return PrefKeys::Read(PrefKeys::TOTAL_GAME_COUNT);
}

void Zorvan_GameManager::TOTAL_GAME_COUNT(int value) {
  PrefKeys::Write(PrefKeys::TOTAL_GAME_COUNT, value);
}

void Zorvan_GameManager::OnInit() {
  Zorvan_Singleton::OnInit();
  engine::Engine::Get().SetTargetFrameRate(60);
}

void Zorvan_GameManager::LoadScene(const std::string& sceneName, bool showLoading,
                                   float loadingScreenSpeed) {
  LoadingCurtain* panel = SharedLoadingPanel ? SharedLoadingPanel() : nullptr;
  // The engine swaps scenes at the start of the next frame.
  if (!showLoading || panel == nullptr) {
    engine::Engine::Get().LoadScene(sceneName);
    return;
  }
  panel->CurtainSpeed(loadingScreenSpeed);
  // The panel survives the change, but the callback asks for it again rather than trust a
  // pointer across frames.
  panel->CurtainShow([sceneName] {
    engine::Engine::Get().LoadScene(sceneName);
    if (LoadingCurtain* p = SharedLoadingPanel ? SharedLoadingPanel() : nullptr) p->CurtainHide();
  });
}

void Zorvan_GameManager::LoadGam1(const ::LoadGameData& data, bool showLoading,
                                  float loadingScreenSpeed) {
  LoadGameData = data;
  LoadScene(GAME_SCENE, showLoading, loadingScreenSpeed);
}

void Zorvan_GameManager::LoadGam2(const ::LoadGameData& data, bool showLoading,
                                  float loadingScreenSpeed) {
  LoadGam1(data, showLoading, loadingScreenSpeed);
}

}  // namespace MyGame
