/*
 * Keeps one owned renderer in the current services, so installing another destroys the previous
 * one and ends the life of pointers Offscreen() returned.
 */
#include "platform/world/offscreen.h"

#include "platform/base/services.h"

namespace engine {
namespace {
struct OffscreenSlot {
  std::unique_ptr<OffscreenRenderer> renderer;
};
}  // namespace

OffscreenRenderer* Offscreen() {
  return CurrentServices().Get<OffscreenSlot>().renderer.get();
}

void SetOffscreenRenderer(std::unique_ptr<OffscreenRenderer> renderer) {
  CurrentServices().Get<OffscreenSlot>().renderer = std::move(renderer);
}

}  // namespace engine
