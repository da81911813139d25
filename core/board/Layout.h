#pragma once
// Where the board stands: the holder grid and the background cover, as plain arithmetic in
// single precision (world units). h is the camera's orthographic size (half the view height),
// a its aspect (view width / view height).
#include <vector>

#include "platform/base/math.h"

namespace layout {

// Rows and columns a grid may have (scene fields are checked against it when read).
inline constexpr int kMaxGridSide = 100;

struct GridSettings {
  int numRows = 5;
  int numColumns = 5;
  float tilesizex = 2;
  float tilesizey = 2;
};

// Appends numRows x numColumns points to `out`, rows from the top left; nothing when numRows <= 0.
void AppendHolderGrid(float h, float a, const GridSettings& grid, std::vector<engine::Vec2>& out);

struct CellGrid {
  float cellWidth = 0;
  float cellHeight = 0;
  float gridStartX = 0;
  float gridStartY = 0;
};
// The figures of the stand-alone grid of cells.
CellGrid ComputeCellGrid(float h, float a, const GridSettings& grid);

// The uniform scale that makes a picture with half extents (ex, ey) cover a view of height 2h on
// a screen of the given pixel size, keeping its proportions.
float CoverScale(float h, float ex, float ey, float screenWidth, float screenHeight);

}  // namespace layout
