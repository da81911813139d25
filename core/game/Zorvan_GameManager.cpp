#include "core/game/Zorvan_GameManager.h"

#include "core/prefs/PrefKeys.h"
#include "platform/engine/engine.h"

namespace MyGame {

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

void Zorvan_GameManager::LoadScene(const std::string& sceneName, bool /*showLoading*/,
                                   float /*loadingScreenSpeed*/) {
  // Until the shared UI exists there is no loading panel: the scene is replaced now (the engine
  // swaps scenes at the start of the next frame).
  engine::Engine::Get().LoadScene(sceneName);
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
