#pragma once
// Pictures drawn off the screen: what a drawing backend offers the engine for icons, screenshots
// and picture tests. The engine core never draws; whoever links a drawing backend installs one
// (the window does in InstallServices; the icon tool and the tests install the software renderer
// of platform/sdl). Without one, Offscreen() is nothing and pictures cannot be made.
//
//   engine::DrawList list;
//   engine::BuildDrawList(list, camera);              // that camera's view, its layers only
//   engine::PixelBuffer pixels;
//   if (auto* r = engine::Offscreen(); r && r->Render(list, {w, h}, &pixels, &error))
//     r->WritePng(pixels, path, &error);
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"

namespace engine {

struct DrawList;

// Pixels, top row first, 4 bytes each: red, green, blue, alpha.
struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::array<uint8_t, 4> At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

class OffscreenRenderer {
 public:
  virtual ~OffscreenRenderer() = default;
  // Draws the list over `size` pixels (the world through the list's view, then `ui`).
  virtual bool Render(const DrawList& list, Vec2Int size, PixelBuffer* out, std::string* error) = 0;
  // Encodes the pixels as PNG and writes them to `path`, replacing any file there.
  virtual bool WritePng(const PixelBuffer& pixels, const std::string& path, std::string* error) = 0;
  // Decodes PNG bytes.
  virtual bool ReadPng(const std::string& bytes, PixelBuffer* out, std::string* error) = 0;
  // The whole screen (the main camera's world, then the user interface) at the screen's own
  // size into a PNG file at `path`. A window saves the next frame it shows (its own log line
  // tells when it is written); without one, the current frame is drawn into memory and written
  // at once.
  virtual bool CaptureScreen(const std::string& path, std::string* error) = 0;
};

// The current engine's renderer; nothing when none is installed.
OffscreenRenderer* Offscreen();
// Installs `renderer` for the current engine (nullptr removes it).
void SetOffscreenRenderer(std::unique_ptr<OffscreenRenderer> renderer);

}  // namespace engine
