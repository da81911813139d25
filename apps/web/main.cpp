// Zorvan in a web page (preset web): the game on the page's canvas, one engine step per
// animation frame of the browser while a frame is due; the page is apps/web/page/index.html.
// At rest the loop stops asking for animation frames until an event, the next due moment or
// posted work (the engine's wake) brings it back.
//
// For measuring, the page's address may name a level to open at once, past the start screens:
// index.html?open=Hard:1000 (the mode and the level's number).
//
// For tests, the page may ask the automation driver's questions that run no frame (apps/driver/
// driver.h): Module.ccall('zorvan_driver', 'string', ['string'], ['where Play']) answers as the
// driver does ("ok 540.0 1210.5", "ok {state}", "error: ..."); every other command is refused.
// A question wakes a resting loop for a frame, as an event does.
//
// The browser's back button is the game's back key: page.js keeps one history entry of its own
// and, when the back button leaves it, calls zorvan_back(), which presses and releases Escape.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "apps/composition/Registration.h"
#include "apps/driver/driver.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/game/Zorvan_Language.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "platform/base/browser.h"
#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/ui/strings.h"
#include "platform/web/web_platform.h"
#include "ui/menu/Zorvan_CodePanel.h"

namespace {

struct Game {
  std::unique_ptr<engine::Engine> engine;
  bool drawn = false;
  bool resting = false;  // the main loop is paused
  long timer = 0;        // the page's timer for the next due moment; 0: none
};
Game* g_game = nullptr;  // lives as long as the page

// --- resting: the main loop pauses while nothing is due ---

void Wake(Game& game) {
  if (!game.resting) return;
  game.resting = false;
  if (game.timer != 0) emscripten_clear_timeout(game.timer);
  game.timer = 0;
  emscripten_resume_main_loop();
}

void WakeOnTimer(void* arg) {
  auto& game = *static_cast<Game*>(arg);
  game.timer = 0;
  Wake(game);
}

// Every SDL event wakes the loop: input and window events as the page's handlers queue them,
// and the engine's wake (posted work, the ad network's timeline).
int WakeOnEvent(void* arg, SDL_Event* /*event*/) {
  Wake(*static_cast<Game*>(arg));
  return 0;
}

// After a frame: with nothing due at once, no animation frames until the loop is woken.
void Rest(Game& game) {
  const double due = game.engine->SecondsUntilDue();
  if (!(due > 0)) return;
  // An event queued during the frame (the engine's own wake, say) is for the next frame.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  game.engine->Rest();  // the time until the next frame counts in full
  game.resting = true;
  emscripten_pause_main_loop();
  if (due < 1e6) game.timer = emscripten_set_timeout(&WakeOnTimer, due * 1000, &game);
}

void Frame(void* arg) {
  auto& game = *static_cast<Game*>(arg);
  const double start = emscripten_get_now();
  game.engine->Step();
  engine::web::NotifyFrameTime(emscripten_get_now() - start);
  if (!game.drawn) {
    game.drawn = true;
    engine::LogInfo("first frame drawn");
    engine::web::NotifyFirstFrame();
  }
  if (game.engine->QuitRequested()) {
    // A page cannot close itself: the game ends and the page says so.
    emscripten_cancel_main_loop();
    engine::LogInfo("the game ended");
    EM_ASM(if (Module['onQuit']) Module['onQuit']());
    return;
  }
  Rest(game);
}

// "Hard:1000" -> the level to open, or nothing (with a log line when the text names none).
bool OpenNamedLevel(const std::string& named) {
  const size_t colon = named.find(':');
  const std::string modeName = named.substr(0, colon);
  const int number = colon == std::string::npos ? 1 : std::atoi(named.c_str() + colon + 1);
  for (const GameMode mode : {GameMode::Easy, GameMode::Normal, GameMode::Hard}) {
    if (GameModeName(mode) != modeName) continue;
    const Level level = Zorvan_ResourceManager::GetLevel(mode, number);
    if (level.IsEmpty()) break;
    MyGame::Zorvan_GameManager::LoadGam2({mode, level}, false, 1);
    return true;
  }
  engine::LogError("open=" + named + ": no such level (Easy, Normal or Hard, then its number)");
  return false;
}

}  // namespace

// The driver's answer to a question that runs no frame ("where TEXT", "where holder K",
// "state", "daily DATE"), between two frames of the page.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zorvan_driver(const char* line) {
  static std::string answer;
  const std::string text = line != nullptr ? line : "";
  const std::string command = text.substr(0, text.find(' '));
  if (g_game == nullptr || (command != "where" && command != "state" && command != "daily")) {
    answer = "error: the page answers only where, state and daily";
    return answer.c_str();
  }
  std::ostringstream out;
  {
    driver::Driver d(*g_game->engine, out);
    d.Execute(text);
  }
  answer = out.str();
  // A question from the page is an event like any other: a resting loop runs its next frame.
  Wake(*g_game);
  // The answer is the last line; log lines the question caused stand before it.
  while (!answer.empty() && answer.back() == '\n') answer.pop_back();
  answer = answer.substr(answer.rfind('\n') + 1);
  return answer.c_str();
}

// The browser's back button: Escape pressed and released, queued as the backend queues a key
// of the keyboard, for the next frame (a resting loop is woken for it).
extern "C" EMSCRIPTEN_KEEPALIVE void zorvan_back() {
  if (g_game == nullptr) return;
  g_game->engine->GetInput().QueueKeyDown("escape");
  g_game->engine->GetInput().QueueKeyUp("escape");
  Wake(*g_game);
}

int main() {
  const auto dataDir = engine::DataDir();
  engine::OpenRunLogFile(dataDir);
  // The store lives in the page's local storage under this name.
  engine::OpenPrefs("prefs");

  engine::sdl::WindowOptions window;
  window.vsync = false;  // the browser's animation frames pace the drawing
  std::string error;
  auto backend = engine::sdl::SdlBackend::Open(window, &error);
  if (!backend) {
    std::fprintf(stderr, "zorvan: %s\n", error.c_str());
    return 1;
  }
  engine::sdl::SdlBackend* sdl = backend.get();
  auto* game = g_game = new Game;
  game->engine = std::make_unique<engine::Engine>(std::move(backend));
  RegisterGameComponents();
  sdl->InstallServices();
  engine::Browser().SetPageAddress(engine::web::PageAddress());
  // ?board=CODE: the menu plays the code as soon as it first comes (after the consent and the
  // loading the start asks for).
  if (auto board = engine::web::PageQuery("board")) Zorvan_CodePanel::PendingCode = *board;
  Zorvan_Language::Apply(engine::SystemLanguages());
  const auto open = engine::web::PageQuery("open");
  const char* first = open ? MyGame::GAME_SCENE : MyGame::START_SCENE;
  if (!game->engine->LoadSceneNow(first)) {
    std::fprintf(stderr, "zorvan: cannot open the first scene\n");
    return 1;
  }
  if (open) OpenNamedLevel(*open);
  SDL_AddEventWatch(&WakeOnEvent, game);
  emscripten_set_main_loop_arg(Frame, game, 0, 1);
  return 0;
}
