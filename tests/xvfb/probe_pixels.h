#pragma once
// Pixels of a saved picture of the window, and colours compared as a player tells them apart.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/math.h"
#include "platform/ui/canvas.h"

namespace probe {

using Rgb = std::array<int, 3>;

// The picture as 32-bit ARGB; ends the probe with a message when it cannot be read.
SDL_Surface* Load(const char* path);
uint32_t Pixel(const SDL_Surface* s, int x, int y);
// The colour at a pixel, clamped to the picture.
Rgb At(const SDL_Surface* s, int x, int y);
double Distance(const Rgb& a, const Rgb& b);
Rgb FromHex(unsigned rgb);
Rgb FromColor(engine::Color c);
std::string Hex(const Rgb& c);
// WCAG contrast ratio of two colours.
double Contrast(const Rgb& a, const Rgb& b);

// The most frequent colour (to 8 levels a channel) of a grid of samples in a rectangle, and its
// share of the samples.
struct Dominant {
  Rgb colour{};
  double share = 0;
};

Dominant DominantIn(const SDL_Surface* s, const engine::UiRect& r);

}  // namespace probe
