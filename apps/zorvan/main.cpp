// Zorvan. Opens the game in a window (window.h); with --headless it runs a demo of what exists
// instead: it opens the game scene on the next levels of a mode and plays each one through the
// real input path with the solver's moves, printing what happens.
//
//   zorvan --headless [--mode Easy|Normal|Hard] [--levels N]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/zorvan/window.h"
#include "core/Registration.h"
#include "core/controller/LevelAutoplay.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: zorvan --headless [--mode Easy|Normal|Hard] [--levels N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) != "--headless") return RunWindowedGame(argc, argv);
  GameMode mode = GameMode::Easy;
  int count = 3;
  for (int i = 2; i < argc; ++i) {  // after --headless
    const std::string a = argv[i];
    if (a == "--mode" && i + 1 < argc) {
      const std::string m = argv[++i];
      if (m == "Easy")
        mode = GameMode::Easy;
      else if (m == "Normal")
        mode = GameMode::Normal;
      else if (m == "Hard")
        mode = GameMode::Hard;
      else
        return Usage();
    } else if (a == "--levels" && i + 1 < argc) {
      count = std::atoi(argv[++i]);
      if (count < 1) return Usage();
    } else {
      return Usage();
    }
  }

  std::printf(
      "Zorvan: the screens are not built yet; this is a headless demo that plays %d %s level(s)\n",
      count, std::string(GameModeName(mode)).c_str());
  // The demo keeps its own progress, apart from the player's.
  const auto dataDir = engine::DataDir() / "headless-demo";
  engine::OpenRunLogFile(dataDir);
  engine::OpenPrefs(dataDir / "prefs.sqlite3");
  engine::SetLogToStderr(false);

  engine::Engine eng;
  RegisterCoreComponents();
  MyGame::Zorvan_GameManager::LoadGameData = {mode, {}};
  if (!eng.LoadSceneNow(MyGame::GAME_SCENE)) {
    std::fprintf(stderr, "cannot open the game scene; see %s\n", (dataDir / "zorvan.log").c_str());
    return 1;
  }
  bool completed = false;
  Zorvan_LevelManager::LevelCompleted.Add([&] { completed = true; });
  for (int played = 0; played < count; ++played) {
    const Level next = Zorvan_ResourceManager::GetLevel(mode);
    if (next.IsEmpty()) {
      std::printf("every %s level is completed\n", std::string(GameModeName(mode)).c_str());
      break;
    }
    MyGame::Zorvan_GameManager::LoadGam2({mode, next}, false, 1);
    eng.Step();
    const double start = eng.Time();
    completed = false;
    if (!autoplay::SolveAndPlay()) {
      std::printf("level %d: could not be played\n", next.no);
      return 1;
    }
    const double solvedAt = eng.Time();
    eng.StepUntil([&] { return completed; }, 60 * 60);
    std::printf(
        "level %3d: %zu holders, won after %.2f s of play, LevelCompleted %.2f s later; progress "
        "%d\n",
        next.no, next.map.size(), solvedAt - start, eng.Time() - solvedAt,
        Zorvan_ResourceManager::GetCompletedLevel(mode));
  }
  std::printf("log: %s\n", (dataDir / "zorvan.log").c_str());
  return 0;
}
