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

// How a camera frames the board: the holders' box as large as fits the free part of the screen,
// in its middle.
struct FramingSettings {
  float margin = 0.3f;       // world units kept clear around the box
  float minViewSide = 7.5f;  // world units the free area shows at least across its shorter side
};
struct FramedView {
  engine::Vec2 center;         // the camera's x and y
  float orthographicSize = 0;  // half the view height
};
// The view that shows the box [boxMin, boxMax] centred in the band of a screen of `screen` pixels
// between `top` and `bottom` (pixels from the top edge), filling the band as far as the margin
// and the closest zoom allow.
FramedView FrameBox(engine::Vec2 boxMin, engine::Vec2 boxMax, engine::Vec2 screen, float top,
                    float bottom, const FramingSettings& framing);

// The grid's columns on a screen: `wideColumns` on one at least `wideAspect` times as wide as it
// is high (when set above 0), else `columns`.
int ColumnsFor(engine::Vec2 screen, int columns, int wideColumns, float wideAspect);

}  // namespace layout
