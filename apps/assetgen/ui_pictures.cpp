// The user-interface pictures (sprites/ui/, listed with their uses in that folder's README.md).
// White ones are tinted by the interface; coloured ones are drawn as they are.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "apps/assetgen/pictures.h"
#include "apps/assetgen/shapes.h"

namespace assetgen {
namespace {

// Throughout these painters the origin is the middle of the picture and y points up: a 256 x 128
// canvas runs from -128 to 128 across and from -64 to 64 in height.
const Rgba kWhite{1, 1, 1, 1};

// Paints one flat colour wherever `inside` holds; the colour callback ignores its point. Later
// calls paint over earlier ones, so the order of the Fill and Paint calls in a picture is its
// order of layers, back to front.
template <class Inside>
void Fill(Canvas& c, Inside inside, Rgba colour) {
  c.Paint(inside, [&](P) { return colour; });
}

// A stroke of width w along the polyline v (round ends and joins).
bool OnPolyline(P p, const std::vector<P>& v, float w) {
  // Starts at 1 because each step takes the segment from the point before; a list of fewer than
  // two points covers nothing.
  for (size_t i = 1; i < v.size(); ++i) {
    if (SegmentDistance(p, v[i - 1], v[i]) <= w / 2) return true;
  }
  return false;
}

// A soft black shadow under a shape with signed distance `d`, `spread` px wide.
Rgba Shadow(float d, float spread, float alpha) {
  // Full `alpha` on and inside the edge (d <= 0), nothing from `spread` outwards: with spread 6
  // and alpha 0.25, d = 3 gives 0.125.
  return {0, 0, 0, alpha * (1 - SmoothStep(0, spread, d))};
}

// A repeatable pseudo-random number in 0 ... 1 from an index.
float Hash01(uint32_t i) {
  // Unsigned arithmetic wraps by definition, so an index gives the same number on every platform
  // and the pictures come out alike on each run. Index 0 gives 0.
  i ^= i >> 16;
  i *= 0x7feb352dU;
  i ^= i >> 15;
  i *= 0x846ca68bU;
  i ^= i >> 16;
  // 24 bits fit a float exactly, and dividing by 2^24 keeps the result strictly below 1.
  return static_cast<float>(i & 0xFFFFFF) / 16777216.0f;
}

// A white picture of `width` x `height` px covering `inside`.
template <class Inside>
Canvas WhiteShape(int width, int height, Inside inside) {
  Canvas c(width, height);
  Fill(c, inside, kWhite);
  return c;
}

// A raised button face: a grey rim showing 8 px below a white face with a faint sheen at the top;
// `face(p)` is the face's signed distance when centred.
template <class Face>
Canvas Raised(int width, int height, Face face) {
  // The same outline is painted twice, 4 px below the centre and 4 px above it, which leaves the 8
  // px rim. A face therefore needs 4 px to spare at top and bottom: Button's half height of 58
  // reaches 62 of the 64 available.
  Canvas c(width, height);
  Fill(
      c,
      [&](P p) {
        return face({p.x, p.y + 4}) <= 0;
      },
      Rgba{0.72f, 0.72f, 0.72f, 1});
  c.Paint(
      [&](P p) {
        return face({p.x, p.y - 4}) <= 0;
      },
      [&](P p) {
        // The face goes from 0.94 grey at 0.2 of the height below the centre to full white at 0.4
        // above it; for a height of 128 that is y = -25.6 to 51.2.
        const float sheen = 0.06f * SmoothStep(-0.2f * height, 0.4f * height, p.y);
        return Rgba{0.94f + sheen, 0.94f + sheen, 0.94f + sheen, 1};
      });
  return c;
}

// The shadow is the face's box moved down: it is painted out to 6 px beyond its 118 x 116 box, the
// same 6 px over which Shadow fades, so the straight sides end without a visible step. The white
// face comes second and sits higher, its lower edge at y = -116 and the shadow's at -126, so most
// of the shadow shows below.
Canvas Panel() {
  Canvas c(256, 256);
  c.Paint(
      [](P p) {
        return RoundedBox({p.x, p.y + 4}, 124, 122, 52) <= 0;
      },
      [](P p) {
        return Shadow(RoundedBox({p.x, p.y + 4}, 118, 116, 48), 6, 0.25f);
      });
  Fill(
      c,
      [](P p) {
        return RoundedBox({p.x, p.y - 2}, 118, 118, 48) <= 0;
      },
      kWhite);
  return c;
}

Canvas Button() {
  return Raised(256, 128, [](P p) { return RoundedBox(p, 124, 58, 40); });
}

// Radius 74 plus Raised's shift of 4 reaches 78, inside the canvas's half height of 80.
Canvas ButtonRound() {
  return Raised(160, 160, [](P p) { return Length(p) - 74; });
}

Canvas Tile() {
  Canvas c(170, 170);
  c.Paint([](P p) { return RoundedBox(p, 81, 81, 32) <= 0; },
          [](P p) {
            // `d` is negative inside the box, so the rim darkens from 8 px inside the edge to 2 px
            // inside it and stays at 0.9 grey for the last 2 px.
            const float d = RoundedBox(p, 81, 81, 32);
            const float rim = 0.1f * SmoothStep(-8, -2, d);
            const float v = 1 - rim;
            return Rgba{v, v, v, 1};
          });
  return c;
}

Canvas MarkCheck() {
  return WhiteShape(64, 64, [](P p) { return OnPolyline(p, {{-19, 1}, {-6, -13}, {20, 14}}, 11); });
}

Canvas MarkLock() {
  return WhiteShape(64, 64, [](P p) {
    // The shackle is a half ring whose straight legs run from y = 6 down to 0. The body's top edge
    // is at y = 4, so the two overlap and leave no seam.
    const P q{p.x, p.y - 6};
    const bool shackle = ArcDistance(q, 12, 0, kPi) <= 3 ||
                         (std::fabs(std::fabs(q.x) - 12) <= 3 && q.y <= 0 && q.y >= -6);
    const bool body = RoundedBox({p.x, p.y + 12}, 21, 16, 5) <= 0;
    const bool hole =
        Length({p.x, p.y + 8}) <= 4.5f || (std::fabs(p.x) <= 2 && p.y <= -8 && p.y >= -20);
    // The keyhole is cut from the body only, so what lies behind the picture shows through it.
    return shackle || (body && !hole);
  });
}

// Icons: 96 x 96, white, strokes about 10 px.
constexpr float kStroke = 10;

// An arrowhead with its tip at `tip`, pointing along the unit vector `dir`.
bool InArrowHead(P p, P tip, P dir, float length, float halfWidth) {
  // `n` is `dir` turned by a quarter and `base` lies `length` behind the tip; the triangle joins
  // the tip to the two points `halfWidth` either side of the base. A `dir` that is not of length 1
  // would scale both measures.
  const P n{-dir.y, dir.x};
  const P base{tip.x - dir.x * length, tip.y - dir.y * length};
  return InPolygon(p, {tip,
                       {base.x + n.x * halfWidth, base.y + n.y * halfWidth},
                       {base.x - n.x * halfWidth, base.y - n.y * halfWidth}});
}

Canvas IconUndo() {
  return WhiteShape(96, 96, [](P p) {
    // The right half of a ring of radius 22 round (8, -4) ends at (8, 18) and (8, -26), exactly
    // where the two straight bars begin. The arrowhead's base is at x = -14, so the top bar,
    // ending at -16, runs into it.
    const P centre{8, -4};
    const bool curve =
        ArcDistance({p.x - centre.x, p.y - centre.y}, 22, -kPi / 2, kPi / 2) <= kStroke / 2;
    const bool top = SegmentDistance(p, {8, 18}, {-16, 18}) <= kStroke / 2;
    const bool bottom = SegmentDistance(p, {8, -26}, {-18, -26}) <= kStroke / 2;
    return curve || top || bottom || InArrowHead(p, {-38, 18}, {-1, 0}, 24, 16);
  });
}

Canvas IconRestart() {
  // The arc leaves a gap of 1.2 radians (about 69 degrees) near the top. The arrowhead sits at the
  // a0 end and points into the gap, which makes the turn read as clockwise.
  const float a0 = kPi / 2 + 0.45f, a1 = a0 + 2 * kPi - 1.2f, r = 28;
  const P end{r * std::cos(a0), r * std::sin(a0)};
  // The tangent for growing angles is (-sin, cos); its negative points the other way. The tip lies
  // 14 px beyond the arc's end and the head is 24 long, so its base overlaps the stroke by about
  // 10 px.
  const P dir{std::sin(a0), -std::cos(a0)};  // along the arc towards smaller angles
  return WhiteShape(96, 96, [&](P p) {
    return ArcDistance(p, r, a0, a1) <= kStroke / 2 ||
           InArrowHead(p, {end.x + dir.x * 14, end.y + dir.y * 14}, dir, 24, 16);
  });
}

// The second triangle starts at x = -10, left of the first one's tip at -6, so the two join; the
// bar begins at 24, 2 px clear of the second tip.
Canvas IconSkip() {
  return WhiteShape(96, 96, [](P p) {
    return InPolygon(p, {{-38, 26}, {-38, -26}, {-6, 0}}) ||
           InPolygon(p, {{-10, 26}, {-10, -26}, {22, 0}}) ||
           RoundedBox({p.x - 30, p.y}, 6, 26, 3) <= 0;
  });
}

Canvas IconMenu() {
  return WhiteShape(96, 96, [](P p) {
    for (float y : {-22.0f, 0.0f, 22.0f}) {
      // A corner radius equal to the half height gives the bars round ends; spaced 22 px apart and
      // 11 px thick, they leave gaps of 11 px.
      if (RoundedBox({p.x, p.y - y}, 32, 5.5f, 5.5f) <= 0) return true;
    }
    return false;
  });
}

// Shared by both sound icons, so the speaker stays in place when one replaces the other. The box
// reaches x = -21 and the cone starts at -24, an overlap that hides the joint.
bool InSpeaker(P p) {
  return RoundedBox({p.x + 30, p.y}, 9, 12, 2) <= 0 ||
         InPolygon(p, {{-24, 12}, {-4, 32}, {-4, -32}, {-24, -12}});
}

Canvas IconSoundOn() {
  return WhiteShape(96, 96, [](P p) {
    // The waves are arcs round (-4, 0), the middle of the cone's wide end, and open 0.8 radians
    // above and below the axis.
    const P q{p.x + 4, p.y};
    return InSpeaker(p) || (q.x > 0 && (ArcDistance(q, 18, -0.8f, 0.8f) <= 3.5f ||
                                        ArcDistance(q, 32, -0.8f, 0.8f) <= 3.5f));
  });
}

Canvas IconSoundOff() {
  return WhiteShape(96, 96, [](P p) {
    return InSpeaker(p) || SegmentDistance(p, {12, 12}, {34, -12}) <= 4 ||
           SegmentDistance(p, {12, -12}, {34, 12}) <= 4;
  });
}

Canvas IconPrivacy() {
  // Built once outside the callback, which is called again for point after point. The tick is
  // subtracted from the shield rather than painted on it, so it stays a hole when the white is
  // tinted.
  const std::vector<P> shield = {{0, 42},  {34, 30},   {33, 2},  {24, -20},
                                 {0, -42}, {-24, -20}, {-33, 2}, {-34, 30}};
  return WhiteShape(96, 96, [&](P p) {
    return InPolygon(p, shield) && !OnPolyline(p, {{-13, 0}, {-3, -11}, {15, 11}}, 8);
  });
}

// Layers from back to front: a shaded disc, a darker ring from radius 28 to 34, the star, and a
// soft highlight.
Canvas IconCoin() {
  Canvas c(96, 96);
  const Rgba gold = Hex(0xF2B705), dark = Hex(0xB07A00), light = Hex(0xFFE27A);
  c.Paint([](P p) { return Length(p) <= 42; },
          [&](P p) { return Mix(dark, gold, SmoothStep(-42, 10, p.y - 0.4f * p.x)); });
  c.Paint([](P p) { return std::fabs(Length(p) - 31) <= 3; }, [&](P) { return dark; });
  Fill(
      c,
      [](P p) {
        return InsideSymbol(Symbol::Star, {p.x / 21, p.y / 21});
      },
      light);
  c.Paint(
      [](P p) {
        return Length({p.x + 16, p.y - 20}) <= 8;
      },
      [](P p) {
        // The highlight falls evenly from half opaque at its centre to nothing at radius 8, the
        // edge of the area painted.
        return Rgba{1, 1, 1, 0.5f * (1 - Length({p.x + 16, p.y - 20}) / 8)};
      });
  return c;
}

// A star of the level-complete card, earned or not as the card tints it.
Canvas Star() {
  return WhiteShape(160, 160, [](P p) { return InsideSymbol(Symbol::Star, {p.x / 74, p.y / 74}); });
}

// Ring radius and hand lengths follow `r`, while stroke widths are fixed, so the smaller clock of
// IconMoreTime keeps the same weight of line as IconClock.
bool InClockFace(P p, float r) {
  return std::fabs(Length(p) - r) <= kStroke * 0.45f ||
         SegmentDistance(p, {0, 0}, {0, r * 0.62f}) <= 3.5f ||
         SegmentDistance(p, {0, 0}, {r * 0.45f, -r * 0.2f}) <= 3.5f;
}

Canvas IconClock() {
  return WhiteShape(96, 96, [](P p) { return InClockFace(p, 36); });
}

Canvas IconPlay() {
  return WhiteShape(96, 96, [](P p) { return InPolygon(p, {{-24, 34}, {-24, -34}, {34, 0}}); });
}

Canvas IconClose() {
  return WhiteShape(96, 96, [](P p) {
    return SegmentDistance(p, {-28, -28}, {28, 28}) <= 6 ||
           SegmentDistance(p, {-28, 28}, {28, -28}) <= 6;
  });
}

Canvas IconMoreTime() {
  const P plus{28, 28};
  return WhiteShape(96, 96, [&](P p) {
    const P q{p.x + 8, p.y + 8};
    // The clock is cleared within 19 px of the plus's centre. The plus's corners lie about 14.6 px
    // out (arms 14 long, 4 half wide), so a gap of over 4 px parts the two.
    const bool clock = InClockFace(q, 30) && Length({p.x - plus.x, p.y - plus.y}) > 19;
    const bool cross = (std::fabs(p.x - plus.x) <= 4 && std::fabs(p.y - plus.y) <= 14) ||
                       (std::fabs(p.y - plus.y) <= 4 && std::fabs(p.x - plus.x) <= 14);
    return clock || cross;
  });
}

Canvas WinEffect() {
  Canvas c(512, 512);
  // Rays: sixteen soft wedges fading outwards.
  c.Paint([](P p) { return Length(p) <= 256; },
          [](P p) {
            const float r = Length(p) / 256;
            const float a = std::atan2(p.y, p.x);
            // |cos 8a| peaks sixteen times in a turn, at a = 0, pi/8 and so on, and is zero midway
            // between; the sixth power narrows the peaks into rays.
            const float wedge = std::pow(std::fabs(std::cos(a * 8)), 6.0f);
            // Each ray starts from nothing near the centre, is strongest from 0.3 to 0.55 of the
            // radius, and is back to nothing at the rim, so the painted disc shows no edge.
            const float alpha =
                0.55f * wedge * SmoothStep(0.05f, 0.3f, r) * (1 - SmoothStep(0.55f, 1, r));
            return Rgba{1, 0.93f, 0.6f, alpha};
          });
  c.Paint([](P p) { return Length(p) <= 120; },
          [](P p) {
            // At the cut-off radius of 120 the exponent is -5.76, which leaves an alpha of about
            // 0.002, so the glow's edge is not seen.
            return Rgba{1, 0.97f, 0.85f, 0.6f * std::exp(-Length(p) * Length(p) / 2500)};
          });
  // Confetti: small turned rectangles and dots in the groups' colours on a ring.
  struct Piece {
    P centre;
    // `turn` is in radians, `hw` and `hh` are half sizes. A dot takes its radius from `hh` alone,
    // as hh + 1.
    float turn, hw, hh;
    Rgba colour;
    bool dot;
  };
  std::vector<Piece> pieces;
  for (uint32_t i = 0; i < 56; ++i) {
    // Each piece has its own 1/56 of the circle and strays over at most 0.6 of it, so neighbours
    // stay at least 0.4 of a step apart in angle.
    const float a = 2 * kPi * (i + 0.6f * Hash01(i * 3)) / 56;
    // The ring lies between radius 170 and 230; with the largest piece's reach of about 10.3 px it
    // still stays inside the canvas's 256.
    const float r = 170 + 60 * Hash01(i * 3 + 1);
    pieces.push_back({{r * std::cos(a), r * std::sin(a)},
                      kPi * Hash01(i * 3 + 2),
                      5 + 4 * Hash01(i + 100),
                      3 + 2 * Hash01(i + 200),
                      Hex(kGroups[i % kGroupCount].rgb),
                      i % 4 == 3});
  }
  for (const Piece& piece : pieces) {
    auto local = [&](P p) {
      return Rotate({p.x - piece.centre.x, p.y - piece.centre.y}, piece.turn);
    };
    c.Paint(
        [&](P p) {
          // A cheap test that skips the rotation for points far from the piece. The largest
          // rectangle, 9 x 5 in half sizes, reaches about 10.3 px from its centre at any turn;
          // pieces that reached beyond 12 would be clipped here.
          if (std::fabs(p.x - piece.centre.x) > 12 || std::fabs(p.y - piece.centre.y) > 12)
            return false;
          const P q = local(p);
          return piece.dot ? Length(q) <= piece.hh + 1
                           : RoundedBox(q, piece.hw, piece.hh, 1.5f) <= 0;
        },
        [&](P) { return piece.colour; });
  }
  return c;
}

// A curved arrow from `from` to `to`, bulging upwards by `bulge`, drawn in dashes.
void PaintArcArrow(Canvas& c, P from, P to, float bulge, Rgba colour) {
  std::vector<P> path;
  constexpr int kSteps = 40;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    // The straight line from `from` to `to` plus a parabola that is zero at both ends and equals
    // `bulge` at t = 0.5, where 4 * 0.5 * 0.5 = 1.
    path.push_back(
        {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t + 4 * bulge * t * (1 - t)});
  }
  Fill(
      c,
      [&](P p) {
        // The shaft stops three steps short of the end, which the arrowhead covers.
        for (int i = 1; i <= kSteps - 3; ++i) {
          // Steps go in groups of three: 1 and 2 are drawn, 3 to 5 left out, 6 to 8 drawn. The
          // last ones, 36 and 37, are drawn, so a dash meets the head.
          if ((i / 3) % 2 == 1) continue;  // dashes
          if (SegmentDistance(p, path[i - 1], path[i]) <= 5) return true;
        }
        return false;
      },
      colour);
  // The head takes its direction from the curve's last three steps, so it follows the bend rather
  // than the straight line. The two points must differ, as their distance is a divisor.
  const P a = path[kSteps - 3], b = path[kSteps];
  const float len = Length({b.x - a.x, b.y - a.y});
  Fill(
      c,
      [&](P p) {
        return InArrowHead(p, b, {(b.x - a.x) / len, (b.y - a.y) / len}, 26, 15);
      },
      colour);
}

// Tubes drawn at `scale` with their centres at `xs` and height y, each filled from the bottom with
// the groups of its column; returns the height of a ball lifted above the tubes.
float PaintTubes(Canvas& c, const std::vector<float>& xs, float y, float scale,
                 const std::vector<std::vector<int>>& columns) {
  // A ball's radius, not its diameter. `columns` needs an entry for each of `xs`, an empty one for
  // an empty tube.
  const float ball = 48 * scale;
  for (size_t t = 0; t < xs.size(); ++t) {
    PaintTubeAt(c, {xs[t], y}, scale);
    // Centre of the lowest ball: 4 px above the tube's lower end, plus a radius. With y = -42 and
    // scale 0.5 that is -42 - 115 + 4 + 24 = -129, and the next ball is 49 px higher.
    const float low = y - 230 * scale + 4 + ball;
    for (size_t i = 0; i < columns[t].size(); ++i)
      PaintBallAt(c, {xs[t], low + static_cast<float>(i) * (2 * ball + 1)}, ball, columns[t][i]);
  }
  // Puts the lifted ball's lower edge 6 px above y + 230 * scale; the figures above give -42 + 115
  // + 24 + 6 = 103.
  return y + 230 * scale + ball + 6;
}

Canvas Tutorial() {
  Canvas c(640, 480);
  Fill(
      c, [](P p) { return RoundedBox(p, 316, 236, 36) <= 0; }, Hex(0x1F2638, 0.92f));
  const float scale = 0.72f, ball = 48 * scale;
  const P left{-140, -40}, right{140, -40};
  // The same sum as `low` in PaintTubes, here to place the upward arrow beside the balls; a change
  // to one needs the other.
  const float bottom = -40 - 230 * scale + 4 + ball;
  // Left tube: orange, sky blue, and a lifted bluish green ball above it; right tube ends in green.
  const P lifted{left.x, PaintTubes(c, {left.x, right.x}, -40, scale, {{0, 1}, {4, 2}}) + 8};
  PaintBallAt(c, lifted, ball, 2);
  // Up out of the tube, then across to the other.
  Fill(
      c,
      [&](P p) {
        return SegmentDistance(p, {left.x - 70, bottom + 4 * ball}, {left.x - 70, lifted.y - 10}) <=
               5;
      },
      Hex(0xF0E442));
  Fill(
      c,
      [&](P p) {
        // The head's base is at lifted.y - 12 and the shaft ends at lifted.y - 10, so they overlap
        // by 2 px.
        return InArrowHead(p, {left.x - 70, lifted.y + 12}, {0, 1}, 24, 14);
      },
      Hex(0xF0E442));
  // Starts 10 px clear of the lifted ball's right side and ends above the right tube's centre.
  PaintArcArrow(c, {lifted.x + ball + 10, lifted.y + 10}, {right.x, lifted.y + 4}, 40,
                Hex(0xF0E442));
  return c;
}

Canvas Failed() {
  Canvas c(320, 320);
  const Rgba body = Hex(0xD55E00), dark = Hex(0x8E3E00), face = Hex(0xF5F5F5), ink = Hex(0x23232B);
  const P centre{0, -14};
  // Legs and bells behind the body.
  Fill(
      c,
      [&](P p) {
        return SegmentDistance(p, {-60, -100}, {-84, -132}) <= 9 ||
               SegmentDistance(p, {60, -100}, {84, -132}) <= 9;
      },
      dark);
  for (float side : {-1.0f, 1.0f}) {
    const P bell{side * 78, 96};
    c.Paint(
        [&](P p) {
          // `side` mirrors both the place and the tilt, so one description serves both bells; the
          // cut at q.y = -8 leaves a little more than half a disc.
          const P q = Rotate({p.x - bell.x, p.y - bell.y}, side * 0.6f);
          return q.y >= -8 && Length(q) <= 40;
        },
        [&](P p) { return Mix(dark, body, SmoothStep(60, 130, p.y)); });
  }
  Fill(
      c,
      [](P p) {
        return SegmentDistance(p, {0, 104}, {0, 126}) <= 7 || Length({p.x, p.y - 130}) <= 12;
      },
      dark);
  // Painted after the legs, bells and button stem so that it hides their inner ends.
  c.Paint(
      [&](P p) {
        return Length({p.x - centre.x, p.y - centre.y}) <= 112;
      },
      [&](P p) { return Mix(dark, body, SmoothStep(-120, 60, p.y - 0.5f * p.x)); });
  Fill(
      c,
      [&](P p) {
        return Length({p.x - centre.x, p.y - centre.y}) <= 90;
      },
      face);
  Fill(
      c,
      [&](P p) {
        const P q{p.x - centre.x, p.y - centre.y};
        // Twelve marks, 30 degrees apart. Every third one is longer and thicker, starting at
        // radius 68 instead of 74; all end at 82, inside the face's 90.
        for (int h = 0; h < 12; ++h) {
          const float a = kPi / 6 * h;
          const float inner = h % 3 == 0 ? 68 : 74;
          if (SegmentDistance(q, {inner * std::cos(a), inner * std::sin(a)},
                              {82 * std::cos(a), 82 * std::sin(a)}) <= (h % 3 == 0 ? 4.5f : 2.5f))
            return true;
        }
        // Both hands at twelve: the time has run out.
        return SegmentDistance(q, {0, 0}, {0, 62}) <= 5 ||
               SegmentDistance(q, {0, 0}, {-4, 44}) <= 8 || Length(q) <= 10;
      },
      ink);
  // Ringing lines.
  Fill(
      c,
      [](P p) {
        return SegmentDistance(p, {-136, 60}, {-150, 80}) <= 5 ||
               SegmentDistance(p, {-140, 20}, {-158, 24}) <= 5 ||
               SegmentDistance(p, {136, 60}, {150, 80}) <= 5 ||
               SegmentDistance(p, {140, 20}, {158, 24}) <= 5;
      },
      Hex(0xF0E442));
  return c;
}

// The app's icon, `size` pixels square: a tube with balls on the dark rounded square. A maskable
// icon (the system cuts its own shape out of it) fills the whole square and keeps the tube and
// ball inside the middle 80 %, where every such shape leaves them.
Canvas AppIcon(int size, bool maskable) {
  Canvas c(size, size);
  // Measures are given for a 256 px icon and multiplied by `k`: at 512, k = 2. For the maskable
  // icon `inner` is then 1.6 and shrinks the tubes and ball, while the background keeps to `k`.
  const float k = static_cast<float>(size) / 256;
  const float inner = maskable ? 0.8f * k : k;
  const Rgba top = Hex(0x2C3650), bottom = Hex(0x141A28);
  c.Paint([&](P p) { return maskable || RoundedBox(p, 124 * k, 124 * k, 48 * k) <= 0; },
          [&](P p) { return Mix(bottom, top, SmoothStep(-128 * k, 128 * k, p.y)); });
  const float scale = 0.4f * inner;
  const float lifted =
      PaintTubes(c, {-42 * inner, 42 * inner}, -24 * inner, scale, {{0, 1}, {4, 2, 2}});
  PaintBallAt(c, {-42 * inner, lifted}, 48 * scale, 2);
  return c;
}

Canvas Logo() {
  Canvas c(640, 320);
  const float scale = 0.5f, ball = 48 * scale;
  // The ball hangs over the middle tube, and the arrow leads from its right side towards the tube
  // at x = 170.
  const P lifted{0, PaintTubes(c, {-170, 0, 170}, -42, scale, {{0, 4, 2}, {5, 1}, {6, 10, 3}})};
  PaintBallAt(c, lifted, ball, 3);
  PaintArcArrow(c, {lifted.x + ball + 12, lifted.y - 4}, {170 - ball, lifted.y - 16}, 22,
                Rgba{1, 1, 1, 0.85f});
  return c;
}

}  // namespace

std::vector<Picture> PaintUiPictures() {
  std::vector<Picture> out;
  // Takes the canvas by value and moves it into the list, so a freshly painted picture need not be
  // copied.
  auto add = [&](const char* name, Canvas c) {
    out.push_back({std::string("sprites/ui/") + name + ".png", std::move(c)});
  };
  add("panel", Panel());
  add("button", Button());
  add("button_round", ButtonRound());
  add("tile", Tile());
  add("mark_check", MarkCheck());
  add("mark_lock", MarkLock());
  add("icon_undo", IconUndo());
  add("icon_restart", IconRestart());
  add("icon_skip", IconSkip());
  add("icon_menu", IconMenu());
  add("icon_sound_on", IconSoundOn());
  add("icon_sound_off", IconSoundOff());
  add("icon_privacy", IconPrivacy());
  add("icon_coin", IconCoin());
  add("icon_clock", IconClock());
  add("icon_play", IconPlay());
  add("icon_close", IconClose());
  add("icon_more_time", IconMoreTime());
  add("win_effect", WinEffect());
  add("tutorial", Tutorial());
  add("failed", Failed());
  add("star", Star());
  add("app_icon", AppIcon(256, false));
  // The installed web app's icons.
  add("app_icon_small", AppIcon(192, false));
  // The larger icons are painted anew from the shapes, not enlarged from the 256 px one, so their
  // edges stay sharp.
  add("app_icon_large", AppIcon(512, false));
  add("app_icon_maskable", AppIcon(512, true));
  add("logo", Logo());
  return out;
}

// Paths follow the hicolor icon theme's folders: size 48 and name "game" give
// "48x48/apps/game.png". The pictures come in the order of `sizes`, and an empty list gives none.
std::vector<Picture> PaintHicolorIcons(const std::string& name, const std::vector<int>& sizes) {
  std::vector<Picture> out;
  for (const int size : sizes) {
    const std::string side = std::to_string(size);
    std::string path = side;
    path += "x";
    path += side;
    path += "/apps/";
    path += name;
    path += ".png";
    out.push_back({std::move(path), AppIcon(size, false)});
  }
  return out;
}

}  // namespace assetgen
