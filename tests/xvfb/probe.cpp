// Helper of the window test: where the game puts things, and what a saved picture shows.
//
//   zorvan_window_probe holders W H          centres of the holders of Easy level 1 in a W x H
//                                            window, in window pixels (origin top left), one per
//                                            line
//   zorvan_window_probe size FILE            "W H" of a PNG file
//   zorvan_window_probe colours FILE         how many different colours it holds
//   zorvan_window_probe changed A B X Y R    pixels that differ between two equally large PNG
//                                            files within R pixels of (X, Y)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/Registration.h"
#include "core/board/Zorvan_Holder.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/world/camera.h"

namespace {

SDL_Surface* Load(const char* path) {
  SDL_Surface* s = IMG_Load(path);
  SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (s) SDL_FreeSurface(s);
  if (argb == nullptr) {
    std::fprintf(stderr, "probe: cannot read %s: %s\n", path, IMG_GetError());
    std::exit(1);
  }
  return argb;
}

uint32_t Pixel(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                           static_cast<ptrdiff_t>(y) * s->pitch)[x];
}

int Holders(int w, int h) {
  // Fresh progress of its own: level 1.
  const auto dir =
      std::filesystem::temp_directory_path() / ("zorvan-probe-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  engine::SetLogToStderr(false);
  engine::OpenPrefs(dir / "prefs.sqlite3");
  auto backend = std::make_unique<engine::HeadlessBackend>();
  backend->SetScreenSize({w, h});
  engine::Engine eng(std::move(backend));
  RegisterCoreComponents();
  // The catalogue comes with the scene; the level with the second opening.
  if (!eng.LoadSceneNow(MyGame::GAME_SCENE)) return 1;
  MyGame::Zorvan_GameManager::LoadGameData = {GameMode::Easy,
                                              Zorvan_ResourceManager::GetLevel(GameMode::Easy)};
  if (!eng.LoadSceneNow(MyGame::GAME_SCENE)) return 1;
  eng.Step(120);
  const engine::Camera* cam = engine::Camera::Main();
  for (const Zorvan_Holder* holder : eng.FindObjectsOfType<Zorvan_Holder>()) {
    const engine::Vec2 p = cam->WorldToScreenPoint(holder->GetObject()->Position());
    std::printf("%d %d\n", static_cast<int>(p.x), static_cast<int>(static_cast<float>(h) - p.y));
  }
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "holders" && argc == 4) return Holders(std::atoi(argv[2]), std::atoi(argv[3]));
  if (cmd == "size" && argc == 3) {
    SDL_Surface* s = Load(argv[2]);
    std::printf("%d %d\n", s->w, s->h);
    SDL_FreeSurface(s);
    return 0;
  }
  if (cmd == "colours" && argc == 3) {
    SDL_Surface* s = Load(argv[2]);
    std::set<uint32_t> seen;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) seen.insert(Pixel(s, x, y));
    std::printf("%zu\n", seen.size());
    SDL_FreeSurface(s);
    return 0;
  }
  if (cmd == "changed" && argc == 7) {
    SDL_Surface* a = Load(argv[2]);
    SDL_Surface* b = Load(argv[3]);
    if (a->w != b->w || a->h != b->h) {
      std::fprintf(stderr, "probe: the pictures differ in size\n");
      SDL_FreeSurface(a);
      SDL_FreeSurface(b);
      return 1;
    }
    const int cx = std::atoi(argv[4]), cy = std::atoi(argv[5]), r = std::atoi(argv[6]);
    int n = 0;
    for (int y = std::max(0, cy - r); y < std::min(a->h, cy + r); ++y)
      for (int x = std::max(0, cx - r); x < std::min(a->w, cx + r); ++x)
        n += Pixel(a, x, y) != Pixel(b, x, y);
    std::printf("%d\n", n);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return 0;
  }
  std::fprintf(stderr, "usage: see the top of tests/xvfb/probe.cpp\n");
  return 2;
}
