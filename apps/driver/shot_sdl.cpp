// Screenshots through SDL's software renderer (builds with the SDL backend).
#include "apps/driver/driver.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/software_render.h"

namespace driver {

ShotFunction BuildShotFunction() {
  // The game's own screenshots (the key C) are drawn in memory too.
  engine::sdl::InstallSoftwareOffscreen();
  // One renderer for the whole run: pictures and texts are decoded once.
  auto renderer = std::make_shared<std::unique_ptr<engine::sdl::SoftwareRenderer>>();
  return [renderer](const engine::DrawList& list, engine::Vec2Int size, const std::string& path,
                    std::string* error) {
    auto& r = *renderer;
    if (!r || r->Size().x != size.x || r->Size().y != size.y) {
      r = std::make_unique<engine::sdl::SoftwareRenderer>(size);
    }
    if (!r->Ok()) {
      *error = r->Error();
      return false;
    }
    r->Draw(list);
    return r->SavePng(path, error);
  };
}

}  // namespace driver
