#pragma once
// The colour groups: each has its own colour and its own symbol, so that no two groups differ by
// colour alone. The first eight colours are Okabe and Ito's set (safe for the common colour-vision
// deficiencies); the others (grey, white, brown, lime, navy) were tuned by a search over their
// neighbourhoods so that, seen as drawn, no pair comes closer under protanopia, deuteranopia or
// tritanopia than CIEDE2000 8.8 (the Okabe and Ito colours alone reach 10.2).
#include <array>
#include <string>

#include "apps/assetgen/canvas.h"

namespace assetgen {

// The number of colour groups with a picture of their own.
constexpr int kGroupCount = 12;

enum class Symbol {
  Circle,
  Triangle,
  Square,
  Diamond,
  Star,
  Cross,
  Plus,
  Heart,
  Moon,
  Hexagon,
  Ring,
  Bolt
};

struct Group {
  const char* name;
  unsigned rgb;  // 0xRRGGBB
  Symbol symbol;
  bool darkSymbol;  // on a very light ball the symbol is dark instead of white
};

extern const std::array<Group, kGroupCount> kGroups;

// "#rrggbb", as the ball template lists the colours.
std::string HexText(unsigned rgb);

// Whether p lies in the symbol; the symbol fits in the unit circle.
bool InsideSymbol(Symbol s, P p);

}  // namespace assetgen
