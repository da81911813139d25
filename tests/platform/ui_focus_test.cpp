// Keyboard focus: which elements Tab reaches and in what order, the ring drawn around the focused
// one, and Enter or Space clicking it as a tap would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/fields.h"
#include "platform/engine/input.h"
#include "platform/ui/focus.h"
#include "platform/ui/widgets.h"
#include "platform/world/draw_list.h"
#include "platform/world/world.h"
#include "support/engine_fixture.h"

namespace {

using engine::Object;
using engine::UiDraw;

// A clickable that is no button (as a level tile is).
class Tile : public engine::Component, public engine::PointerClickHandler {
 public:
  int clicks = 0;
  // Counts the calls, so a test can tell a single click from a repeated one.
  void OnPointerClick() override { ++clicks; }
  void Visit(engine::FieldVisitor&) override {}
};

// Buttons listed out of reading order: "low" under the row of "left" and "right"; "off" is not
// interactable; a tile; and a hidden panel (a veil and a card with "ok") over everything.
constexpr const char* kScreen = R"({"objects": [
  {"id": "canvas", "components": [{"type": "Canvas"},
    {"type": "KeyboardFocus", "fields": {"ringColor": "#ff0000", "ringWidth": 10, "ringGap": 6}}]},
  {"id": "low", "parent": "canvas", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                         "position": [100, 600], "size": [300, 150]}},
    {"type": "Image"}, {"type": "Button"}]},
  {"id": "right", "parent": "canvas", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                         "position": [600, 200], "size": [300, 150]}},
    {"type": "Image"}, {"type": "Button"}]},
  {"id": "left", "parent": "canvas", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                         "position": [100, 200], "size": [300, 150]}},
    {"type": "Image"}, {"type": "Button"}]},
  {"id": "off", "parent": "canvas", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                         "position": [600, 600], "size": [300, 150]}},
    {"type": "Image"}, {"type": "Button", "fields": {"interactable": false}}]},
  {"id": "tile", "parent": "canvas", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                         "position": [100, 1000], "size": [150, 150]}},
    {"type": "Image"}, {"type": "Tile"}]},
  {"id": "panel", "parent": "canvas", "active": false, "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
    {"type": "Image", "fields": {"color": "#00000099"}}]},
  {"id": "ok", "parent": "panel", "components": [
    {"type": "RectTransform", "fields": {"size": [300, 150]}}, {"type": "Image"}, {"type": "Button"}]}
]})";

// Loads the screen above into the engine, then drives it with queued keys and reads the result
// through the free focus functions. The focus is reached without going through the engine object,
// so it is cleared before each scene loads rather than trusted to start empty.
class FocusTest : public testsupport::EngineTest {
 protected:
  FocusTest() {
    engine::RegisterWorldComponents();
    engine::RegisterUiComponents();
    // The scene names "Tile" as a component type, so it has to be registered before the load
    // below.
    engine::ComponentRegistry::Get().Register<Tile>("Tile");
    engine::ClearFocus();
    AddScene("screen", kScreen);
    // EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(eng.LoadSceneNow("screen"));
    eng.Step();
  }
  // Press and release are queued together and handled in one step, after which KeyWentDown can
  // still be asked about that press. Shift goes down first and comes up last, so it is held for
  // the whole of the key's press.
  void Key(const std::string& key, bool shift = false) {
    auto& input = eng.GetInput();
    if (shift) input.QueueKeyDown("left shift");
    input.QueueKeyDown(key);
    input.QueueKeyUp(key);
    if (shift) input.QueueKeyUp("left shift");
    eng.Step();
  }
  std::string Focused() {
    const Object* o = engine::FocusedObject();
    return o != nullptr ? o->Name() : "none";
  }
  std::vector<std::string> Order() {
    std::vector<std::string> names;
    for (const Object* o : engine::FocusOrder()) names.push_back(o->Name());
    return names;
  }
};

TEST_F(FocusTest, TabGoesInReadingOrderOverWhatCouldBeTappedAndRoundAgain) {
  // "left" and "right" share the row at y 200, then come "low" at 600 and "tile" at 1000, whatever
  // order the scene lists them in. "ok" is missing because its panel is inactive.
  const std::vector<std::string> all{"left", "right", "low", "tile"};
  EXPECT_EQ(Order(), all) << "reading order; a button that refuses presses is left out";
  std::vector<std::string> seen;
  // Five presses over four elements, so the last one shows the wrap back to "left".
  for (int i = 0; i < 5; ++i) {
    Key("tab");
    seen.push_back(Focused());
    EXPECT_FALSE(eng.GetInput().KeyWentDown("tab")) << "the focus takes the key";
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"left", "right", "low", "tile", "left"}));
  Key("tab", true);
  EXPECT_EQ(Focused(), "tile") << "shift+tab goes back, round the start";

  engine::ClearFocus();
  Key("tab", true);
  EXPECT_EQ(Focused(), "tile") << "shift+tab with nothing focused starts at the end";

  // A dialog in front: only its buttons, and the focus behind it is gone.
  eng.FindObject("panel")->SetActive(true);
  // No step runs after the panel appears, so the question itself must notice that the focused tile
  // is now covered.
  EXPECT_EQ(Focused(), "none");
  EXPECT_EQ(Order(), (std::vector<std::string>{"ok"}));
  Key("tab");
  EXPECT_EQ(Focused(), "ok");
  eng.FindObject("panel")->SetActive(false);
  // Hiding the dialog takes the focus from "ok" and does not hand it back to the tile that had it
  // before.
  EXPECT_EQ(Focused(), "none");
}

TEST_F(FocusTest, EnterAndSpaceClickTheFocusedElementAsATapWould) {
  int left = 0, ok = 0;
  eng.FindObject("left")->GetComponent<engine::Button>()->onClick.Add([&] { ++left; });
  eng.FindObject("ok")->GetComponent<engine::Button>()->onClick.Add([&] { ++ok; });
  Key("return");
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(eng.GetInput().KeyWentDown("return")) << "without a focus the key is not taken";

  Key("tab");
  // Each key must click exactly once and leave the focus on "left", or the total of 3 below would
  // not come out.
  for (const char* key : {"return", "space", "keypad enter"}) {
    Key(key);
    EXPECT_FALSE(eng.GetInput().KeyWentDown(key)) << key << " is taken by the click";
  }
  EXPECT_EQ(left, 3);

  // Three steps on from "left": "right", "low", "tile".
  Key("tab");
  Key("tab");
  Key("tab");
  ASSERT_EQ(Focused(), "tile");
  Key("space");
  // The tile has no Button, so this click can only have come through its PointerClickHandler.
  EXPECT_EQ(eng.FindObject("tile")->GetComponent<Tile>()->clicks, 1);

  // The focused button covered by a dialog: Enter clicks nothing and is left to others.
  Key("tab");
  ASSERT_EQ(Focused(), "left");
  eng.FindObject("panel")->SetActive(true);
  // "left" is covered and "ok" was never focused, so neither counter may move, and the key stays
  // readable for other code.
  Key("return");
  EXPECT_EQ(left, 3);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(eng.GetInput().KeyWentDown("return"));
}

TEST_F(FocusTest, TheRingFramesTheFocusedElementUntilThePointerIsPressed) {
  // The cast relies on the tests running on the headless backend. Half the 1080 x 1920 reference
  // size gives the canvas a scale of 0.5.
  static_cast<engine::HeadlessBackend&>(eng.GetBackend()).SetScreenSize({540, 960});
  const auto ring = [] {
    engine::DrawList list;
    engine::BuildUiDrawList(list, {540, 960});
    std::vector<UiDraw> red;
    for (const UiDraw& d : list.ui) {
      // The ring is recognised by its colour: the scene sets ringColor to pure red and gives that
      // colour to nothing else.
      if (d.kind == UiDraw::Kind::Rect && d.color == engine::Color{1, 0, 0, 1}) red.push_back(d);
    }
    return red;
  };
  EXPECT_TRUE(ring().empty());
  Key("tab");
  Key("tab");
  ASSERT_EQ(Focused(), "right");
  const auto sides = ring();
  ASSERT_EQ(sides.size(), 4u);
  // "right" is at (600, 200) 300 x 150 reference pixels: (300, 100) 150 x 75 in this window; the
  // ring lies 3 px outside it and is 5 px thick (the canvas's scale of 0.5).
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  // Collects the outer bounds of all four bars, so the check does not depend on their order or on
  // which bars cover the corners.
  for (const UiDraw& d : sides) {
    // The thin side of each bar is ringWidth 10 x 0.5 = 5.
    EXPECT_TRUE(d.w == 5 || d.h == 5) << d.w << " x " << d.h;
    minX = std::min(minX, d.x);
    minY = std::min(minY, d.y);
    maxX = std::max(maxX, d.x + d.w);
    maxY = std::max(maxY, d.y + d.h);
  }
  // The left edge is 300 less the 3 px gap and the 5 px bar, so 292. The far edges add the same 8
  // px to the element's own right and bottom.
  EXPECT_FLOAT_EQ(minX, 300 - 3 - 5);
  EXPECT_FLOAT_EQ(minY, 100 - 3 - 5);
  EXPECT_FLOAT_EQ(maxX, 450 + 3 + 5);
  EXPECT_FLOAT_EQ(maxY, 175 + 3 + 5);

  // This point is (20, 20) in reference pixels, clear of every element, so the focus ends because
  // of the press itself and not because something else was hit.
  eng.GetInput().QueueTap({10, 10});
  eng.Step();
  EXPECT_TRUE(ring().empty()) << "a press of the pointer ends the focus";
  EXPECT_EQ(Focused(), "none");
}

TEST_F(FocusTest, WithoutTheFocusComponentTabDoesNothing) {
  // Disabled rather than removed: the component is still on the canvas but must neither move the
  // focus nor take the key from others.
  eng.FindObject("canvas")->GetComponent<engine::KeyboardFocus>()->SetEnabled(false);
  Key("tab");
  EXPECT_EQ(Focused(), "none");
  EXPECT_TRUE(eng.GetInput().KeyWentDown("tab"));
}

}  // namespace
