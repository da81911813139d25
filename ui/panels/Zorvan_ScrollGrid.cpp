/*
 * Keeps a single scroll offset and turns it into child positions on each late update. Drag changes
 * the offset first; Arrange then clamps it to the content and places the children. ScrollToChild
 * may set an offset past the end, because the upper limit is applied in Arrange.
 */
#include "ui/panels/Zorvan_ScrollGrid.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/ui/widgets.h"

void Zorvan_ScrollGrid::Visit(engine::FieldVisitor& v) {
  v("columns", columns);
  v("cellSize", cellSize);
  v("spacing", spacing);
}

void Zorvan_ScrollGrid::ScrollToChild(int index) {
  const float rowHeight = cellSize.y + spacing.y;
  // Integer division finds the row: index 12 in 5 columns is row 2, so the default sizes give an
  // offset of 2 * 200 = 400.
  _offset = std::max(0.0f, static_cast<float>(index / std::max(1, columns)) * rowHeight);
}

void Zorvan_ScrollGrid::Drag() {
  const auto& input = engine::Engine::Get().GetInput();
  const engine::Canvas* canvas = GetObject()->GetComponentInParent<engine::Canvas>();
  if (!input.PointerHeld() || canvas == nullptr) {
    _dragging = false;
    return;
  }
  const engine::Vec2 at = canvas->ScreenToReference(input.PointerPosition());
  // The first held frame only records the position, so a new press does not jump by the distance
  // from the previous one. A move from y 300 to 260 adds 40 to the offset.
  if (_dragging) _offset -= at.y - _last.y;
  _dragging = true;
  _last = at;
}

void Zorvan_ScrollGrid::OnLateUpdate() {
  Drag();
  Arrange();
}

void Zorvan_ScrollGrid::Arrange() {
  const auto* own = GetComponent<engine::RectTransform>();
  const float viewHeight = own != nullptr ? own->Size().y : 1e9f;
  const int cols = std::max(1, columns);
  const float rowHeight = cellSize.y + spacing.y;
  int count = 0;
  for (engine::Object* child : GetObject()->Children()) {
    if (child->ActiveSelf()) ++count;
  }
  const int rows = (count + cols - 1) / cols;
  // Three default rows are 3 * 200 - 30 = 570 high, so a view of 400 scrolls by at most 170;
  // content that fits gives 0.
  const float maxOffset = std::max(0.0f, rows * rowHeight - spacing.y - viewHeight);
  _offset = std::clamp(_offset, 0.0f, maxOffset);
  int i = 0;
  for (engine::Object* child : GetObject()->Children()) {
    if (!child->ActiveSelf()) continue;
    auto* rect = child->GetComponent<engine::RectTransform>();
    if (rect == nullptr) continue;
    const int row = i / cols, col = i % cols;
    ++i;
    rect->SetAnchors({0.5f, 0}, {0.5f, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetSize(cellSize);
    // Centres the columns on the anchor: with 5 columns and a step of 200, column 0 lies at -400
    // and column 4 at 400.
    const float x =
        (static_cast<float>(col) - static_cast<float>(cols - 1) / 2) * (cellSize.x + spacing.x);
    const float y = static_cast<float>(row) * rowHeight - _offset;
    rect->SetPosition({x, y});
    if (auto* group = child->GetComponent<engine::CanvasGroup>()) {
      // A child cut off even partly by either edge counts as out of view.
      const bool inView = y >= 0 && y + cellSize.y <= viewHeight;
      group->SetAlpha(inView ? 1.0f : 0.0f);
      group->SetBlocksInput(inView);
    }
  }
}
