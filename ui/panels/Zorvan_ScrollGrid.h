#pragma once
// Lays the active children of its object out in rows of `columns` cells from the top, and
// scrolls them up and down while the pointer is dragged over the screen. Children outside the
// object's own height are faded out and let presses through (through their CanvasGroup).
//
// Scene fields: "columns" (5), "cellSize" ([170, 170]), "spacing" ([30, 30]), all in reference
// pixels.
#include "platform/base/math.h"
#include "platform/engine/component.h"

class Zorvan_ScrollGrid : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;
  // Scrolls so that the row of the child at that position (among the active ones) is in view.
  void ScrollToChild(int index);
  float ScrollOffset() const { return _offset; }

 protected:
  void OnLateUpdate() override;

 private:
  void Drag();
  void Arrange();

  int32_t columns = 5;
  engine::Vec2 cellSize{170, 170};
  engine::Vec2 spacing{30, 30};
  float _offset = 0;  // reference pixels scrolled up
  bool _dragging = false;
  engine::Vec2 _last;
};
