#include "apps/assetgen/pictures.h"

#include <cstdio>

#include "apps/assetgen/shapes.h"

namespace assetgen {
namespace {

constexpr float kBallRadius = 48;
constexpr float kSymbolRadius = 23;

// Light and shade of a ball at p (pixels from its centre): a diffuse grey, a highlight and a
// dark rim; light comes from the upper left.
void BallLight(P p, float& diffuse, float& highlight) {
  const float nx = p.x / kBallRadius, ny = p.y / kBallRadius;
  const float d2 = std::min(1.0f, nx * nx + ny * ny);
  const float nz = std::sqrt(1 - d2);
  const float lambert = std::max(0.0f, -0.42f * nx + 0.52f * ny + 0.74f * nz);
  const float bounce = 0.10f * SmoothStep(0.2f, 1.0f, -ny) * nz;  // light from below
  diffuse =
      (0.70f + 0.36f * lambert + bounce) * (1 - 0.18f * SmoothStep(0.78f, 1.0f, std::sqrt(d2)));
  const float hx = nx + 0.34f, hy = ny - 0.42f;
  highlight = 0.75f * std::exp(-(hx * hx + hy * hy) / 0.02f) +
              0.12f * std::exp(-(hx * hx + hy * hy) / 0.12f);
}

bool InBall(P p) {
  return Length(p) <= kBallRadius;
}

// The shaded colour of a ball of colour `base` at q (pixels from its centre at full size).
Rgba BallShade(P q, Rgba base) {
  float diffuse = 0, highlight = 0;
  BallLight(q, diffuse, highlight);
  auto ch = [&](float v) {
    const float d = std::min(1.0f, v * diffuse);
    return d + (1 - d) * highlight;  // screen the highlight over the colour
  };
  return Rgba{ch(base.r), ch(base.g), ch(base.b), 1};
}

void PaintBall(Canvas& c, Rgba base) {
  c.Paint(InBall, [&](P p) { return BallShade(p, base); });
}

Canvas WhiteBall() {
  Canvas c(100, 100);
  PaintBall(c, Rgba{0.94f, 0.94f, 0.94f, 1});
  return c;
}

}  // namespace

Canvas PaintBallBody(unsigned rgb) {
  Canvas c(100, 100);
  PaintBall(c, Hex(rgb));
  return c;
}

void PaintBallAt(Canvas& c, P centre, float radius, int g) {
  const float k = kBallRadius / radius;
  auto local = [=](P p) { return P{(p.x - centre.x) * k, (p.y - centre.y) * k}; };
  const Rgba base = Hex(kGroups[g].rgb);
  c.Paint([&](P p) { return InBall(local(p)); }, [&](P p) { return BallShade(local(p), base); });
  PaintSymbolAt(c, centre, radius, g);
}

void PaintSymbolAt(Canvas& c, P centre, float radius, int g) {
  const Group& group = kGroups[g];
  const float k = kBallRadius / radius;
  auto local = [=](P p) { return P{(p.x - centre.x) * k, (p.y - centre.y) * k}; };
  const Rgba base = Hex(group.rgb);
  auto inSymbol = [&](P p, float dx, float dy) {
    const P q = local(p);
    return InsideSymbol(group.symbol, {(q.x - dx) / kSymbolRadius, (q.y - dy) / kSymbolRadius});
  };
  // A soft dark edge keeps a white symbol clear, more so on the lighter balls.
  const float light = 0.2126f * base.r + 0.7152f * base.g + 0.0722f * base.b;
  const Rgba edge =
      group.darkSymbol ? Rgba{1, 1, 1, 0.35f} : Rgba{0.05f, 0.05f, 0.1f, 0.25f + 0.35f * light};
  c.Paint(
      [&](P p) {
        for (int i = 0; i < 8; ++i) {
          const float a = kPi / 4 * i;
          if (inSymbol(p, 1.8f * std::cos(a), 1.8f * std::sin(a) - 0.6f)) return true;
        }
        return false;
      },
      [&](P) { return edge; });
  const Rgba ink = group.darkSymbol ? Hex(0x23232B) : Rgba{1, 1, 1, 1};
  c.Paint([&](P p) { return inSymbol(p, 0, 0); }, [&](P) { return ink; });
}

Canvas PaintGroupBall(int g) {
  Canvas c(100, 100);
  PaintBallAt(c, {0, 0}, kBallRadius, g);
  return c;
}

void PaintTubeAt(Canvas& c, P centre, float scale) {
  constexpr float kHalfWidth = 57, kWall = 5;
  const float top = 230 - 14;
  const float bottomCentre = -230 + kHalfWidth + 2;
  auto local = [=](P p) { return P{(p.x - centre.x) / scale, (p.y - centre.y) / scale}; };
  auto u = [&](P p, float hw, float yTop) {
    if (p.y < bottomCentre) return Length({p.x, p.y - bottomCentre}) - hw;
    return std::max(std::fabs(p.x) - hw, p.y - yTop);
  };
  // The glass: faintly blue, darker towards the middle, a shine down the left.
  c.Paint([&](P p) { return u(local(p), kHalfWidth, top) <= 0; },
          [&](P p) {
            const P q = local(p);
            const float shine = 0.18f * (1 - SmoothStep(0, 9, std::fabs(q.x + 38))) +
                                0.06f * (1 - SmoothStep(0, 5, std::fabs(q.x - 42)));
            const float depth = 0.06f * (1 - std::fabs(q.x) / kHalfWidth);
            return Rgba{0.82f, 0.91f, 1.0f, 0.12f + shine - depth};
          });
  c.Paint(
      [&](P p) {
        const P q = local(p);
        return u(q, kHalfWidth, top) <= 0 && u(q, kHalfWidth - kWall, top + 20) > 0;
      },
      [&](P p) {
        const float side = SmoothStep(-kHalfWidth, kHalfWidth, local(p).x);
        return Rgba{0.93f - 0.1f * side, 0.97f - 0.06f * side, 1.0f, 0.9f};
      });
  // The lip: a rounded rim a little wider than the tube.
  c.Paint(
      [&](P p) {
        return RoundedBox({local(p).x, local(p).y - (top + 5)}, 64, 7, 5) <= 0;
      },
      [&](P p) {
        const float up = SmoothStep(top - 2, top + 12, local(p).y);
        return Rgba{0.86f + 0.12f * up, 0.92f + 0.07f * up, 1.0f, 0.95f};
      });
}

namespace {

// A glass tube open at the top, for four balls: 130 x 460 px.
Canvas Tube() {
  Canvas c(130, 460);
  PaintTubeAt(c, {0, 0}, 1);
  return c;
}

// A portrait backdrop, 360 x 640 px: a dark deep blue-grey, a little lighter behind the board,
// darker at the edges; a faint fixed dither keeps the gradient from banding.
Canvas Background() {
  Canvas c(360, 640);
  const Rgba top = Hex(0x1F2638), bottom = Hex(0x101420), glow = Hex(0x2C3650);
  c.Paint(
      [](P) { return true; },
      [&](P p) {
        const float t = (p.y + 320) / 640;
        const float vignette = 1 - 0.3f * SmoothStep(0.5f, 1.15f, Length({p.x / 180, p.y / 320}));
        const float board =
            0.55f * std::exp(-(p.x * p.x / (150.0f * 150) + p.y * p.y / (230.0f * 230)));
        Rgba c = Mix(Mix(bottom, top, t), glow, board);
        const auto h = static_cast<unsigned>(std::floor(p.x * 4) * 73856093.0f) ^
                       static_cast<unsigned>(std::floor(p.y * 4) * 19349663.0f);
        const float dither = (static_cast<float>(h % 1024) / 1024 - 0.5f) / 255;
        return Rgba{(c.r + dither) * vignette, (c.g + dither) * vignette, (c.b + dither) * vignette,
                    1};
      });
  return c;
}

// A four-pointed glint, 64 x 64 px, white.
Canvas SparklePicture() {
  Canvas c(64, 64);
  c.Paint([](P) { return true; },
          [](P p) {
            const float x = std::fabs(p.x) / 32, y = std::fabs(p.y) / 32;
            const float rays =
                std::exp(-x * 14) * std::exp(-y * 2.6f) + std::exp(-y * 14) * std::exp(-x * 2.6f);
            const float core = std::exp(-(x * x + y * y) / 0.02f);
            const float fade = 1 - SmoothStep(0.85f, 1.0f, std::max(x, y));
            return Rgba{1, 1, 1, std::min(1.0f, (rays + core) * fade)};
          });
  return c;
}

// The selection ring, 116 x 116 px: concentric with a ball at the same scale.
Canvas OutlineRing() {
  Canvas c(116, 116);
  c.Paint([](P p) { return Length(p) >= kBallRadius + 0.5f && Length(p) <= 56; },
          [](P) {
            return Rgba{1, 1, 1, 1};
          });
  c.Paint([](P p) { return Length(p) > 56 && Length(p) <= 58; },
          [](P p) {
            return Rgba{1, 1, 1, 0.5f * (58 - Length(p)) / 2};
          });
  return c;
}

}  // namespace

std::vector<Picture> PaintPictures() {
  std::vector<Picture> out;
  out.push_back({"sprites/ball.png", WhiteBall()});
  for (int g = 0; g < kGroupCount; ++g) {
    char name[32];
    std::snprintf(name, sizeof name, "sprites/ball_%02d.png", g);
    out.push_back({name, PaintGroupBall(g)});
  }
  out.push_back({"sprites/tube.png", Tube()});
  out.push_back({"sprites/background.png", Background()});
  out.push_back({"sprites/sparkle.png", SparklePicture()});
  out.push_back({"sprites/outline.png", OutlineRing()});
  for (auto& p : PaintUiPictures()) out.push_back(std::move(p));
  for (auto& p : PaintHelpPictures()) out.push_back(std::move(p));
  return out;
}

}  // namespace assetgen
