#include "apps/assetgen/pictures.h"

#include <cstdio>

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBallRadius = 48;

// A mark's shape in units of the mark's radius (the mark fits in the unit circle).
enum class Mark {
  Dot,
  Square,
  Triangle,
  Diamond,
  Plus,
  Star,
  Cross,
  Ring,
  Bar,
  Hexagon,
  Chevron,
  TwoDots
};

struct Group {
  Rgba color;
  Mark mark{};
};

// Hues told apart also with colour-blindness (the first eight are Okabe and Ito's set), and a
// mark each, so no two groups depend on colour alone.
const Group kGroups[kGroupCount] = {
    {{0.835f, 0.369f, 0.000f}, Mark::Dot},       // vermilion
    {{0.000f, 0.447f, 0.698f}, Mark::Square},    // blue
    {{0.941f, 0.894f, 0.259f}, Mark::Triangle},  // yellow
    {{0.000f, 0.620f, 0.451f}, Mark::Diamond},   // bluish green
    {{0.337f, 0.706f, 0.914f}, Mark::Plus},      // sky blue
    {{0.902f, 0.624f, 0.000f}, Mark::Star},      // orange
    {{0.800f, 0.475f, 0.655f}, Mark::Cross},     // reddish purple
    {{0.250f, 0.250f, 0.270f}, Mark::Ring},      // charcoal
    {{0.900f, 0.900f, 0.880f}, Mark::Bar},       // white
    {{0.549f, 0.318f, 0.039f}, Mark::Hexagon},   // brown
    {{0.420f, 0.240f, 0.700f}, Mark::Chevron},   // violet
    {{0.650f, 0.850f, 0.330f}, Mark::TwoDots},   // lime
};

float Luminance(Rgba c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

bool InsideMark(Mark m, P p) {
  const float ax = std::fabs(p.x), ay = std::fabs(p.y);
  const float r = Length(p);
  switch (m) {
    case Mark::Dot:
      return r <= 0.62f;
    case Mark::Square:
      return ax <= 0.55f && ay <= 0.55f;
    case Mark::Triangle: {
      const float y = p.y + 0.2f;  // centroid near the middle
      return y >= -0.45f && y <= 0.85f && ax <= (0.85f - y) * 0.577f * 1.15f;
    }
    case Mark::Diamond:
      return ax + ay <= 0.8f;
    case Mark::Plus:
      return (ax <= 0.22f && ay <= 0.8f) || (ay <= 0.22f && ax <= 0.8f);
    case Mark::Star: {
      // Fold the point into one tip's half sector, then test it against the tip-to-valley edge.
      const float sector = 2 * kPi / 5;
      const float a = std::atan2(p.x, p.y);  // from straight up
      const float k = std::fabs(std::remainder(a, sector));
      const P q{r * std::cos(k), r * std::sin(k)};
      const P tip{0.9f, 0}, valley{0.38f * std::cos(sector / 2), 0.38f * std::sin(sector / 2)};
      const float side = (valley.x - tip.x) * (q.y - tip.y) - (valley.y - tip.y) * (q.x - tip.x);
      return side >= 0;  // on the centre's side of the edge
    }
    case Mark::Cross: {
      const float u = (p.x + p.y) * 0.7071f, v = (p.x - p.y) * 0.7071f;
      return (std::fabs(u) <= 0.2f && std::fabs(v) <= 0.8f) ||
             (std::fabs(v) <= 0.2f && std::fabs(u) <= 0.8f);
    }
    case Mark::Ring:
      return r >= 0.42f && r <= 0.78f;
    case Mark::Bar:
      return ay <= 0.24f && ax <= 0.8f;
    case Mark::Hexagon:
      return ay <= 0.65f && ax * 0.866f + ay * 0.5f <= 0.65f;
    case Mark::Chevron: {
      const float y = p.y + 0.15f;
      const float centre = 0.55f - ax;  // the V's ridge
      return ax <= 0.75f && y <= centre + 0.2f && y >= centre - 0.2f;
    }
    case Mark::TwoDots:
      return Length({p.x + 0.4f, p.y}) <= 0.32f || Length({p.x - 0.4f, p.y}) <= 0.32f;
  }
  return false;
}

// Light and shade of a ball at p (pixels from its centre): a diffuse grey and a highlight.
void BallLight(P p, float& diffuse, float& highlight) {
  const float nx = p.x / kBallRadius, ny = p.y / kBallRadius;
  const float d2 = std::min(1.0f, nx * nx + ny * ny);
  const float nz = std::sqrt(1 - d2);
  const float lambert = std::max(0.0f, -0.42f * nx + 0.52f * ny + 0.74f * nz);
  diffuse = (0.62f + 0.38f * lambert) * (1 - 0.15f * SmoothStep(0.8f, 1.0f, std::sqrt(d2)));
  const float hx = nx + 0.34f, hy = ny - 0.40f;
  highlight = 0.85f * std::exp(-(hx * hx + hy * hy) / 0.018f);
}

bool InBall(P p) {
  return Length(p) <= kBallRadius;
}

Canvas WhiteBall() {
  Canvas c(100, 100);
  c.Paint(InBall, [](P p) {
    float diffuse = 0, highlight = 0;
    BallLight(p, diffuse, highlight);
    const float v = std::min(1.0f, diffuse + highlight);
    return Rgba{v, v, v, 1};
  });
  return c;
}

Canvas GroupBall(const Group& g) {
  Canvas c(100, 100);
  c.Paint(InBall, [&](P p) {
    float diffuse = 0, highlight = 0;
    BallLight(p, diffuse, highlight);
    auto ch = [&](float base) {
      const float d = base * diffuse;
      return d + (1 - d) * highlight;  // screen the highlight over the colour
    };
    return Rgba{ch(g.color.r), ch(g.color.g), ch(g.color.b), 1};
  });
  const bool light = Luminance(g.color) > 0.55f;
  const Rgba ink = light ? Rgba{0.12f, 0.12f, 0.14f, 0.85f} : Rgba{1, 1, 1, 0.9f};
  constexpr float kMarkRadius = 19;
  c.Paint(
      [&](P p) {
        return InsideMark(g.mark, {p.x / kMarkRadius, p.y / kMarkRadius});
      },
      [&](P) { return ink; });
  return c;
}

// A glass tube open at the top, for four balls: 130 x 460 px.
Canvas Tube() {
  Canvas c(130, 460);
  constexpr float kHalfWidth = 57, kWall = 5;
  const float top = 230 - 14;
  const float bottomCentre = -230 + kHalfWidth + 2;
  auto u = [&](P p, float hw, float yTop) {
    if (p.y < bottomCentre) return Length({p.x, p.y - bottomCentre}) - hw;
    return std::max(std::fabs(p.x) - hw, p.y - yTop);
  };
  c.Paint([&](P p) { return u(p, kHalfWidth, top) <= 0; },
          [&](P p) {
            const float shine = 0.16f * (1 - SmoothStep(0, 10, std::fabs(p.x + 36)));
            return Rgba{0.85f, 0.93f, 1.0f, 0.13f + shine};
          });
  c.Paint([&](P p) { return u(p, kHalfWidth, top) <= 0 && u(p, kHalfWidth - kWall, top + 20) > 0; },
          [](P) {
            return Rgba{0.92f, 0.97f, 1.0f, 0.9f};
          });
  c.Paint([&](P p) { return std::fabs(p.x) <= 64 && p.y >= top - 2 && p.y <= top + 12; },
          [](P) {
            return Rgba{0.95f, 0.98f, 1.0f, 0.95f};
          });
  return c;
}

// A portrait backdrop, 360 x 640 px: deep blue at the top to teal at the bottom, darker edges.
Canvas Background() {
  Canvas c(360, 640);
  const Rgba top{0.13f, 0.16f, 0.36f}, bottom{0.04f, 0.30f, 0.36f};
  c.Paint(
      [](P) { return true; },
      [&](P p) {
        const float t = (p.y + 320) / 640;
        const float vignette = 1 - 0.28f * SmoothStep(0.45f, 1.1f, Length({p.x / 180, p.y / 320}));
        auto mix = [&](float b, float a) { return (b + (a - b) * t) * vignette; };
        return Rgba{mix(bottom.r, top.r), mix(bottom.g, top.g), mix(bottom.b, top.b), 1};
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
    out.push_back({name, GroupBall(kGroups[g])});
  }
  out.push_back({"sprites/tube.png", Tube()});
  out.push_back({"sprites/background.png", Background()});
  out.push_back({"sprites/sparkle.png", SparklePicture()});
  out.push_back({"sprites/outline.png", OutlineRing()});
  return out;
}

}  // namespace assetgen
