#include "apps/assetgen/palette.h"

#include <cstdio>

#include "apps/assetgen/shapes.h"

namespace assetgen {

const std::array<Group, kGroupCount> kGroups = {{
    {"orange", 0xE69F00, Symbol::Circle, false},
    {"sky blue", 0x56B4E9, Symbol::Triangle, false},
    {"bluish green", 0x009E73, Symbol::Square, false},
    {"yellow", 0xF0E442, Symbol::Diamond, false},
    {"blue", 0x0072B2, Symbol::Star, false},
    {"vermilion", 0xD55E00, Symbol::Cross, false},
    {"reddish purple", 0xCC79A7, Symbol::Plus, false},
    {"grey", 0xBDBDBD, Symbol::Heart, false},
    {"white", 0xF5F5F5, Symbol::Moon, true},
    {"dark brown", 0x683B1A, Symbol::Hexagon, false},
    {"lime", 0x80CC60, Symbol::Ring, false},
    {"navy", 0x15327D, Symbol::Bolt, false},
}};

std::string HexText(unsigned rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xFFFFFF);
  return buf;
}

bool InsideSymbol(Symbol s, P p) {
  const float ax = std::fabs(p.x), ay = std::fabs(p.y);
  const float r = Length(p);
  switch (s) {
    case Symbol::Circle:  // a small dot, so it is not taken for the hexagon or the ring
      return r <= 0.5f;
    case Symbol::Triangle: {
      const float y = p.y + 0.18f;  // the centroid near the middle
      return y >= -0.5f && ax <= (0.95f - y) * 0.62f;
    }
    case Symbol::Square:
      return ax <= 0.6f && ay <= 0.6f;
    case Symbol::Diamond:
      return ax * 1.25f + ay <= 0.95f;
    case Symbol::Star: {
      // Fold the point into one tip's half sector, then test it against the tip-to-valley edge.
      const float sector = 2 * kPi / 5;
      const float k = std::fabs(std::remainder(std::atan2(p.x, p.y), sector));
      const P q{r * std::cos(k), r * std::sin(k)};
      const P tip{0.98f, 0}, valley{0.42f * std::cos(sector / 2), 0.42f * std::sin(sector / 2)};
      return (valley.x - tip.x) * (q.y - tip.y) - (valley.y - tip.y) * (q.x - tip.x) >= 0;
    }
    case Symbol::Cross: {
      const P q = Rotate(p, kPi / 4);
      return (std::fabs(q.x) <= 0.2f && std::fabs(q.y) <= 0.85f) ||
             (std::fabs(q.y) <= 0.2f && std::fabs(q.x) <= 0.85f);
    }
    case Symbol::Plus:
      return (ax <= 0.22f && ay <= 0.82f) || (ay <= 0.22f && ax <= 0.82f);
    case Symbol::Heart: {
      // (x² + y² - 1)³ ≤ x² y³, scaled into the circle.
      const float x = p.x / 0.74f, y = (p.y + 0.06f) / 0.74f - 0.1f;
      const float a = x * x + y * y - 1;
      return a * a * a <= x * x * y * y * y;
    }
    case Symbol::Moon:  // a crescent opening to the upper right
      return r <= 0.82f && Length({p.x - 0.38f, p.y - 0.26f}) > 0.64f;
    case Symbol::Hexagon:  // pointy top, filling the circle
      return ax <= 0.78f && ax * 0.5f + ay * 0.866f <= 0.78f;
    case Symbol::Ring:
      return r >= 0.5f && r <= 0.85f;
    case Symbol::Bolt: {
      static const std::vector<P> kBolt = {{0.02f, 0.95f},  {0.5f, 0.95f},    {0.14f, 0.2f},
                                           {0.5f, 0.2f},    {-0.24f, -0.95f}, {-0.06f, -0.12f},
                                           {-0.46f, -0.12f}};
      return InPolygon(p, kBolt);
    }
  }
  return false;
}

}  // namespace assetgen
