#include "apps/zorvan/window.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Registration.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/prefs/pref_store.h"
#include "platform/sdl/sdl_backend.h"

namespace {

struct Options {
  bool fullscreen = false;
  std::string scene;
  GameMode mode = GameMode::Easy;
  long frames = -1;  // until the window closes
};

int Usage() {
  std::fprintf(
      stderr,
      "usage: zorvan [--fullscreen] [--scene NAME] [--mode Easy|Normal|Hard] [--frames N]\n"
      "       zorvan --headless [--mode Easy|Normal|Hard] [--levels N]\n");
  return 2;
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--scene" && more) {
      o.scene = argv[++i];
    } else if (a == "--mode" && more) {
      const std::string m = argv[++i];
      if (m == "Easy")
        o.mode = GameMode::Easy;
      else if (m == "Normal")
        o.mode = GameMode::Normal;
      else if (m == "Hard")
        o.mode = GameMode::Hard;
      else
        return false;
    } else if (a == "--frames" && more) {
      char* end = nullptr;
      o.frames = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || o.frames < 1) return false;
    } else {
      return false;
    }
  }
  return true;
}

bool SceneExists(const std::string& name) {
  return std::filesystem::exists(engine::AssetsDir() / engine::SceneLibrary::ScenePath(name));
}

// The game scene on the next open level of the mode. The level catalogue comes with the scene's
// services, so the scene opens once without a level first.
bool OpenNextLevel(engine::Engine& eng, GameMode mode) {
  if (!eng.LoadSceneNow(MyGame::GAME_SCENE)) return false;
  MyGame::Zorvan_GameManager::LoadGameData = {mode, Zorvan_ResourceManager::GetLevel(mode)};
  return eng.LoadSceneNow(MyGame::GAME_SCENE);
}

bool OpenFirstScene(engine::Engine& eng, const Options& o) {
  if (!o.scene.empty() && o.scene != MyGame::GAME_SCENE) return eng.LoadSceneNow(o.scene);
  if (o.scene.empty() && SceneExists(MyGame::MENU_SCENE))
    return eng.LoadSceneNow(MyGame::MENU_SCENE);
  // Without the menu a won level leads straight to the next one.
  Zorvan_LevelManager::LevelCompleted.Add([&eng, mode = o.mode] {
    MyGame::Zorvan_GameManager::LoadGameData = {mode, Zorvan_ResourceManager::GetLevel(mode)};
    eng.LoadScene(MyGame::GAME_SCENE);
  });
  return OpenNextLevel(eng, o.mode);
}

}  // namespace

int RunWindowedGame(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return Usage();
  if (!engine::sdl::DisplayAvailable()) {
    std::fprintf(stderr,
                 "zorvan: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                 "try scripts/play --headless\n");
    return 1;
  }
  const auto dataDir = engine::DataDir();
  engine::OpenRunLogFile(dataDir);
  engine::OpenPrefs(dataDir / "prefs.sqlite3");

  engine::sdl::WindowOptions window;
  window.fullscreen = o.fullscreen;
  window.iconPath = (engine::AssetsDir() / "sprites/ui/app_icon.png").string();
  window.screenshotDir = (dataDir / "screenshots").string();
  std::string error;
  auto backend = engine::sdl::SdlBackend::Open(window, &error);
  if (!backend) {
    std::fprintf(stderr, "zorvan: %s\n", error.c_str());
    return 1;
  }
  engine::sdl::SdlBackend* sdl = backend.get();
  engine::Engine eng(std::move(backend));
  RegisterCoreComponents();
  sdl->InstallServices();
  if (!OpenFirstScene(eng, o)) {
    std::fprintf(stderr, "zorvan: cannot open the first scene; see %s\n",
                 (dataDir / "zorvan.log").c_str());
    return 1;
  }
  // One step is one frame; the loop stays out here so the engine can be stepped from outside.
  eng.Step();
  engine::LogInfo("first frame drawn");
  for (long frame = 1; !eng.QuitRequested() && (o.frames < 0 || frame < o.frames); ++frame)
    eng.Step();
  return 0;
}
