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

  // Straight-alpha RGBA bytes, top row first.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out;
    out.reserve(px_.size() * 4);
    auto byte = [](float v) {
      return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (const Rgba& c : px_) {
      const float a = c.a;
      out.push_back(a > 0 ? byte(c.r / a) : 0);
      out.push_back(a > 0 ? byte(c.g / a) : 0);
      out.push_back(a > 0 ? byte(c.b / a) : 0);
      out.push_back(byte(a));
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
