#pragma once
// Lays the active children of its object out in rows of `columns` cells from the top left, and
// makes its own height that of the rows (so a scroll view around it knows how far it reaches).
//
// Scene fields: "columns" (5), "cellSize" ([170, 170]), "spacing" ([30, 30]), reference pixels.
#include "platform/base/math.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

class Zorvan_GridLayout : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;
  // Places the children now (it also runs every frame).
  void Arrange();
  // Scrolls the view around the grid, as soon as it is shown, so that the child is in view.
  void BringIntoView(engine::Object* child) { _bringIntoView = child; }

 protected:
  void OnLateUpdate() override;

 private:
  int32_t columns = 5;
  engine::Vec2 cellSize{170, 170};
  engine::Vec2 spacing{30, 30};
  engine::Ref<engine::Object> _bringIntoView;
};
