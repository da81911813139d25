#pragma once
// A picture being painted: shapes are tests of a point, colours functions of a point, both in
// pixels from the picture's centre with y up. Each pixel takes 4 x 4 samples, so edges come out
// smooth; layers are laid over each other in paint order.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

struct P {
  float x, y;
};

class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width),
        height_(height),
        px_(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0}) {}
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Lays `shade(p)` over the picture wherever `inside(p)` holds.
  template <class Inside, class Shade>
  void Paint(Inside inside, Shade shade) {
    constexpr int kSub = 4;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        Rgba sum{0, 0, 0, 0};
        for (int sy = 0; sy < kSub; ++sy) {
          for (int sx = 0; sx < kSub; ++sx) {
            const P p{x + (sx + 0.5f) / kSub - width_ * 0.5f,
                      height_ * 0.5f - (y + (sy + 0.5f) / kSub)};
            if (!inside(p)) continue;
            const Rgba c = shade(p);
            sum.r += c.r * c.a;
            sum.g += c.g * c.a;
            sum.b += c.b * c.a;
            sum.a += c.a;
          }
        }
        const float n = kSub * kSub;
        Rgba& d = px_[static_cast<size_t>(y) * width_ + x];
        const float k = 1 - sum.a / n;
        d.r = sum.r / n + d.r * k;
        d.g = sum.g / n + d.g * k;
        d.b = sum.b / n + d.b * k;
        d.a = sum.a / n + d.a * k;
      }
    }
  }

  // Straight-alpha RGBA bytes, top row first. Fully transparent pixels take the colour of their
  // painted neighbours (two rings deep), so a picture drawn with smoothing shows no dark fringe.
  std::vector<uint8_t> Bytes() const {
    std::vector<Rgba> straight(px_.size(), Rgba{0, 0, 0, 0});
    for (size_t i = 0; i < px_.size(); ++i) {
      const float a = px_[i].a;
      if (a > 0) straight[i] = {px_[i].r / a, px_[i].g / a, px_[i].b / a, a};
    }
    std::vector<bool> known(px_.size());
    for (size_t i = 0; i < px_.size(); ++i) known[i] = px_[i].a > 0;
    for (int ring = 0; ring < 2; ++ring) {
      std::vector<bool> next = known;
      for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
          const size_t i = static_cast<size_t>(y) * width_ + x;
          if (known[i]) continue;
          float r = 0, g = 0, b = 0, n = 0;
          for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = x + dx, ny = y + dy;
              if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
              const size_t j = static_cast<size_t>(ny) * width_ + nx;
              if (!known[j]) continue;
              r += straight[j].r, g += straight[j].g, b += straight[j].b, n += 1;
            }
          }
          if (n > 0) straight[i] = {r / n, g / n, b / n, 0}, next[i] = true;
        }
      }
      known = std::move(next);
    }
    std::vector<uint8_t> out;
    out.reserve(px_.size() * 4);
    auto byte = [](float v) {
      return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (const Rgba& c : straight) {
      out.push_back(byte(c.r));
      out.push_back(byte(c.g));
      out.push_back(byte(c.b));
      out.push_back(byte(c.a));
    }
    return out;
  }

 private:
  int width_;
  int height_;
  std::vector<Rgba> px_;  // premultiplied
};

inline float Length(P p) {
  return std::sqrt(p.x * p.x + p.y * p.y);
}

inline float SmoothStep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace assetgen
