// The UI widgets: canvas scaling and layout, hit testing through the input path, buttons, the
// UI draw list.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"
#include "platform/world/world.h"
#include "support/engine_fixture.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::Object;
using engine::UiDraw;
using engine::UiRect;
using engine::Vec2;
using engine::Vec2Int;

// A menu: a top bar, a play button in the middle with its label, a small corner button, and a
// hidden panel (veil and card with an OK button) over everything.
constexpr const char* kMenu = R"({"objects": [
  {"id": "canvas", "components": [{"type": "Canvas"}]},
  {"id": "bar", "parent": "canvas", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                         "size": [0, 200]}},
    {"type": "Image", "fields": {"color": "#223344", "raycastTarget": false}}]},
  {"id": "play", "parent": "canvas", "components": [
    {"type": "RectTransform", "fields": {"size": [400, 200]}},
    {"type": "Image", "fields": {"color": "#40a040"}}, {"type": "Button"}]},
  {"id": "playLabel", "parent": "play", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
    {"type": "Text", "fields": {"text": "Play", "fontSize": 48, "bold": true}}]},
  {"id": "corner", "parent": "canvas", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                         "position": [-48, 48], "size": [130, 130]}},
    {"type": "Button"}]},
  {"id": "panel", "parent": "canvas", "active": false, "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
    {"type": "CanvasGroup"}, {"type": "Image", "fields": {"color": "#00000099"}}]},
  {"id": "card", "parent": "panel", "components": [
    {"type": "RectTransform", "fields": {"size": [800, 600]}}, {"type": "Image"}]},
  {"id": "ok", "parent": "card", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                         "position": [-40, -40], "size": [300, 130]}},
    {"type": "Button"}]},
  {"id": "okBox", "parent": "ok", "components": []},
  {"id": "okLabel", "parent": "okBox", "components": [{"type": "Text", "fields": {"text": "OK"}}]}
]})";

// Fixture for the widget tests: it loads the menu above into a headless engine and gives helpers
// that work in reference pixels of the 1080 by 1920 canvas, with the origin at the top left and y
// running down. Screen() turns such a point into an input point just before it is queued, so a
// test can name the same spot on a button whatever the window size.
class UiTest : public testsupport::EngineTest {
 protected:
  // The component types have to be registered before the load, because the JSON names them by
  // type. A constructor cannot use ASSERT_TRUE, so a failed load is reported and the rest still
  // runs.
  UiTest() {
    engine::RegisterWorldComponents();
    engine::RegisterUiComponents();
    AddScene("menu", kMenu);
    EXPECT_TRUE(eng.LoadSceneNow("menu"));
    eng.Step();
  }
  // The cast is unchecked and relies on the fixture's engine running on the headless backend.
  void SetWindow(Vec2Int size) {
    static_cast<engine::HeadlessBackend&>(eng.GetBackend()).SetScreenSize(size);
  }
  Object* Find(const char* name) { return eng.FindObject(name); }
  Button* ButtonOf(const char* name) { return Find(name)->GetComponent<Button>(); }
  Canvas& TheCanvas() { return *Find("canvas")->GetComponent<Canvas>(); }
  // Counts the clicks of each named button.
  int& Count(const char* name) {
    // Listeners keep a pointer to their counter and callers keep a reference, so the counters live
    // in a deque: emplace_back leaves its existing elements where they are. With a vector, a
    // second Count() could move the first counter away.
    auto& n = clicks_.emplace_back(0);
    int* at = &n;
    // A second call for the same button adds another listener with its own counter, which starts
    // at 0.
    ButtonOf(name)->onClick.Add([at] { ++*at; });
    return n;
  }
  // The conversion uses the window and canvas as they are at this moment, so SetWindow has to come
  // before the point is queued.
  Vec2 Screen(Vec2 reference) { return TheCanvas().ReferenceToScreen(reference); }
  // Down, Move and Up only queue an event. The test calls eng.Step() itself, which lets it place
  // several events in one frame or spread them over frames.
  void Down(Vec2 reference) { eng.GetInput().QueuePointerDown(Screen(reference)); }
  void Move(Vec2 reference) { eng.GetInput().QueuePointerMove(Screen(reference)); }
  void Up(Vec2 reference) { eng.GetInput().QueuePointerUp(Screen(reference)); }
  // Queues the press and release together and runs the frame, so the click counts can be read as
  // soon as this returns.
  void Tap(Vec2 reference) {
    eng.GetInput().QueueTap(Screen(reference));
    eng.Step();
  }
  // A failed layout is reported under the element's name and does not stop the test; the caller
  // then compares whatever the rect holds.
  UiRect RectOf(const char* name, Vec2Int window) {
    UiRect r;
    EXPECT_TRUE(engine::UiLayoutRect(*Find(name), window, r)) << name;
    return r;
  }

  // The card also covers this point once the panel is active, which the blocking tests rely on.
  static constexpr Vec2 kPlay{540, 960};    // the middle of the play button
  // The card spans x 140 to 940 and y 660 to 1260, and the button sits 40 in from its bottom right
  // corner: x 600 to 900, y 1090 to 1220. The play button ends at y 1060, so this point is never
  // on both.
  static constexpr Vec2 kOk{700, 1150};     // inside the OK button
  // Empty only while the panel is hidden, since the panel's veil fills the whole canvas.
  static constexpr Vec2 kEmpty{200, 1600};  // nothing there
  std::deque<int> clicks_;
};

::testing::AssertionResult Same(const UiRect& a, const UiRect& b) {
  // The tolerance is absolute, in pixels and in degrees. Rotations are compared as plain numbers,
  // so 0 and 360 would count as different.
  const float tol = 1e-3f;
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.w - b.w) <= tol &&
      std::fabs(a.h - b.h) <= tol && std::fabs(a.rotation - b.rotation) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.w << ", " << a.h
                                       << ", " << a.rotation << ") is not (" << b.x << ", " << b.y
                                       << ", " << b.w << ", " << b.h << ", " << b.rotation << ")";
}

TEST_F(UiTest, AnchorsAndPivotsFollowTheWindowsScaleAndAspect) {
  // One window and match mode with the layout they should give. Each row sets both, so no row
  // depends on the one before it.
  struct Case {
    engine::CanvasMatch match;
    Vec2Int window;
    // The canvas size in reference pixels: the window size divided by the scale.
    Vec2 canvas;
    // Expected rects in window pixels from the top left; the rotation is left out and so compared
    // as 0.
    UiRect bar, play, corner, ok;
  };
  // Fit takes the smaller of window width / 1080 and window height / 1920. For the square window
  // that is 1080 / 1920 = 0.5625, so the canvas is 1080 / 0.5625 = 1920 on both sides. The corner
  // button then runs from 1920 - 48 - 130 = 1742, which lands at 1742 * 0.5625 = 979.875.
  const Case cases[] = {
      // The reference aspect at half size: everything halves.
      {engine::CanvasMatch::Fit,
       {540, 960},
       {1080, 1920},
       {0, 0, 540, 100},
       {170, 430, 200, 100},
       {451, 24, 65, 65},
       {300, 545, 150, 65}},
      // A square window: the height decides (0.5625) and the canvas grows wider.
      {engine::CanvasMatch::Fit,
       {1080, 1080},
       {1920, 1920},
       {0, 0, 1080, 112.5f},
       {427.5f, 483.75f, 225, 112.5f},
       {979.875f, 27, 73.125f, 73.125f},
       {573.75f, 613.125f, 168.75f, 73.125f}},
      // The same window matching the width: scale 1, the canvas is as high as the window.
      {engine::CanvasMatch::Width,
       {1080, 1080},
       {1080, 1080},
       {0, 0, 1080, 200},
       {340, 440, 400, 200},
       {902, 48, 130, 130},
       {600, 670, 300, 130}},
      // A tall phone: the width decides, the extra height goes to the canvas.
      {engine::CanvasMatch::Fit,
       {1080, 2340},
       {1080, 2340},
       {0, 0, 1080, 200},
       {340, 1070, 400, 200},
       {902, 48, 130, 130},
       {600, 1300, 300, 130}},
  };
  // The OK button and its label lie under the panel, which the scene starts inactive.
  Find("panel")->SetActive(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.x) + " x " + std::to_string(c.window.y));
    TheCanvas().SetMatch(c.match);
    SetWindow(c.window);
    EXPECT_EQ(TheCanvas().Size(), c.canvas);
    EXPECT_TRUE(Same(RectOf("bar", c.window), c.bar));
    EXPECT_TRUE(Same(RectOf("play", c.window), c.play));
    EXPECT_TRUE(Same(RectOf("corner", c.window), c.corner));
    EXPECT_TRUE(Same(RectOf("ok", c.window), c.ok));
    // okBox has no components and okLabel has only a Text, so the OK button's rect passes down
    // through both levels unchanged.
    EXPECT_TRUE(Same(RectOf("okLabel", c.window), c.ok))
        << "an element without layout fills its parent";
  }
  // Screen points (input, origin bottom left) and reference points meet in the middle.
  SetWindow({540, 960});
  // Match is still Fit from the last row, so the scale is 0.5. Reference y runs down while screen
  // y runs up, which puts reference (0, 0) at the window's top edge, screen y 960.
  EXPECT_EQ(TheCanvas().ReferenceToScreen({0, 0}), (Vec2{0, 960}));
  EXPECT_EQ(TheCanvas().ScreenToReference({270, 480}), (Vec2{540, 960}));
}

TEST_F(UiTest, TheObjectsScaleAndTurnApplyAboutItsPivotToItsChildrenToo) {
  Find("panel")->SetActive(true);
  // At this size the scale is 1, so window pixels equal reference pixels and the numbers below
  // show the object's own scale and turn alone.
  const Vec2Int w{1080, 1920};
  // The card's pivot is its middle, (540, 960), so 800 by 600 shrinks to 400 by 300 around that
  // point. The OK button starts 60 right of and 130 below the pivot; halved, that is 30 and 65,
  // giving (570, 1025).
  Find("card")->SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_TRUE(Same(RectOf("card", w), {340, 810, 400, 300}));
  EXPECT_TRUE(Same(RectOf("ok", w), {570, 1025, 150, 65})) << "the child shrinks toward the pivot";
  // The scale goes back to 1 first, so the turn acts on the full distances.
  Find("card")->SetLocalScale({1, 1, 1});
  Find("card")->SetLocalRotation(engine::Quat::Euler(0, 0, 90));
  // With y running down, a clockwise quarter turn takes an offset (dx, dy) to (-dy, dx), so (210,
  // 195) becomes (-195, 210).
  const UiRect r = RectOf("ok", w);
  EXPECT_NEAR(r.rotation, 90, 1e-3) << "positive turns are clockwise on screen";
  // The OK button's centre sat 210 right and 195 below the card's; a quarter turn clockwise puts
  // it 195 left and 210 below.
  EXPECT_NEAR(r.Center().x, 540 - 195, 1e-2);
  EXPECT_NEAR(r.Center().y, 960 + 210, 1e-2);
}

TEST_F(UiTest, TheTopmostElementTakesThePressAndAPanelBlocksWhatIsBehind) {
  int& play = Count("play");
  int& corner = Count("corner");
  int& ok = Count("ok");
  Tap(kPlay);
  EXPECT_EQ(play, 1);
  EXPECT_TRUE(eng.GetInput().PointerOverUi());
  // The button spans x 340 to 740, so 300 just misses it while the 400 below is inside.
  Tap({300, 960});
  EXPECT_EQ(play, 1) << "outside the button";
  Tap({400, 960});
  EXPECT_EQ(play, 2) << "on the label, which lets the pointer through to its button";
  Tap(kEmpty);
  EXPECT_FALSE(eng.GetInput().PointerOverUi()) << "nothing of the UI there: the world's press";
  // The bar covers y 0 to 200 over the full width and the corner button starts at x 902, so the
  // bar is the only element under this point.
  Tap({540, 100});
  EXPECT_FALSE(eng.GetInput().PointerOverUi()) << "the bar's picture does not take the pointer";

  Find("panel")->SetActive(true);
  Tap(kPlay);
  // The middle of the corner button: 902 + 65 and 48 + 65.
  Tap({967, 113});
  EXPECT_EQ(play, 2) << "the panel's veil blocks the play button behind it";
  EXPECT_EQ(corner, 0);
  EXPECT_TRUE(eng.GetInput().PointerOverUi());
  // The OK button has no picture of its own. The press meets the label and climbs through okBox to
  // reach the button.
  Tap(kOk);
  EXPECT_EQ(ok, 1) << "the label two levels down belongs to the button";

  // A veil that lets the pointer through, and a panel whose group does.
  Find("panel")->GetComponent<engine::Image>()->SetRaycastTarget(false);
  // The corner button lies outside the card, so once the veil lets the pointer through nothing
  // else is in the way.
  Tap({967, 113});
  EXPECT_EQ(corner, 1);
  Tap(kPlay);
  EXPECT_EQ(play, 2) << "the card still covers the middle";
  // The group's setting covers the card and the OK button as well as the panel itself. The tap at
  // kOk therefore clicks nothing, and the one at kPlay goes through the card to the play button.
  Find("panel")->GetComponent<engine::CanvasGroup>()->SetBlocksInput(false);
  Tap(kOk);
  Tap(kPlay);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(play, 3);
}

TEST_F(UiTest, LaterSiblingsAndHigherSortOrdersAreOnTop) {
  // A second canvas with a higher sort order, its button over the play button.
  Object* top = eng.CreateObject("top");
  // Sort order 1 puts this whole canvas in front of the menu's, whatever the order of the objects
  // inside them.
  top->AddComponent<Canvas>()->SetSortOrder(1);
  Object* b = eng.CreateObject("cover", top);
  // Without anchors or a position the rect is centred on its canvas, so it covers kPlay.
  b->AddComponent<engine::RectTransform>()->SetSize({200, 200});
  int covered = 0;
  b->AddComponent<Button>()->onClick.Add([&] { ++covered; });
  int& play = Count("play");
  Tap(kPlay);
  EXPECT_EQ(covered, 1);
  // Now the menu canvas is in front. The first tap never reached the play button, so its count of
  // 1 below comes from this second tap alone.
  TheCanvas().SetSortOrder(2);
  Tap(kPlay);
  EXPECT_EQ(play, 1);
  EXPECT_EQ(covered, 1);
  // Inside one canvas, a later sibling over an earlier one.
  TheCanvas().SetSortOrder(0);
  // Under the menu canvas, cover comes after the play button among the children and so lies in
  // front of it. Its listener stays with it through the move.
  b->SetParent(Find("canvas"), false);
  Tap(kPlay);
  EXPECT_EQ(covered, 2);
  EXPECT_EQ(play, 1);
}

// A clickable that is not a button (a level tile, a sound button).
class Tile : public engine::Component, public engine::PointerClickHandler {
 public:
  int clicks = 0;
  // Reached through the PointerClickHandler interface, with no Button or onClick involved.
  void OnPointerClick() override { ++clicks; }
};

TEST_F(UiTest, PointerClickHandlersGetTheirClicksAndErrorsInThemStayInTheLog) {
  Object* t = eng.CreateObject("tile", Find("canvas"));
  t->AddComponent<engine::RectTransform>()->SetSize({170, 170});
  // The position is an offset from the canvas middle with y down, so the tile is centred at (540,
  // 1360) and the tap below hits its middle.
  t->GetComponent<engine::RectTransform>()->SetPosition({0, 400});
  Tile* tile = t->AddComponent<Tile>();
  Tap({540, 1360});
  EXPECT_EQ(tile->clicks, 1);
  engine::LogCapture log;
  // This listener has to be added before Count() adds its own. Listeners run in the order they
  // were added and the throw ends that click's round, which is why the count stays 0.
  ButtonOf("play")->onClick.Add([] { throw std::runtime_error("boom"); });
  int& play = Count("play");
  Tap(kPlay);
  EXPECT_EQ(play, 0) << "the listener after the failing one is not reached";
  EXPECT_TRUE(log.Contains("click on 'play': boom"));
  // A second tap on another object shows that the exception left the input routing able to deliver
  // clicks.
  Tap({540, 1360});
  EXPECT_EQ(tile->clicks, 2) << "the frame and the routing go on";
}

TEST_F(UiTest, ANonInteractableButtonIsGreyAndRefusesPresses) {
  int& play = Count("play");
  ButtonOf("play")->SetInteractable(false);
  Tap(kPlay);
  // Click() from code is refused in the same way as a press through the input.
  ButtonOf("play")->Click();
  EXPECT_EQ(play, 0);
  EXPECT_TRUE(eng.GetInput().PointerOverUi()) << "it still takes the press from the world";
  // The button's own flag goes back on, so that the group on the canvas is the only thing left to
  // refuse the press.
  ButtonOf("play")->SetInteractable(true);
  Find("canvas")->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
  Tap(kPlay);
  // IsInteractable() takes in the groups above the button as well as its own flag, which is true
  // here.
  EXPECT_FALSE(ButtonOf("play")->IsInteractable());
  EXPECT_EQ(play, 0) << "a group that is not interactable refuses for its buttons";
  engine::DrawList list;
  engine::BuildUiDrawList(list, {1080, 1920});
  // Asserted rather than expected, because the next line reads entry 1. Entry 0 is the bar and
  // entry 1 the play button's face.
  ASSERT_GE(list.ui.size(), 2u);
  const UiDraw& face = list.ui[1];
  EXPECT_EQ(face.kind, UiDraw::Kind::Rect);
  // The face is #40a040, whose red and green differ, so equal channels show that the grey was
  // applied.
  EXPECT_EQ(face.color.r, face.color.g) << "greyed";
  EXPECT_LT(face.color.a, 1);
  Find("canvas")->GetComponent<engine::CanvasGroup>()->SetInteractable(true);
  Tap(kPlay);
  EXPECT_EQ(play, 1);
}

TEST_F(UiTest, APressThatSlidesOffDoesNothingAndOneThatComesBackClicks) {
  int& play = Count("play");
  Button* b = ButtonOf("play");
  Down(kPlay);
  // The press is only queued until a frame runs, so IsPressed() needs this step.
  eng.Step();
  EXPECT_TRUE(b->IsPressed());
  engine::DrawList list;
  engine::BuildUiDrawList(list, {1080, 1920});
  // The window matches the reference size, so the 400 wide button shows the held factor directly:
  // 400 * 0.95 = 380.
  EXPECT_FLOAT_EQ(list.ui[1].w, 400 * 0.95f) << "held: a little smaller";
  EXPECT_FLOAT_EQ(list.ui[1].color.g, 0.8f * 0xa0 / 255.0f) << "and darker";
  Move(kEmpty);
  eng.Step();
  EXPECT_FALSE(b->IsPressed()) << "off the button it looks released";
  Up(kEmpty);
  eng.Step();
  EXPECT_EQ(play, 0);
  // Slides off and comes back before the release.
  Down(kPlay);
  // All four events go into a single frame, which must work through them in order. Leaving the
  // button does not cancel the press for good; what counts is that the release is on the button
  // where the press began.
  Move(kEmpty);
  Move(kPlay);
  Up(kPlay);
  eng.Step();
  EXPECT_EQ(play, 1);
  EXPECT_FALSE(b->IsPressed());
  // A press that starts elsewhere and is released on the button is no click either.
  Down(kEmpty);
  // The step gives the press a frame of its own, so its target is settled as empty space before
  // the release arrives over the button.
  eng.Step();
  Up(kPlay);
  eng.Step();
  EXPECT_EQ(play, 1);
  // A press whose button disappears under it.
  Down(kPlay);
  eng.Step();
  // No step lies between these calls and the check, so switching the object off drops the press at
  // once and switching it on again does not bring it back.
  Find("play")->SetActive(false);
  Find("play")->SetActive(true);
  EXPECT_FALSE(b->IsPressed());
  eng.Step();
  Find("panel")->SetActive(true);
  Up(kPlay);
  eng.Step();
  EXPECT_EQ(play, 1) << "released over the panel now in front";
}

// What the world sees of a press in its update.
struct WorldTaps : engine::Component {
  // One entry for each update in which the pointer went down: true when the UI had taken that
  // press.
  std::vector<bool> overUi;
  void OnUpdate() override {
    const auto& input = engine::Engine::Get().GetInput();
    if (input.PointerWentDown()) overUi.push_back(input.PointerOverUi());
  }
};

TEST_F(UiTest, TheWorldKnowsInItsUpdateWhetherTheUiTookThePress) {
  // Whatever its place among the components, its update runs after the press was routed.
  auto* world = eng.CreateObject("board")->AddComponent<WorldTaps>();
  int& play = Count("play");
  // Stays at -1 if the listener never runs. When it does run, it stores how many presses the world
  // has recorded so far, so 0 means that the click came first.
  int clicksSeenByWorld = -1;
  ButtonOf("play")->onClick.Add(
      [&] { clicksSeenByWorld = static_cast<int>(world->overUi.size()); });
  Tap(kPlay);
  Tap(kEmpty);
  EXPECT_EQ(play, 1);
  EXPECT_EQ(clicksSeenByWorld, 0) << "the click came before the world's update of that frame";
  EXPECT_EQ(world->overUi, (std::vector<bool>{true, false}));
}

// A component with a method to subscribe, so that a listener can also be removed by object and
// method instead of by id.
struct Listener : engine::Component {
  int heard = 0;
  void Hear() { ++heard; }
};

TEST_F(UiTest, ListenersAreAddedAndRemoved) {
  Button* b = ButtonOf("play");
  Listener* l = Find("play")->AddComponent<Listener>();
  int free = 0;
  // Add() for a plain callable returns the id that Remove() needs. The member function form below
  // has no need of one: the same object and method pair identifies it.
  const int id = b->onClick.Add([&] { ++free; });
  b->onClick.Add(l, &Listener::Hear);
  Tap(kPlay);
  EXPECT_EQ(free, 1);
  EXPECT_EQ(l->heard, 1);
  b->onClick.Remove(id);
  b->onClick.Remove(l, &Listener::Hear);
  Tap(kPlay);
  EXPECT_EQ(free, 1);
  EXPECT_EQ(l->heard, 1);
  EXPECT_FALSE(b->onClick.HasSubscribers());
}

TEST_F(UiTest, TheLabelIsTheFirstTextOnOrUnderTheButton) {
  // The label is found on a child here. The checks below cover a deeper descendant, a button with
  // no text, which gives null, and a Text on the button's own object.
  EXPECT_EQ(ButtonOf("play")->Label()->GetText(), "Play");
  EXPECT_EQ(ButtonOf("ok")->Label()->GetText(), "OK") << "two levels down, under a hidden panel";
  EXPECT_EQ(ButtonOf("corner")->Label(), nullptr);
  Find("corner")->AddComponent<engine::Text>()->SetText("Sound");
  EXPECT_EQ(ButtonOf("corner")->Label()->GetText(), "Sound");
}

TEST_F(UiTest, TheDrawListHoldsTheElementsBackToFrontInWindowPixels) {
  Find("panel")->SetActive(true);
  // The group's alpha multiplies into the elements below it as well as the panel's own picture.
  Find("panel")->GetComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  // With a sprite the card is drawn as an Image; the pictures without one come out as plain Rects.
  Find("card")->GetComponent<engine::Image>()->SetSprite(
      std::make_shared<engine::Sprite>("card", Vec2Int{64, 64}));
  Find("okLabel")->GetComponent<engine::Text>()->SetAlignment(UiDraw::Align::End,
                                                              UiDraw::Align::Start);
  engine::DrawList list;
  // Half the reference size, so the positions, sizes and font sizes below are half their reference
  // values.
  engine::BuildUiDrawList(list, {540, 960});
  // The parts of one draw entry that are compared; text is null for entries that are not text.
  struct Want {
    UiDraw::Kind kind;
    float x, y, w, h;
    float alpha;
    const char* text;
  };
  // The veil's own alpha is 153 / 255 = 0.6, which the group halves to 0.3.
  const float veil = 0x99 / 255.0f;
  const Want want[] = {
      {UiDraw::Kind::Rect, 0, 0, 540, 100, 1, nullptr},            // bar
      {UiDraw::Kind::Rect, 170, 430, 200, 100, 1, nullptr},        // play
      {UiDraw::Kind::Text, 170, 430, 200, 100, 1, "Play"},         // its label
      {UiDraw::Kind::Rect, 0, 0, 540, 960, 0.5f * veil, nullptr},  // the veil, half faded
      {UiDraw::Kind::Image, 70, 330, 400, 300, 0.5f, nullptr},     // the card
      {UiDraw::Kind::Text, 300, 545, 150, 65, 0.5f, "OK"},         // the OK label
  };
  // Asserted before the loop, because the loop and the checks after it index list.ui directly. The
  // OK button has no picture either, so only its label appears.
  ASSERT_EQ(list.ui.size(), std::size(want)) << "the corner button has nothing to draw";
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    const UiDraw& d = list.ui[i];
    EXPECT_EQ(d.kind, want[i].kind);
    EXPECT_TRUE(
        Same({d.x, d.y, d.w, d.h, d.rotation}, {want[i].x, want[i].y, want[i].w, want[i].h}));
    EXPECT_NEAR(d.color.a, want[i].alpha, 1e-6);
    if (want[i].text != nullptr) {
      ASSERT_NE(d.text, nullptr);
      EXPECT_EQ(*d.text, want[i].text);
    }
  }
  EXPECT_FLOAT_EQ(list.ui[2].fontSize, 24) << "48 reference pixels at half size";
  EXPECT_TRUE(list.ui[2].bold);
  EXPECT_EQ(list.ui[4].sprite->Name(), "card");
  EXPECT_EQ(list.ui[5].alignX, UiDraw::Align::End);
  EXPECT_EQ(list.ui[5].alignY, UiDraw::Align::Start);

  // Hidden, faded-out and disabled elements are left out; a camera-space canvas without a
  // camera is not drawn.
  Find("panel")->GetComponent<engine::CanvasGroup>()->SetAlpha(0);
  Find("playLabel")->GetComponent<engine::Text>()->SetEnabled(false);
  Find("bar")->SetActive(false);
  // The same list is used again: a build replaces the earlier entries instead of adding to them.
  // The one left is the play button's face.
  engine::BuildUiDrawList(list, {540, 960});
  ASSERT_EQ(list.ui.size(), 1u);
  TheCanvas().SetRenderMode(engine::CanvasRenderMode::Camera);
  engine::BuildUiDrawList(list, {540, 960});
  EXPECT_TRUE(list.ui.empty());
}

TEST_F(UiTest, SceneFieldsWithBadNamesFailNamingThePlace) {
  // The capture has to exist before the loads. They report a bad field by returning false and
  // writing to the log.
  engine::LogCapture log;
  AddScene("bad", R"({"objects": [{"id": "c", "components": [
      {"type": "Canvas", "fields": {"match": "both"}}]}]})");
  EXPECT_FALSE(eng.LoadSceneNow("bad"));
  EXPECT_TRUE(log.Contains("match")) << testing::PrintToString(log.Texts());
  // The message gives the accepted names as well as the one it got, so that a scene's author can
  // correct the field from the log alone.
  EXPECT_TRUE(log.Contains("\"fit\", \"width\", \"height\", got \"both\""));
  AddScene("bad2", R"({"objects": [{"id": "c", "components": [
      {"type": "Text", "fields": {"alignX": "middle"}}]}]})");
  EXPECT_FALSE(eng.LoadSceneNow("bad2"));
  EXPECT_TRUE(log.Contains("alignX")) << testing::PrintToString(log.Texts());
}

}  // namespace

namespace {

using engine::UiQuery;

TEST_F(UiTest, QueriesPressAndClickWhatAPlayerCouldTapAndSayWhyNot) {
  int& play = Count("play");
  int& corner = Count("corner");
  std::string error;
  EXPECT_EQ(UiQuery::FindButtonByLabel("Play"), ButtonOf("play"));
  // PressButton and ClickNamed deliver the click within the call: the counts are read below with
  // no step in between.
  EXPECT_TRUE(UiQuery::PressButton("Play", error)) << error;
  EXPECT_TRUE(UiQuery::ClickNamed("corner", error)) << error;
  EXPECT_EQ(play, 1);
  EXPECT_EQ(corner, 1);
  EXPECT_EQ(UiQuery::ActiveTextStrings(), (std::vector<std::string>{"Play"}));
  SetWindow({540, 960});
  // Unlike the calls above, this one only queues input, so the click arrives with the next step.
  UiQuery::Tap(kPlay);  // through the input, in reference pixels whatever the window
  eng.Step();
  EXPECT_EQ(play, 2);
  // The reference top right corner is the top right of the window, which is (540, 960) in screen
  // points that count up from the bottom.
  EXPECT_EQ(UiQuery::ReferenceToScreen({1080, 0}), (Vec2{540, 960}));

  struct Refusal {
    bool press;  // PressButton, else ClickNamed
    const char* what;
    const char* error;
  };
  // Each row fails for a reason of its own: hidden under the panel, known by name but not active,
  // no such object, and active with nothing to click.
  const Refusal refusals[] = {
      {true, "OK", "no active button labelled 'OK'"},
      {false, "ok", "'ok' is not active on any canvas"},
      {false, "nobody", "no object named 'nobody'"},
      {false, "bar", "'bar' has no button or clickable"},
  };
  for (const Refusal& r : refusals) {
    // Cleared so that a call that leaves the error unset cannot pass on the message of the row
    // before.
    error.clear();
    EXPECT_FALSE(r.press ? UiQuery::PressButton(r.what, error)
                         : UiQuery::ClickNamed(r.what, error));
    EXPECT_EQ(error, r.error);
  }
  Find("panel")->SetActive(true);
  EXPECT_EQ(UiQuery::ActiveTextStrings(), (std::vector<std::string>{"Play", "OK"}));
  EXPECT_FALSE(UiQuery::PressButton("Play", error));
  // Both the veil and the card lie over the play button; the error names the topmost of them.
  EXPECT_EQ(error, "'play' is covered by 'card'");
  EXPECT_TRUE(UiQuery::PressButton("OK", error)) << error;
  ButtonOf("ok")->SetInteractable(false);
  EXPECT_FALSE(UiQuery::PressButton("OK", error));
  EXPECT_EQ(error, "the button labelled 'OK' is not interactable");
  EXPECT_FALSE(UiQuery::ClickNamed("ok", error));
  EXPECT_EQ(error, "'ok' is not interactable");
  // The counts are the same as before the refusals, so a refused call clicks nothing.
  EXPECT_EQ(play, 2);
  EXPECT_EQ(corner, 1);
}

}  // namespace
