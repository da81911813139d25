/*
 * Runs the game in a desktop window, from the command line to the last frame. Options and display
 * are checked before any file is opened; then come log and prefs, the SDL backend, the engine that
 * takes the backend over, and the start scene. After a first step, the loop alternates waiting and
 * stepping until the game asks to quit or the frame count is reached. The status is 2 for a usage
 * error, 1 when something could not be opened, else 0.
 */
#include "apps/zorvan/window.h"
#include "core/game/Zorvan_Language.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/composition/Registration.h"
#include "core/game/Zorvan_GameManager.h"
#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/ui/strings.h"

namespace {

struct Options {
  bool fullscreen = false;
  // Any negative value means no limit; Parse accepts only 1 and above, so a given count can't be
  // mistaken for it.
  long frames = -1;  // until the window closes
};

int Usage() {
  std::fprintf(stderr,
               "usage: zorvan [--fullscreen] [--frames N]\n"
               "       zorvan --headless [--mode Easy|Normal|Hard] [--levels N] [--help]\n");
  return 2;
}

// On false the reason has already been printed, and `o` may hold the options read before the bad
// one.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--frames" && more) {
      char* end = nullptr;
      o.frames = std::strtol(argv[++i], &end, 10);
      // "12x" leaves `end` at the x and is refused; an empty value gives 0 and fails the second
      // test.
      if (*end != '\0' || o.frames < 1) {
        std::fprintf(stderr, "zorvan: --frames wants a whole number above 0, not %s\n", argv[i]);
        return false;
      }
    } else {
      std::fprintf(stderr, "zorvan: unknown option or missing value: %s\n", a.c_str());
      return false;
    }
  }
  return true;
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
  // Taken before the move below, which leaves `backend` null. The engine owns the object from then
  // on, so this pointer is good only while `eng` lives.
  engine::sdl::SdlBackend* sdl = backend.get();
  engine::Engine eng(std::move(backend));
  RegisterGameComponents();
  sdl->InstallServices();
  Zorvan_Language::Apply(engine::SystemLanguages());
  if (!eng.LoadSceneNow(MyGame::START_SCENE)) {
    std::fprintf(stderr, "zorvan: cannot open the first scene; see %s\n",
                 (dataDir / "zorvan.log").c_str());
    return 1;
  }
  // One step is one frame; the loop stays out here so the engine can be stepped from outside.
  // Between frames the game rests until the next one is due or an event comes. A counted run
  // (--frames) keeps the frame pace instead, so that it ends in about N / 60 seconds.
  eng.Step();
  engine::LogInfo("first frame drawn");
  sdl->FinishOpening();
  // Counts from 1 because one step has already run: --frames 3 steps twice more here, and --frames
  // 1 not at all.
  for (long frame = 1; !eng.QuitRequested() && (o.frames < 0 || frame < o.frames); ++frame) {
    if (o.frames < 0) {
      eng.Rest();
    } else {
      eng.GetBackend().WaitForEvents(0);
    }
    eng.Step();
  }
  return 0;
}
