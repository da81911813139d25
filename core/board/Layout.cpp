#include "core/board/Layout.h"

namespace layout {

void AppendHolderGrid(float h, float a, const GridSettings& grid, std::vector<engine::Vec2>& out) {
  const int R = grid.numRows;
  const int C = grid.numColumns;
  if (R <= 0) return;
  const float w = 2 * h * a / static_cast<float>(C);
  const float v = 2 * h / static_cast<float>(R);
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
  return s >= p ? H * s / (2 * ex) : H / (2 * ey);
}

}  // namespace layout
