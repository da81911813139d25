/*
 * Pure arithmetic for placing and viewing the board: grid points, the scale of a covering picture,
 * the camera view for a box, and the column count. Nothing here keeps state, so equal inputs give
 * equal results.
 */
#include "core/board/Layout.h"

#include <algorithm>

namespace layout {

void AppendHolderGrid(float h, float a, const GridSettings& grid, std::vector<engine::Vec2>& out) {
  const int R = grid.numRows;
  const int C = grid.numColumns;
  if (R <= 0) return;
  const float w = 2 * h * a / static_cast<float>(C);
  const float v = 2 * h / static_cast<float>(R);
  // The view sets only the starting point. With h = 5, a = 1 and 5 columns, w is 2 and startX is
  // 3.8 * 2 / -2.1, about -3.62.
  const float startX = (static_cast<float>(C) - 1.2f) * w / -2.1f;
  const float startY = (static_cast<float>(R) - 1.2f) * v / 3.5f;
  for (int i = 0; i < R; ++i) {
    for (int j = 0; j < C; ++j) {
      out.push_back({startX + grid.tilesizex * static_cast<float>(j),
                     startY - grid.tilesizey * static_cast<float>(i)});
    }
  }
}

CellGrid ComputeCellGrid(float h, float a, const GridSettings& grid) {
  CellGrid g;
  g.cellWidth = 2 * h * a / static_cast<float>(grid.numColumns);
  g.cellHeight = 2 * h / static_cast<float>(grid.numRows);
  g.gridStartX = g.cellWidth * (static_cast<float>(grid.numColumns) - 1.25f) * -0.5f;
  g.gridStartY = g.cellHeight * (static_cast<float>(grid.numRows) - 1.25f) / 2.6f;
  return g;
}

float CoverScale(float h, float ex, float ey, float screenWidth, float screenHeight) {
  const float H = 2 * h;
  const float s = screenWidth / screenHeight;
  const float p = ex / ey;
  // The tighter side decides. For h = 5, half extents of 2 and a 540 x 960 screen, s = 0.5625 is
  // below p = 1, so the height gives 10 / 4 = 2.5.
  return s >= p ? H * s / (2 * ex) : H / (2 * ey);
}

FramedView FrameBox(engine::Vec2 boxMin, engine::Vec2 boxMax, engine::Vec2 screen, float top,
                    float bottom, const FramingSettings& framing) {
  // The lower limits here and below keep the divisions away from zero for an empty band or box.
  const float bandHeight = std::max(bottom - top, 1.0f);
  const float width = std::max(boxMax.x - boxMin.x + 2 * framing.margin, 1e-3f);
  const float height = std::max(boxMax.y - boxMin.y + 2 * framing.margin, 1e-3f);
  // A 6 x 6 box with margin 0.3 on a 540-pixel-wide screen with a 660-pixel band allows 540 / 6.6,
  // about 81.8 pixels per unit; a minViewSide of 7.5 then lowers it to 72.
  float pixelsPerUnit = std::min(screen.x / width, bandHeight / height);
  if (framing.minViewSide > 0)
    pixelsPerUnit = std::min(pixelsPerUnit, std::min(screen.x, bandHeight) / framing.minViewSide);
  pixelsPerUnit = std::max(pixelsPerUnit, 1e-3f);
  // The band's middle lies this far below the screen's middle; the camera stands as far above
  // the box's middle.
  const float below = (top + bottom) / 2 - screen.y / 2;
  const engine::Vec2 middle = (boxMin + boxMax) * 0.5f;
  return {{middle.x, middle.y + below / pixelsPerUnit}, screen.y / (2 * pixelsPerUnit)};
}

int ColumnsFor(engine::Vec2 screen, int columns, int wideColumns, float wideAspect) {
  // Multiplying instead of dividing avoids a zero height; 960 x 640 counts as wide at an aspect of
  // exactly 1.5.
  const bool wide = wideColumns > 0 && screen.y > 0 && screen.x >= wideAspect * screen.y;
  return wide ? wideColumns : columns;
}

}  // namespace layout
