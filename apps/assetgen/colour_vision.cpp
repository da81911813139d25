/*
 * Measures how far apart the ball colours stay under each simulated kind of vision, and how far
 * apart the symbols are by shape. VisionReport drives it: the painted ball bodies are averaged to
 * one colour per group, each is run through a vision matrix in linear RGB and turned into Lab, and
 * the pair with the smallest CIEDE2000 difference is named. Results travel as indices, so colours
 * must stay in kGroups order.
 */
#include "apps/assetgen/colour_vision.h"

#include <cmath>
#include <cstdio>

#include "apps/assetgen/pictures.h"

namespace assetgen {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

double ToLinear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ToGamma(double c) {
  // The matrices can leave the range: pure green under protanopia gives a red of 1.052583, and
  // pure red gives a blue of -0.003882. Without the clamp, such values would not be displayable
  // colours.
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// Machado, Oliveira and Fernandes (2009), severity 1.
const double kMatrices[][3][3] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0.152286, 1.052583, -0.204868},
     {0.114503, 0.786281, 0.099216},
     {-0.003882, -0.048116, 1.051998}},
    {{0.367322, 0.860646, -0.227968},
     {0.280085, 0.672501, 0.047413},
     {-0.011820, 0.042940, 0.968881}},
    {{1.255528, -0.076749, -0.178779},
     {-0.078411, 0.930809, 0.147602},
     {0.004733, 0.691367, 0.303900}},
};

}  // namespace

const char* VisionName(Vision v) {
  switch (v) {
    case Vision::Normal:
      return "normal vision";
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Deuteranopia:
      return "deuteranopia";
    case Vision::Tritanopia:
      return "tritanopia";
  }
  return "?";
}

Rgba SimulateVision(Vision v, Rgba srgb) {
  const double in[3] = {ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b)};
  // The enum value picks the matrix, so kMatrices must keep the order of Vision, with the identity
  // first for Normal.
  const auto& m = kMatrices[static_cast<int>(v)];
  double out[3];
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
  return {static_cast<float>(ToGamma(out[0])), static_cast<float>(ToGamma(out[1])),
          static_cast<float>(ToGamma(out[2])), srgb.a};
}

Lab ToLab(Rgba srgb) {
  const double r = ToLinear(srgb.r), g = ToLinear(srgb.g), b = ToLinear(srgb.b);
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  auto f = [](double t) {
    // The cube root and the straight line meet at 216/24389, where both give 6/29, so very dark
    // colours cause no jump.
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE2000(Lab x, Lab y) {
  const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
  const double cMean7 = std::pow((c1 + c2) / 2, 7);
  // Near grey g approaches 0.5, stretching the a axis up to 1.5 times; for strong colours it falls
  // towards 0.
  const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
  const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
  auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = std::atan2(b, a) / kDegree;
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);
  const double dL = y.l - x.l, dC = cp2 - cp1;
  double dh = 0;
  // A grey has no hue, so the hue difference stays 0. Otherwise the shorter way round is taken:
  // hues 350 and 20 give -330, which becomes 30.
  if (cp1 * cp2 != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(dh / 2 * kDegree);
  const double lMean = (x.l + y.l) / 2, cpMean = (cp1 + cp2) / 2;
  // When one colour is grey its hue is 0, so the plain sum is already the other's hue and must not
  // be halved. Hues 350 and 20 lie more than 180 apart and sum to 370, so their mean is 5, not
  // 185.
  double hMean = h1 + h2;
  if (cp1 * cp2 != 0) {
    if (std::fabs(h1 - h2) <= 180)
      hMean /= 2;
    else
      hMean = hMean < 360 ? (hMean + 360) / 2 : (hMean - 360) / 2;
  }
  const double t =
      1 - 0.17 * std::cos((hMean - 30) * kDegree) + 0.24 * std::cos(2 * hMean * kDegree) +
      0.32 * std::cos((3 * hMean + 6) * kDegree) - 0.20 * std::cos((4 * hMean - 63) * kDegree);
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double cp7 = std::pow(cpMean, 7);
  const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
  const double l50 = (lMean - 50) * (lMean - 50);
  const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
  const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
  const double rt = -std::sin(2 * dTheta * kDegree) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                   rt * (dC / sc) * (dH / sh));
}

ClosestPair FindClosestPair(const std::vector<Rgba>& colours, Vision v) {
  std::vector<Lab> lab;
  lab.reserve(colours.size());
  for (const Rgba& c : colours) lab.push_back(ToLab(SimulateVision(v, c)));
  // Fewer than two colours leave the infinite difference in place; on a tie the earlier pair
  // stays.
  ClosestPair best{0, 0, INFINITY};
  for (size_t i = 0; i < lab.size(); ++i) {
    for (size_t j = i + 1; j < lab.size(); ++j) {
      const double d = DeltaE2000(lab[i], lab[j]);
      if (d < best.deltaE) best = {static_cast<int>(i), static_cast<int>(j), d};
    }
  }
  return best;
}

double SymbolDifference(Symbol a, Symbol b) {
  constexpr int kGrid = 96;
  int either = 0, one = 0;
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      const P p{(x + 0.5f) * 2 / kGrid - 1, (y + 0.5f) * 2 / kGrid - 1};
      const bool ia = InsideSymbol(a, p), ib = InsideSymbol(b, p);
      either += ia || ib;
      one += ia != ib;
    }
  }
  // If neither symbol covers a sample, they count as the same instead of dividing by zero.
  return either > 0 ? static_cast<double>(one) / either : 0;
}

std::vector<Rgba> SeenBallColours() {
  std::vector<Rgba> out;
  for (int g = 0; g < kGroupCount; ++g) {
    const std::vector<uint8_t> px = PaintBallBody(kGroups[g].rgb).Bytes();
    double sum[3] = {0, 0, 0}, weight = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
      // Alpha is the weight, so smoothed edge pixels count in part and the colour spread into
      // transparent pixels counts for nothing.
      const double a = px[i + 3] / 255.0;
      for (int k = 0; k < 3; ++k) sum[k] += a * px[i + k] / 255.0;
      weight += a;
    }
    out.push_back({static_cast<float>(sum[0] / weight), static_cast<float>(sum[1] / weight),
                   static_cast<float>(sum[2] / weight), 1});
  }
  return out;
}

std::string VisionReport() {
  std::string out;
  char line[160];
  const std::vector<Rgba> seen = SeenBallColours();
  for (Vision v : kVisions) {
    const ClosestPair c = FindClosestPair(seen, v);
    std::snprintf(line, sizeof line, "%-14s closest balls %s / %s, CIEDE2000 %.1f\n", VisionName(v),
                  kGroups[c.a].name, kGroups[c.b].name, c.deltaE);
    out += line;
  }
  // A symbol difference is at most 1, so the first pair compared always replaces this.
  double least = 2;
  int la = 0, lb = 0;
  for (int i = 0; i < kGroupCount; ++i) {
    for (int j = i + 1; j < kGroupCount; ++j) {
      const double d = SymbolDifference(kGroups[i].symbol, kGroups[j].symbol);
      if (d < least) least = d, la = i, lb = j;
    }
  }
  std::snprintf(line, sizeof line,
                "symbols        most alike %s / %s, %.0f %% of their area differs\n",
                kGroups[la].name, kGroups[lb].name, least * 100);
  return out + line;
}

}  // namespace assetgen
