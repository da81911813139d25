/*
 * Lays out a grid of points from the main camera's view when the component starts, records each
 * point and puts a copy of the template there. Without a template the points are still recorded.
 */
#include "core/board/GridGenerator.h"

#include <fmt/format.h>

#include "core/board/Layout.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/world/camera.h"

void GridGenerator::Visit(engine::FieldVisitor& v) {
  v("_cellTemplate", _cellTemplate);
  v("numRows", engine::InRange(numRows, 1, layout::kMaxGridSide));
  v("numColumns", engine::InRange(numColumns, 1, layout::kMaxGridSide));
  v("pos", pos);
  v("tilesizex", tilesizex);
  v("tilesizey", tilesizey);
}

void GridGenerator::OnStart() {
  const engine::Camera* cam = engine::Camera::Main();
  // Without a camera the grid is worked out for a square view 10 units high; the default 5 x 5
  // grid then starts at x = -3.75.
  const float h = cam != nullptr ? cam->OrthographicSize() : 5.0f;
  const float a = cam != nullptr ? cam->Aspect() : 1.0f;
  const auto g = layout::ComputeCellGrid(h, a, {numRows, numColumns, tilesizex, tilesizey});
  engine::LogInfo(fmt::format("cellWidth :{}", g.cellWidth));
  engine::LogInfo(fmt::format("cellHeight :{}", g.cellHeight));
  engine::LogInfo(fmt::format("gridStartX :{}", g.gridStartX));
  engine::LogInfo(fmt::format("gridStartY :{}", g.gridStartY));
  for (int i = 0; i < numRows; ++i) {
    for (int j = 0; j < numColumns; ++j) {
      // Steps use the tile sizes, not the computed cell sizes; y falls as the row index grows.
      const engine::Vec2 p{g.gridStartX + tilesizex * static_cast<float>(j),
                           g.gridStartY - tilesizey * static_cast<float>(i)};
      pos.push_back(p);
      if (_cellTemplate) engine::Engine::Get().Instantiate(_cellTemplate, {p.x, p.y, 0});
    }
  }
}
