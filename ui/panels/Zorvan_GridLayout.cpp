/*
 * Each late update places the children, sizes the grid to fit them and then serves a pending
 * scroll request, so the scroll works from current positions.
 */
#include "ui/panels/Zorvan_GridLayout.h"

#include <algorithm>

#include "platform/engine/fields.h"
#include "platform/ui/widgets.h"

void Zorvan_GridLayout::Visit(engine::FieldVisitor& v) {
  v("columns", columns);
  v("cellSize", cellSize);
  v("spacing", spacing);
}

void Zorvan_GridLayout::Arrange() {
  const int cols = std::max(1, columns);
  int i = 0;
  for (engine::Object* child : GetObject()->Children()) {
    if (!child->ActiveSelf()) continue;
    auto* rect = child->GetComponent<engine::RectTransform>();
    if (rect == nullptr) continue;
    // With 5 columns, i = 7 gives row 1, column 2. Skipped children do not advance i, so they
    // leave no gap.
    const int row = i / cols, col = i % cols;
    ++i;
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSize(cellSize);
    rect->SetPosition({static_cast<float>(col) * (cellSize.x + spacing.x),
                       static_cast<float>(row) * (cellSize.y + spacing.y)});
  }
  if (auto* own = GetComponent<engine::RectTransform>()) {
    // Rounds up: 11 children in 5 columns give (11 + 4) / 5 = 3 rows, and the default sizes then
    // give a height of 3 * 200 - 30 = 570.
    const int rows = (i + cols - 1) / cols;
    const float width = static_cast<float>(cols) * (cellSize.x + spacing.x) - spacing.x;
    const float height =
        rows > 0 ? static_cast<float>(rows) * (cellSize.y + spacing.y) - spacing.y : 0;
    own->SetSize({width, height});
  }
}

void Zorvan_GridLayout::OnLateUpdate() {
  Arrange();
  engine::Object* target = _bringIntoView.get();
  if (target == nullptr) return;
  // Cleared before the scroll, so a request is tried once.
  _bringIntoView.reset();
  if (auto* scroll = GetObject()->GetComponentInParent<engine::ScrollRect>())
    scroll->ScrollIntoView(*target);
}
