// The scroll view: dragging and the wheel move the content within its bounds, a drag clicks
// nothing, what lies outside the viewport is neither drawn nor hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/focus.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"
#include "platform/world/world.h"
#include "support/engine_fixture.h"

namespace {

using engine::Object;
using engine::ScrollRect;
using engine::Vec2;

// A 600 x 600 viewport at the top left (48, 200) holding one column of 30 tiles, 200 apart.
class ScrollTest : public testsupport::EngineTest {
 protected:
  ScrollTest() {
    engine::RegisterWorldComponents();
    engine::RegisterUiComponents();
    Object* canvasObject = eng.CreateObject("canvas");
    canvas = canvasObject->AddComponent<engine::Canvas>();
    Object* view = eng.CreateObject("view", canvasObject);
    auto* vr = view->AddComponent<engine::RectTransform>();
    vr->SetAnchors({0, 0}, {0, 0});
    vr->SetPivot({0, 0});
    vr->SetPosition({48, 200});
    vr->SetSize({600, 600});
    scroll = view->AddComponent<ScrollRect>();
    Object* content = eng.CreateObject("content", view);
    auto* cr = content->AddComponent<engine::RectTransform>();
    cr->SetAnchors({0, 0}, {1, 0});
    cr->SetPivot({0, 0});
    cr->SetSize({0, 30 * 200});
    scroll->SetContent(cr);
    for (int i = 0; i < 30; ++i) {
      Object* tile = eng.CreateObject("tile" + std::to_string(i), content);
      auto* tr = tile->AddComponent<engine::RectTransform>();
      tr->SetAnchors({0.5f, 0}, {0.5f, 0});
      tr->SetPivot({0.5f, 0});
      tr->SetPosition({0, static_cast<float>(i) * 200 + 15});
      tr->SetSize({170, 170});
      tile->AddComponent<engine::Image>();
      tile->AddComponent<engine::Button>()->onClick.Add([this, i] { clicked.push_back(i); });
    }
    // A bar below the viewport, drawn after it.
    Object* bar = eng.CreateObject("bar", canvasObject);
    auto* br = bar->AddComponent<engine::RectTransform>();
    br->SetAnchors({0, 0}, {0, 0});
    br->SetPivot({0, 0});
    br->SetPosition({0, 800});
    br->SetSize({1080, 200});
    eng.Step();
  }
  // The centre of tile i while the content is not scrolled (reference pixels).
  static Vec2 Tile(int i) { return {348, 200 + static_cast<float>(i) * 200 + 100}; }
  void Down(Vec2 p) { eng.GetInput().QueuePointerDown(canvas->ReferenceToScreen(p)); }
  void Move(Vec2 p) { eng.GetInput().QueuePointerMove(canvas->ReferenceToScreen(p)); }
  void Up(Vec2 p) { eng.GetInput().QueuePointerUp(canvas->ReferenceToScreen(p)); }
  void Drag(Vec2 from, Vec2 to) {
    Down(from);
    eng.Step();
    Move((from + to) * 0.5f);
    eng.Step();
    Move(to);
    Up(to);
    eng.Step();
  }
  size_t DrawnTiles() {
    engine::DrawList list;
    engine::BuildUiDrawList(list, {1080, 1920});
    return list.ui.size();
  }
  engine::Canvas* canvas;
  ScrollRect* scroll;
  std::vector<int> clicked;
};

TEST_F(ScrollTest, ADragScrollsWithinTheContentAndClicksNothing) {
  EXPECT_EQ(scroll->MaxOffset(), (Vec2{0, 6000 - 600}));
  Drag(Tile(2), Tile(2) - Vec2{0, 300});
  EXPECT_EQ(scroll->Offset(), (Vec2{0, 300}));
  EXPECT_TRUE(clicked.empty()) << "the tile the drag began on is not clicked";
  // A small wobble stays a tap.
  const Vec2 second = Tile(2) - Vec2{0, 300};  // where tile 2 is now
  Down(second);
  eng.Step();
  Move(second + Vec2{0, 10});
  Up(second + Vec2{0, 10});
  eng.Step();
  EXPECT_EQ(clicked, (std::vector<int>{2}));
  EXPECT_EQ(scroll->Offset(), (Vec2{0, 300}));
  // Past either end it stops.
  Drag(Tile(0), Tile(0) + Vec2{0, 1000});
  EXPECT_EQ(scroll->Offset(), (Vec2{0, 0}));
  scroll->SetVerticalPosition(1);
  EXPECT_EQ(scroll->Offset(), (Vec2{0, 5400}));
  Drag(Tile(0), Tile(0) - Vec2{0, 500});
  EXPECT_EQ(scroll->Offset(), (Vec2{0, 5400}));
  EXPECT_FLOAT_EQ(scroll->VerticalPosition(), 1);
  // The wheel over the view: one notch toward the start is 120 px.
  eng.GetInput().QueuePointerMove(canvas->ReferenceToScreen(Tile(1)));
  eng.GetInput().QueueWheel(2);
  eng.Step();
  EXPECT_EQ(scroll->Offset(), (Vec2{0, 5400 - 240}));
  eng.GetInput().QueuePointerMove(canvas->ReferenceToScreen({900, 1500}));
  eng.GetInput().QueueWheel(2);
  eng.Step();
  EXPECT_EQ(scroll->Offset(), (Vec2{0, 5400 - 240})) << "not over the view";
  EXPECT_TRUE(clicked.size() == 1);
}

TEST_F(ScrollTest, OnlyWhatLiesInTheViewportIsDrawnAndHit) {
  EXPECT_EQ(DrawnTiles(), 3u) << "tiles 0 to 2; tile 3 starts below the viewport";
  Down(Tile(3));
  Up(Tile(3));
  eng.Step();
  EXPECT_TRUE(clicked.empty());
  EXPECT_FALSE(eng.GetInput().PointerOverUi()) << "the bar there takes nothing";
  scroll->SetOffset({0, 100});
  EXPECT_EQ(DrawnTiles(), 4u) << "tile 0 partly, 1 and 2, tile 3 partly";
  {
    // Drawn cut at the viewport (reference 200 ... 800 down, the window at the reference size).
    engine::DrawList list;
    engine::BuildUiDrawList(list, {1080, 1920});
    ASSERT_EQ(list.ui.size(), 4u);
    for (const engine::UiDraw& d : list.ui) {
      EXPECT_TRUE(d.clipped);
      EXPECT_EQ(d.clipMin.y, 200);
      EXPECT_EQ(d.clipMax.y, 800);
    }
  }
  // Tile 3's lower part sticks out below the viewport: pressing there hits nothing of it.
  Down({348, 820});
  Up({348, 820});
  eng.Step();
  EXPECT_TRUE(clicked.empty());
  Down({348, 780});
  Up({348, 780});
  eng.Step();
  EXPECT_EQ(clicked, (std::vector<int>{3}));
}

TEST_F(ScrollTest, ScrollIntoViewMovesAsLittleAsNeeded) {
  std::string error;
  Object* tile = eng.FindObject("tile20");
  EXPECT_FALSE(engine::UiQuery::Reachable(*tile, error));
  EXPECT_EQ(error, "'tile20' is scrolled out of view");
  scroll->ScrollIntoView(*tile);
  // Its bottom (4000 + 185) meets the viewport's bottom (offset + 600).
  EXPECT_EQ(scroll->Offset(), (Vec2{0, 4185 - 600}));
  EXPECT_TRUE(engine::UiQuery::Reachable(*tile, error)) << error;
  scroll->ScrollIntoView(*eng.FindObject("tile5"));
  EXPECT_EQ(scroll->Offset(), (Vec2{0, 1015})) << "its top meets the viewport's top";
  EXPECT_TRUE(engine::UiQuery::ClickNamed("tile5", error)) << error;
  EXPECT_EQ(clicked, (std::vector<int>{5}));
}

}  // namespace

namespace {

// The keyboard's focus reaches the tiles scrolled out of view, in list order, and scrolls the
// focused one wholly into view.
TEST_F(ScrollTest, TabReachesTilesOutOfViewAndScrollsEachIntoView) {
  canvas->GetObject()->AddComponent<engine::KeyboardFocus>();
  engine::ClearFocus();
  ASSERT_EQ(engine::FocusOrder().size(), 30u);
  EXPECT_EQ(engine::FocusOrder()[3]->Name(), "tile3");
  const auto key = [this](const char* name, bool shift = false) {
    if (shift) eng.GetInput().QueueKeyDown("left shift");
    eng.GetInput().QueueKeyDown(name);
    eng.GetInput().QueueKeyUp(name);
    if (shift) eng.GetInput().QueueKeyUp("left shift");
    eng.Step();
  };
  for (int i = 0; i < 3; ++i) key("tab");
  EXPECT_EQ(scroll->Offset(), (Vec2{0, 0})) << "tiles in view are not scrolled to";
  key("tab");
  ASSERT_NE(engine::FocusedObject(), nullptr);
  EXPECT_EQ(engine::FocusedObject()->Name(), "tile3");
  EXPECT_EQ(scroll->Offset(), (Vec2{0, 3 * 200 + 15 + 170 - 600}));
  key("return");
  EXPECT_EQ(clicked, (std::vector<int>{3}));

  engine::ClearFocus();
  key("tab", true);
  EXPECT_EQ(engine::FocusedObject()->Name(), "tile29");
  EXPECT_EQ(scroll->Offset(), (Vec2{0, 29 * 200 + 15 + 170 - 600}));
}

}  // namespace
