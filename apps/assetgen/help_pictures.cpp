// The pictures of the player's help: the bottom bar's hint and extra-tube icons, the settings
// gear, the arrow a hint puts over its target tube, the rings it puts round its source (a solid
// amber glow) and its target (sky-blue dashes), the dashes and head of its path, and the ball looks
// that coins unlock (each keeps its group's colour and symbol).
#include <cstdio>

#include "apps/assetgen/pictures.h"
#include "apps/assetgen/shapes.h"

namespace assetgen {
namespace {

constexpr float kRadius = 48;  // a ball's, as in pictures.cpp
const Rgba kWhite{1, 1, 1, 1};

template <class Inside>
Canvas White(int size, Inside inside) {
  Canvas c(size, size);
  c.Paint(inside, [](P) { return kWhite; });
  return c;
}

// A light bulb with its screw base.
Canvas IconHint() {
  return White(96, [](P p) {
    const bool glass = Length({p.x, p.y - 10}) <= 25;
    const bool neck = p.y <= -6 && p.y >= -22 && std::fabs(p.x) <= 13 - 0.2f * (-6 - p.y);
    const bool bands =
        RoundedBox({p.x, p.y + 27}, 11, 3, 3) <= 0 || RoundedBox({p.x, p.y + 35}, 8, 3, 3) <= 0;
    const bool shine = Length({p.x + 9, p.y - 19}) <= 6;
    return (glass || neck || bands) && !shine;
  });
}

// A tube with a plus beside it.
Canvas IconTube() {
  return White(96, [](P p) {
    const P q{p.x + 12, p.y};
    const bool walls = std::fabs(std::fabs(q.x) - 15) <= 4 && q.y <= 36 && q.y >= -18;
    const bool bottom = ArcDistance({q.x, q.y + 18}, 15, -kPi, 0) <= 4;
    const bool lip = RoundedBox({q.x, q.y - 36}, 21, 4, 3) <= 0;
    const P plus{p.x - 27, p.y - 22};
    const bool cross = (std::fabs(plus.x) <= 4.5f && std::fabs(plus.y) <= 15) ||
                       (std::fabs(plus.y) <= 4.5f && std::fabs(plus.x) <= 15);
    return walls || bottom || lip || cross;
  });
}

// A gear of eight teeth with a hole.
Canvas IconSettings() {
  return White(96, [](P p) {
    const float r = Length(p);
    float a = std::atan2(p.y, p.x) + kPi / 8;
    a -= std::floor(a / (kPi / 4)) * (kPi / 4);  // within one tooth's sector
    const bool tooth = std::fabs(a - kPi / 8) <= kPi / 16;
    return r >= 12 && r <= (tooth ? 38.0f : 29.0f);
  });
}

// The hint's mark over its target tube: a gold arrow pointing down, outlined in dark ink so it
// shows on the light tube and on the dark board alike.
Canvas HintArrow() {
  Canvas c(100, 100);
  auto arrow = [](P p, float grow) {
    const bool shaft = std::fabs(p.x) <= 10 + grow && p.y <= 38 + grow && p.y >= -4;
    const bool head = InPolygon(p, {{-32 - grow * 1.6f, 2 + grow * 0.6f},
                                    {32 + grow * 1.6f, 2 + grow * 0.6f},
                                    {0, -40 - grow * 1.6f}});
    return shaft || head;
  };
  c.Paint([&](P p) { return arrow(p, 5); }, [](P) { return Hex(0x1D2B3A); });
  c.Paint([&](P p) { return arrow(p, 0); },
          [](P p) { return Mix(Hex(0xF2A900), Hex(0xFFE27A), SmoothStep(-40, 38, p.y)); });
  return c;
}

// The distance outside a tube outline of half width hw whose round bottom's centre is at
// `bottom` and whose open top is at `top` (pixels; negative inside).
float TubeOutline(P p, float hw, float bottom, float top) {
  if (p.y < bottom) return Length({p.x, p.y - bottom}) - hw;
  return std::max(std::fabs(p.x) - hw, p.y - top);
}

// A ring around a tube (the tube picture at the same scale, with 20 px to spare on each side),
// 170 x 500 px: a band of `rgb` 9 px wide with dark ink at its edges; where `dashed` it is cut
// into dashes along its length, else it glows outwards.
Canvas TubeRing(unsigned rgb, bool dashed) {
  Canvas c(170, 500);
  constexpr float kHalfWidth = 66, kTop = 232, kBottom = -250 + 20 + 66 + 4;
  auto along = [=](P p) {  // the length along the ring, from its top, on either side
    if (p.y >= kBottom) return kTop - p.y;
    return kTop - kBottom + kHalfWidth * (kPi / 2 - std::fabs(std::atan2(p.x, -(p.y - kBottom))));
  };
  auto on = [=](P p) { return !dashed || std::fmod(along(p), 38.0f) < 24; };
  auto d = [=](P p) { return TubeOutline(p, kHalfWidth, kBottom, kTop); };
  if (!dashed) {
    c.Paint([&](P p) { return d(p) > 0 && d(p) <= 20 && p.y <= kTop; },
            [&](P p) { return Hex(rgb, 0.45f * (1 - SmoothStep(0, 20, d(p)))); });
  }
  c.Paint([&](P p) { return on(p) && std::fabs(d(p)) <= 7 && p.y <= kTop + 7; },
          [](P) { return Hex(0x1D2B3A, 0.85f); });
  c.Paint([&](P p) { return on(p) && std::fabs(d(p)) <= 4.5f && p.y <= kTop + 4.5f; },
          [&](P) { return Hex(rgb); });
  return c;
}

// One dash of the hint's path from its source tube to its target, 44 x 18 px, and its head
// pointing right, 56 x 56 px: white with dark ink round them, so they read on any tube or ball
// and never look like a ball.
Canvas HintDash() {
  Canvas c(44, 18);
  c.Paint([](P p) { return RoundedBox(p, 21, 8, 8) <= 0; }, [](P) { return Hex(0x1D2B3A); });
  c.Paint([](P p) { return RoundedBox(p, 18, 5, 5) <= 0; }, [](P) { return kWhite; });
  return c;
}

Canvas HintHead() {
  Canvas c(56, 56);
  auto head = [](P p, float grow) {
    return InPolygon(
        p,
        {{-22 - grow, 24 + grow * 1.4f}, {26 + grow * 1.4f, 0}, {-22 - grow, -24 - grow * 1.4f}});
  };
  c.Paint([&](P p) { return head(p, 3); }, [](P) { return Hex(0x1D2B3A); });
  c.Paint([&](P p) { return head(p, 0); }, [](P) { return kWhite; });
  return c;
}

Rgba Scaled(Rgba c, float k) {
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

// Flat: a matte disc with a darker rim.
void PaintFlat(Canvas& c, Rgba base) {
  c.Paint([](P p) { return Length(p) <= 46; },
          [&](P p) { return Length(p) >= 39 ? Scaled(base, 0.72f) : base; });
}

// Gem: an octagon cut in facets around a flat table, lit from the upper left.
void PaintGem(Canvas& c, Rgba base) {
  std::vector<P> outer, table;
  for (int i = 0; i < 8; ++i) {
    const float a = kPi / 8 + kPi / 4 * static_cast<float>(i);
    outer.push_back({47 * std::cos(a), 47 * std::sin(a)});
    table.push_back({27 * std::cos(a), 27 * std::sin(a)});
  }
  c.Paint([&](P p) { return InPolygon(p, outer); },
          [&](P p) {
            if (InPolygon(p, table)) return Scaled(base, 1.08f);
            // The facet's slope faces outwards, towards the middle of its side.
            float a = std::atan2(p.y, p.x);
            a = std::floor(a / (kPi / 4)) * (kPi / 4) + kPi / 8;
            const float light = -0.6f * std::cos(a) + 0.8f * std::sin(a);
            return Scaled(base, 0.78f + 0.3f * light);
          });
}

// Glass: a clear ball tinted by its colour, a solid rim and a bright reflection.
void PaintGlass(Canvas& c, Rgba base) {
  c.Paint([](P p) { return Length(p) <= 47; },
          [&](P p) {
            const float r = Length(p) / 47;
            if (r >= 0.86f) return Scaled(base, 0.8f);
            return Mix(base, Rgba{1, 1, 1, 1}, 0.3f * (1 - r));
          });
  c.Paint(
      [](P p) {
        const float x = (p.x + 17) / 15, y = (p.y - 20) / 8;
        return x * x + y * y <= 1;
      },
      [](P) {
        return Rgba{1, 1, 1, 0.75f};
      });
}

}  // namespace

const std::vector<std::string>& BallLookNames() {
  static const std::vector<std::string> kNames = {"flat", "gem", "glass"};
  return kNames;
}

Canvas PaintLookBall(size_t look, int g) {
  Canvas c(100, 100);
  const Rgba base = Hex(kGroups[g].rgb);
  if (look == 0) PaintFlat(c, base);
  if (look == 1) PaintGem(c, base);
  if (look == 2) PaintGlass(c, base);
  PaintSymbolAt(c, {0, 0}, kRadius, g);
  return c;
}

std::vector<Picture> PaintHelpPictures() {
  std::vector<Picture> out;
  out.push_back({"sprites/ui/icon_hint.png", IconHint()});
  out.push_back({"sprites/ui/icon_tube.png", IconTube()});
  out.push_back({"sprites/ui/icon_settings.png", IconSettings()});
  out.push_back({"sprites/help/hint_arrow.png", HintArrow()});
  out.push_back({"sprites/help/hint_source.png", TubeRing(0xFFB000, false)});
  out.push_back({"sprites/help/hint_target.png", TubeRing(0x56B4E9, true)});
  out.push_back({"sprites/help/hint_dash.png", HintDash()});
  out.push_back({"sprites/help/hint_head.png", HintHead()});
  for (size_t look = 0; look < BallLookNames().size(); ++look) {
    for (int g = 0; g < kGroupCount; ++g) {
      char name[64];
      std::snprintf(name, sizeof name, "sprites/balls/%s/ball_%02d.png",
                    BallLookNames()[look].c_str(), g);
      out.push_back({name, PaintLookBall(look, g)});
    }
  }
  return out;
}

}  // namespace assetgen
