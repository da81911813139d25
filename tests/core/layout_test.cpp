/*
 * Pins the layout arithmetic to fixed figures: the points of the holder grid, the measures of the
 * cell grid and the scale that makes a background cover the view.
 */
#include <gtest/gtest.h>

#include "core/board/Layout.h"

namespace {

TEST(Layout, HolderGridFillsRowsFromTheTopLeft) {
  std::vector<engine::Vec2> out;
  layout::AppendHolderGrid(5, 0.5f, {4, 4, 2, 2}, out);
  ASSERT_EQ(out.size(), 16u) << "the grid has more rows than the board uses";
  const engine::Vec2 expected[] = {
      {-1.6666667f, 2}, {0.3333333f, 2}, {2.3333333f, 2}, {4.3333333f, 2}, {-1.6666667f, 0}};
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_NEAR(out[k].x, expected[k].x, 1e-5) << k;
    EXPECT_NEAR(out[k].y, expected[k].y, 1e-5) << k;
  }
  std::vector<engine::Vec2> none;
  layout::AppendHolderGrid(5, 0.5f, {0, 4, 2, 2}, none);
  EXPECT_TRUE(none.empty());
}

TEST(Layout, CellGridFigures) {
  const auto g = layout::ComputeCellGrid(5, 0.5f, {5, 5, 2, 2});
  EXPECT_FLOAT_EQ(g.cellWidth, 1);
  EXPECT_FLOAT_EQ(g.cellHeight, 2);
  EXPECT_FLOAT_EQ(g.gridStartX, -1.875f);
  EXPECT_NEAR(g.gridStartY, 2.8846154f, 1e-6);
}

TEST(Layout, BackgroundCoversTheViewKeepingProportions) {
  struct Case {
    float w, h, scale;
  };
  // The view is 10 high, twice the first argument. At 1080x1920 it is 5.625 wide, and 5.625 / 4 =
  // 1.40625 beats 10 / 8 = 1.25, so the width decides; at 1080x2400 it is 4.5 wide, 4.5 / 4 =
  // 1.125 loses and the height decides.
  for (Case c : {Case{1080, 1920, 1.40625f}, Case{1080, 2400, 1.25f}}) {
    EXPECT_FLOAT_EQ(layout::CoverScale(5, 2, 4, c.w, c.h), c.scale) << c.w << "x" << c.h;
  }
}

}  // namespace
