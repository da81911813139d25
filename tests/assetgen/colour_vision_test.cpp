// The colour groups stay apart for players with the common colour-vision deficiencies: by colour
// (simulated, compared by CIEDE2000) and by the shape of their symbols; the ball template and
// the committed ball pictures follow the palette.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "apps/assetgen/colour_vision.h"
#include "apps/assetgen/pictures.h"
#include "apps/assetgen/png.h"

namespace {

using namespace assetgen;

std::string ReadSource(const std::string& path) {
  std::ifstream in(std::string(ZORVAN_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// RGBA bytes of a PNG file, or nothing when it does not decode.
std::vector<uint8_t> DecodePng(const std::string& bytes, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return px;
}

TEST(ColourDifference, MatchesPublishedCiede2000Pairs) {
  // Sharma, Wu and Dalal's test data.
  struct Case {
    Lab x, y;
    double expected;
  };
  const Case cases[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
      {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
      {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DeltaE2000(c.x, c.y), c.expected, 1e-4);
    EXPECT_NEAR(DeltaE2000(c.y, c.x), c.expected, 1e-4) << "symmetric";
  }
  const Lab white = ToLab({1, 1, 1, 1});
  EXPECT_NEAR(white.l, 100, 1e-3);
  EXPECT_NEAR(white.a, 0, 1e-3);
  EXPECT_NEAR(white.b, 0, 1e-3);
}

TEST(ColourDifference, SimulatedVisionKeepsGreysAndChangesHues) {
  // Each simulation matrix maps every grey onto itself; a slip in one entry shows here.
  for (Vision v : kVisions) {
    for (float g : {0.0f, 0.2f, 0.5f, 1.0f}) {
      const Rgba s = SimulateVision(v, {g, g, g, 1});
      EXPECT_NEAR(s.r, g, 2e-3) << VisionName(v);
      EXPECT_NEAR(s.g, g, 2e-3) << VisionName(v);
      EXPECT_NEAR(s.b, g, 2e-3) << VisionName(v);
    }
  }
  // Red and green, far apart to most eyes, come close without the red or the green cones.
  const std::vector<Rgba> redGreen = {{0.8f, 0.1f, 0.1f, 1}, {0.35f, 0.45f, 0.1f, 1}};
  EXPECT_GT(FindClosestPair(redGreen, Vision::Normal).deltaE, 30);
  EXPECT_LT(FindClosestPair(redGreen, Vision::Protanopia).deltaE, 15);
  EXPECT_LT(FindClosestPair(redGreen, Vision::Deuteranopia).deltaE, 15);
}

TEST(BallColours, StayApartUnderEachColourVisionDeficiency) {
  const std::vector<Rgba> seen = SeenBallColours();
  ASSERT_EQ(seen.size(), static_cast<size_t>(kGroupCount));
  struct Case {
    Vision vision;
    double least;  // CIEDE2000; about 2 is a just-noticeable difference
  };
  for (const Case& c : {Case{Vision::Normal, 12}, Case{Vision::Protanopia, 8.5},
                        Case{Vision::Deuteranopia, 8.5}, Case{Vision::Tritanopia, 10}}) {
    const ClosestPair pair = FindClosestPair(seen, c.vision);
    EXPECT_GE(pair.deltaE, c.least)
        << VisionName(c.vision) << ": " << kGroups[pair.a].name << " and " << kGroups[pair.b].name;
  }
}

TEST(BallSymbols, EveryPairDiffersInShape) {
  for (int i = 0; i < kGroupCount; ++i) {
    for (int j = i + 1; j < kGroupCount; ++j) {
      EXPECT_GE(SymbolDifference(kGroups[i].symbol, kGroups[j].symbol), 0.25)
          << kGroups[i].name << " and " << kGroups[j].name;
    }
    EXPECT_EQ(SymbolDifference(kGroups[i].symbol, kGroups[i].symbol), 0);
  }
}

TEST(BallTemplate, ListsThePaletteColoursAndPictures) {
  const auto ball = nlohmann::json::parse(ReadSource("assets/templates/Ball.json"));
  const auto& fields = ball["objects"][0]["components"][0]["fields"];
  ASSERT_EQ(fields["_groupColors"].size(), static_cast<size_t>(kGroupCount));
  ASSERT_EQ(fields["_groupSprites"].size(), static_cast<size_t>(kGroupCount));
  for (int g = 0; g < kGroupCount; ++g) {
    EXPECT_EQ(fields["_groupColors"][g], HexText(kGroups[g].rgb)) << kGroups[g].name;
    char name[32];
    std::snprintf(name, sizeof name, "sprites/ball_%02d.png", g);
    EXPECT_EQ(fields["_groupSprites"][g], name);
  }
}

TEST(BallPictures, CommittedFilesAreWhatTheToolPaints) {
  for (int g = 0; g < kGroupCount; ++g) {
    char name[40];
    std::snprintf(name, sizeof name, "assets/sprites/ball_%02d.png", g);
    SCOPED_TRACE(name);
    int w = 0, h = 0;
    const std::vector<uint8_t> onDisk = DecodePng(ReadSource(name), w, h);
    const Canvas painted = PaintGroupBall(g);
    ASSERT_EQ(w, painted.Width());
    ASSERT_EQ(h, painted.Height());
    const std::vector<uint8_t> expected = painted.Bytes();
    size_t off = 0;
    for (size_t i = 0; i < expected.size(); ++i) off += std::abs(expected[i] - onDisk[i]) > 1;
    EXPECT_EQ(off, 0u) << "run zorvan_assetgen and commit its pictures";
    // The same pixels give the same bytes.
    EXPECT_EQ(EncodePng(w, h, expected), EncodePng(w, h, expected));
  }
}

}  // namespace
