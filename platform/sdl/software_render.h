#pragma once
// Drawing a frame into memory with SDL's software renderer, without a window or a display: the
// automation driver's screenshots and the picture tests. The same list gives the same pixels on
// every run.
#include <memory>
#include <string>

#include "platform/base/math.h"
#include "platform/sdl/fonts.h"
#include "platform/world/draw_list.h"
#include "platform/world/offscreen.h"

namespace engine::sdl {

// Pixels, top row first, 4 bytes each: red, green, blue, alpha.
using PixelBuffer = engine::PixelBuffer;

// A drawing surface that keeps its decoded pictures and rendered texts from frame to frame.
class SoftwareRenderer {
 public:
  explicit SoftwareRenderer(Vec2Int size, FontPaths fonts = {});
  ~SoftwareRenderer();
  SoftwareRenderer(const SoftwareRenderer&) = delete;
  SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

  // False when the surface could not be made; Error() says why.
  bool Ok() const;
  const std::string& Error() const;
  Vec2Int Size() const;

  // Draws the list over the whole surface (the world through the list's view, then `ui`).
  void Draw(const DrawList& list);
  // The surface as it is now.
  bool SavePng(const std::string& path, std::string* error) const;
  PixelBuffer Pixels() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// One frame drawn at `size` pixels and saved as a PNG file; false with `error` set when it
// cannot be drawn or written.
bool RenderToPng(const DrawList& list, Vec2Int size, const std::string& path, std::string* error);
// One frame drawn into memory.
bool RenderToPixels(const DrawList& list, Vec2Int size, PixelBuffer* out, std::string* error);

}  // namespace engine::sdl
