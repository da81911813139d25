#include "core/game/Zorvan_GameManager.h"

#include "core/prefs/PrefKeys.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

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

namespace {
// Whether the scene's description reads; `why` says what is wrong when it does not. A scene that
// reads may still fail to build: the engine then says so and keeps the current scene.
bool SceneReads(const std::string& sceneName, std::string& why) {
  try {
    engine::SceneLibrary::Current().Description(engine::SceneLibrary::ScenePath(sceneName));
    return true;
  } catch (const std::exception& e) {
    why = e.what();
    return false;
  }
}
}  // namespace

void Zorvan_GameManager::LoadScene(const std::string& sceneName, bool showLoading,
                                   float loadingScreenSpeed) {
  // A scene that cannot be opened leaves the player where they are, with the screen usable: the
  // loading panel does not come in.
  if (std::string why; !SceneReads(sceneName, why)) {
    engine::LogError("cannot open scene '" + sceneName + "': " + why + "; the game stays on '" +
                     engine::Engine::Get().ActiveSceneName() + "'");
    return;
  }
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
