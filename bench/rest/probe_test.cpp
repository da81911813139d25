/*
 * Checks the text parsers and picture comparisons on small inputs written out by hand, so no
 * process or window is needed. The first three tests cover malformed or edge input beside the
 * normal case, and the last runs shrinking and comparing together.
 */
#include "bench/rest/probe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using benchrest::Picture;

TEST(RestProbe, CpuTicksAreUtimePlusStime) {
  struct Case {
    const char* name;
    std::string line;
    std::optional<long long> ticks;
  };
  // Starts at field 3, the state, so 250 and 75 land on fields 14 and 15 and sum to 325. The
  // neighbouring fields hold other values, so reading one field off would change the sum.
  const std::string tail = " S 1 2 3 0 -1 4194560 100 0 0 0 250 75 0 0 20 0 4 0 1000 1 1\n";
  const Case cases[] = {
      {"plain name", "1234 (zorvan)" + tail, 325},
      {"name with spaces and parentheses", "99 (a b) (c)) d)" + tail, 325},
      {"no closing parenthesis", "1234 (zorvan" + tail, std::nullopt},
      {"cut short before stime", "1234 (zorvan) S 1 2 3 0 -1 4194560 100 0 0 0 250", std::nullopt},
      {"not a number", "1234 (zorvan) S 1 2 3 0 -1 4194560 100 0 0 0 2x0 75 0", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(benchrest::CpuTicks(c.line), c.ticks) << c.name;
}

TEST(RestProbe, StatusKbReadsTheNamedLine) {
  // Tabs and runs of spaces stand before the values, so both kinds of blank have to be skipped.
  const std::string status =
      "Name:\tzorvan\nVmPeak:\t  300000 kB\nVmHWM:\t   28672 kB\nVmRSS:\t   20480 kB\n"
      "VmHWMx:\t 1 kB\nThreads:\t4\n";
  EXPECT_EQ(benchrest::StatusKb(status, "VmHWM"), 28672);
  EXPECT_EQ(benchrest::StatusKb(status, "VmRSS"), 20480);
  // No line carries this name, so the search runs off the end of the text.
  EXPECT_EQ(benchrest::StatusKb(status, "VmSwap"), std::nullopt);
  EXPECT_EQ(benchrest::StatusKb(status, "Threads"), std::nullopt) << "no kB unit";
  EXPECT_EQ(benchrest::StatusKb("VmHWM:\t 12 kB", "VmHWM"), 12) << "no final newline";
}

TEST(RestProbe, APictureShowsSomethingWhenAnyPixelDiffers) {
  struct Case {
    const char* name;
    Picture picture;
    bool plain;
  };
  // The differing pixel is tried in last and first place, since the first pixel is the one the
  // others are compared with.
  const Case cases[] = {
      {"empty", {}, true},
      {"black", {2, 2, {0, 0, 0, 0}}, true},
      {"grey background", {2, 1, {0x808080, 0x808080}}, true},
      {"the unused top byte differs only", {2, 1, {0x00123456, 0xff123456}}, true},
      {"one pixel drawn, last", {2, 2, {0, 0, 0, 0x010000}}, false},
      {"one pixel drawn, first", {2, 1, {0xffffff, 0}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(benchrest::IsPlain(c.picture), c.plain) << c.name;
}

TEST(RestProbe, CellsMatchOneScreenAtTwoSizesAndTellScreensApart) {
  // A screen: a white top half over a black bottom half, at 4x4 and at 8x8.
  auto screen = [](int size, uint32_t top) {
    Picture p{size, size, {}};
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) p.pixels.push_back(y < size / 2 ? top : 0);
    return p;
  };
  // Each cell averages 4 pixels at 4x4 and 16 at 8x8, yet the means agree because the white and
  // black halves meet on a cell border.
  const auto small = benchrest::Cells(screen(4, 0xffffff), 2, 2);
  const auto large = benchrest::Cells(screen(8, 0xffffff), 2, 2);
  const auto grey = benchrest::Cells(screen(8, 0xf0f0f0), 2, 2);
  // Against white, blue matches in one channel and is 255 off in red and green. Each top cell
  // still counts once, and the black bottom cells agree, giving 2.
  const auto blue = benchrest::Cells(screen(8, 0x0000ff), 2, 2);
  EXPECT_EQ(benchrest::CellsApart(small, large, 24), 0);
  EXPECT_EQ(benchrest::CellsApart(large, grey, 24), 0) << "15 levels apart is the same screen";
  EXPECT_EQ(benchrest::CellsApart(large, blue, 24), 2) << "the two top cells";
  // The longer list has 12 values, three per cell, hence 4.
  EXPECT_EQ(benchrest::CellsApart(small, {}, 24), 4) << "sizes differ";
}

}  // namespace
