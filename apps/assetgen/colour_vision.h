#pragma once
// How the ball colours look with the common colour-vision deficiencies: each colour is passed
// through Machado, Oliveira and Fernandes's (2009) full-severity simulation matrix (in linear RGB)
// and colours are compared by CIEDE2000 in CIELAB (D65). The symbols are compared by shape.
#include <string>
#include <vector>

#include "apps/assetgen/canvas.h"
#include "apps/assetgen/palette.h"

namespace assetgen {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
const char* VisionName(Vision v);
constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                               Vision::Tritanopia};

struct Lab {
  double l, a, b;
};

// sRGB (0 ... 1) as seen with `v`, still sRGB.
Rgba SimulateVision(Vision v, Rgba srgb);
Lab ToLab(Rgba srgb);
double DeltaE2000(Lab x, Lab y);

// The two most alike of `colours` (indices a < b) and their difference as seen with `v`.
struct ClosestPair {
  int a = 0, b = 0;
  double deltaE = 0;
};
ClosestPair FindClosestPair(const std::vector<Rgba>& colours, Vision v);

// The share of the two symbols' combined area that only one of them covers (0 same, 1 apart),
// on a 96 x 96 grid over the unit circle.
double SymbolDifference(Symbol a, Symbol b);

// Every group's ball body as drawn (the alpha-weighted mean of its shaded picture, symbol
// left out).
std::vector<Rgba> SeenBallColours();

// A few lines: the closest pair for each vision and the most alike pair of symbols.
std::string VisionReport();

}  // namespace assetgen
