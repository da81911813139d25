#pragma once
// A stand-alone grid of cells: copies its cell template at every point of the grid when it starts.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/scene.h"

class GridGenerator : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;
  const std::vector<engine::Vec2>& Pos() const { return pos; }

  int32_t numRows = 5;
  int32_t numColumns = 5;
  float tilesizex = 2;
  float tilesizey = 2;

 protected:
  void OnStart() override;

 private:
  engine::Template _cellTemplate;
  std::vector<engine::Vec2> pos;
};
