/*
 * Reads a saved picture and measures its colours. Load converts the image to 32-bit ARGB, the
 * layout Pixel relies on without checking, and At splits such a pixel into red, green and blue.
 * DominantIn samples a rectangle through At, while Distance and Contrast compare the resulting
 * triples.
 */
#include "xvfb/probe_pixels.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace probe {

SDL_Surface* Load(const char* path) {
  SDL_Surface* s = IMG_Load(path);
  SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  // The conversion makes a new surface, so the source is freed here and the caller owns the
  // result.
  if (s) SDL_FreeSurface(s);
  if (argb == nullptr) {
    std::fprintf(stderr, "probe: cannot read %s: %s\n", path, IMG_GetError());
    std::exit(1);
  }
  return argb;
}

uint32_t Pixel(const SDL_Surface* s, int x, int y) {
  // Pitch counts bytes and may include row padding, so the row offset is added before the cast to
  // 32-bit pixels.
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                           static_cast<ptrdiff_t>(y) * s->pitch)[x];
}

Rgb At(const SDL_Surface* s, int x, int y) {
  x = std::clamp(x, 0, s->w - 1);
  y = std::clamp(y, 0, s->h - 1);
  const uint32_t p = Pixel(s, x, y);
  return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
          static_cast<int>(p & 255)};
}

double Distance(const Rgb& a, const Rgb& b) {
  const double dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
  return std::sqrt(dr * dr + dg * dg + db * db);
}

Rgb FromHex(unsigned rgb) {
  return {static_cast<int>((rgb >> 16) & 255), static_cast<int>((rgb >> 8) & 255),
          static_cast<int>(rgb & 255)};
}

Rgb FromColor(engine::Color c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

std::string Hex(const Rgb& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c[0], c[1], c[2]);
  return buf;
}

double Contrast(const Rgb& a, const Rgb& b) {
  auto luminance = [](const Rgb& c) {
    double l[3];
    for (int i = 0; i < 3; ++i) {
      const double v = c[i] / 255.0;
      l[i] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
  };
  const double la = luminance(a), lb = luminance(b);
  // Lighter over darker makes the argument order irrelevant; black and white give 1.05 / 0.05 =
  // 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Dominant DominantIn(const SDL_Surface* s, const engine::UiRect& r) {
  std::map<int, std::pair<int, Rgb>> bins;
  int n = 0;
  for (int i = 0; i < 16; ++i) {
    for (int j = 0; j < 16; ++j) {
      const Rgb c = At(s, static_cast<int>(r.x + r.w * (i + 0.5f) / 16),
                       static_cast<int>(r.y + r.h * (j + 0.5f) / 16));
      // Each channel falls into one of 8 bands: (200, 100, 50) gives 6 * 64 + 3 * 8 + 1 = 409.
      auto& bin = bins[(c[0] / 32) * 64 + (c[1] / 32) * 8 + c[2] / 32];
      // A bin's colour is its first sample, not an average.
      if (bin.first++ == 0) bin.second = c;
      ++n;
    }
  }
  Dominant d;
  int best = 0;
  for (const auto& [key, bin] : bins) {
    // On a tie the lowest key wins.
    if (bin.first > best) best = bin.first, d.colour = bin.second;
  }
  d.share = static_cast<double>(best) / n;
  return d;
}

}  // namespace probe
