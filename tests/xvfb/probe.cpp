// Helper of the window test: where the game puts things, and whether a saved picture of the
// window shows them as a player would see them.
//
//   zorvan_window_probe step W H NAME [PNG]
//       Plays a fresh game headless in a W x H window up to step NAME (consent, appopen, menu,
//       levels, interstitial, tutorial, board, lifted, completead, won), the same clicks the
//       test makes in the real window, with the same ad network, and prints "X Y": the window
//       pixel (origin top left) the test clicks next (at an ad: its close control). With PNG, it
//       checks that picture against that step: every panel, text and button of the step is drawn
//       where the layout puts it (readable, inside the window), the board's holders and balls are
//       where they belong with the colours of Easy level 1's file and their symbols, nothing of
//       the board lies under the bars; what the ad network draws (the full-screen ad's page with
//       its texts and close control over everything, the banners at their anchors, clear of every
//       button) is in the picture. Problems go to standard error, one a line; exit code 1.
//   zorvan_window_probe holders W H          the centres of the board's holders at step board
//   zorvan_window_probe solution W H         the clicks that win from step lifted (its holder
//                                            again, then each move's from and to)
//   zorvan_window_probe size FILE            "W H" of a PNG file
//   zorvan_window_probe colours FILE         how many different colours it holds
//   zorvan_window_probe changed A B X Y R    pixels that differ between two equally large PNG
//
// The parts: probe_game.h plays the game to each step, probe_checks.h checks a picture of a step,
// probe_pixels.h reads the pictures.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "xvfb/probe_checks.h"
#include "xvfb/probe_game.h"
#include "xvfb/probe_pixels.h"

namespace probe {
namespace {

int Step(int w, int h, const std::string& name, const char* png) {
  const int index = StepIndex(name);
  if (index < 0) {
    std::fprintf(stderr, "probe: no step '%s'\n", name.c_str());
    return 2;
  }
  Game g(w, h);
  if (!g.Ok() || !PlayTo(g, index)) {
    std::fprintf(stderr, "probe: the headless game did not reach step %s: %s\n", name.c_str(),
                 g.Error().c_str());
    return 1;
  }
  engine::Vec2 at;
  if (!ClickPoint(g, index, at)) {
    std::fprintf(stderr, "probe: nothing to click at step %s\n", name.c_str());
    return 1;
  }
  std::printf("%d %d\n", static_cast<int>(at.x), static_cast<int>(at.y));
  if (png == nullptr) return 0;
  SDL_Surface* shot = Load(png);
  if (shot->w != w || shot->h != h) {
    std::fprintf(stderr, "probe: %s is %d x %d, not %d x %d\n", png, shot->w, shot->h, w, h);
    SDL_FreeSurface(shot);
    return 1;
  }
  std::fprintf(stderr, "probe: %s, step %s:\n", png, name.c_str());
  const CheckCount c = CheckPicture(g, index, shot);
  SDL_FreeSurface(shot);
  std::fprintf(stderr, "  %d checks, %d problems\n", c.checks, c.problems);
  return c.problems == 0 ? 0 : 1;
}

// The clicks that win from step lifted: the lifted holder again (its ball sinks back), then
// from and to of each move of the shortest solution; window pixels, one a line.
int SolutionClicks(int w, int h) {
  Game g(w, h);
  if (!g.Ok() || !PlayTo(g, kLifted) || !g.TapHolder(0)) return 1;
  std::vector<int> clicks{0};
  for (const zorvan::solver::Move& m : Solution()) {
    clicks.push_back(m.from);
    clicks.push_back(m.to);
  }
  for (const int k : clicks) {
    const engine::Vec2 p = g.HolderCentre(k);
    std::printf("%d %d\n", static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return clicks.size() > 1 ? 0 : 1;
}

int Holders(int w, int h) {
  Game g(w, h);
  if (!g.Ok() || !PlayTo(g, kBoard)) return 1;
  const Zorvan_LevelManager* level = Zorvan_LevelManager::Instance();
  for (size_t k = 0; k < level->Holders().size(); ++k) {
    const engine::Vec2 p = g.HolderCentre(static_cast<int>(k));
    std::printf("%d %d\n", static_cast<int>(p.x), static_cast<int>(p.y));
  }
  return 0;
}

}  // namespace
}  // namespace probe

int main(int argc, char** argv) {
  using namespace probe;
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "step" && (argc == 5 || argc == 6))
    return Step(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], argc == 6 ? argv[5] : nullptr);
  if (cmd == "holders" && argc == 4) return Holders(std::atoi(argv[2]), std::atoi(argv[3]));
  if (cmd == "solution" && argc == 4) return SolutionClicks(std::atoi(argv[2]), std::atoi(argv[3]));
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
