#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/world/draw_list.h"
#include "support/engine_fixture.h"

namespace {

using engine::Routine;
using testsupport::EngineTest;

constexpr double kNever = std::numeric_limits<double>::infinity();

struct Host : engine::Component {};

using RestTest = EngineTest;

// After a frame the engine knows when the next one is due.
TEST_F(RestTest, TheNextFrameIsDueWhenTheFirstThingWaitingForItIs) {
  struct Case {
    const char* name;
    std::function<void(engine::Engine&, Host&)> arrange;
    double due;  // seconds after the frame
  };
  const std::vector<Case> cases = {
      {"nothing", [](engine::Engine&, Host&) {}, kNever},
      {"a timed call in 2 s", [](engine::Engine&, Host& h) { h.Invoke("later", 2, [] {}); }, 2},
      {"a routine waiting 1.5 s",
       [](engine::Engine&, Host& h) {
         h.StartRoutine([]() -> Routine { co_await engine::WaitSeconds(1.5f); }());
       },
       1.5},
      {"a routine waiting for the next frame",
       [](engine::Engine&, Host& h) {
         h.StartRoutine([]() -> Routine { co_await engine::NextFrame(); }());
       },
       0},
      {"a routine waiting for the end of a frame",
       [](engine::Engine&, Host& h) {
         h.StartRoutine([]() -> Routine { co_await engine::EndOfFrame(); }());
       },
       0},
      {"posted work", [](engine::Engine& e, Host&) { e.Post([] {}); }, 0},
      {"a wake at 3 s and one at 0.5 s",
       [](engine::Engine& e, Host&) {
         e.WakeAt(e.Time() + 3);
         e.WakeAt(e.Time() + 0.5);
       },
       0.5},
      {"a wake and a sooner timed call",
       [](engine::Engine& e, Host& h) {
         e.WakeAt(e.Time() + 3);
         h.Invoke("soon", 0.25f, [] {});
       },
       0.25},
      {"kept awake", [](engine::Engine& e, Host&) { e.KeepAwake(); }, 0},
      {"a scene change pending", [](engine::Engine& e, Host&) { e.LoadScene("elsewhere"); }, 0},
      {"a component not started yet",
       [](engine::Engine& e, Host&) { e.CreateObject("new")->AddComponent<Host>(); }, 0},
      {"held behind a full-screen ad", [](engine::Engine& e, Host&) { e.SetPaused(true); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host* host = eng.CreateObject(c.name)->AddComponent<Host>();
    eng.Step();
    c.arrange(eng, *host);
    if (c.due == kNever) {
      EXPECT_EQ(eng.SecondsUntilDue(), kNever);
    } else {
      EXPECT_NEAR(eng.SecondsUntilDue(), c.due, 1e-6);
    }
    // Cleared for the next case: what was due is done or dropped with its owner.
    eng.DestroyNow(host->GetObject());
    eng.SetPaused(false);
    eng.LoadScene("");
    eng.Step(2);
    ASSERT_EQ(eng.SecondsUntilDue(), kNever) << "left over";
  }
}

// Wakes asked in a frame hold for the frames after it until one has run; a timed call's due time
// counts down with game time.
TEST_F(RestTest, WakesLastUntilAFrameHasRunAndDueTimesCountDown) {
  Host* host = eng.CreateObject("host")->AddComponent<Host>();
  eng.Step();
  eng.KeepAwake();
  EXPECT_EQ(eng.SecondsUntilDue(), 0) << "asked between frames: for the next one";
  eng.Step();
  EXPECT_EQ(eng.SecondsUntilDue(), kNever) << "that frame has run";
  host->Invoke("later", 1, [] {});
  eng.SetFixedDeltaTime(0.25f);
  eng.Step();
  EXPECT_NEAR(eng.SecondsUntilDue(), 0.75, 1e-6);
}

// The frame delta after a rest: the frame's own work is capped as a hitch, the rest counts in
// full.
TEST(FrameDeltaAfterRestTest, AHitchIsCappedAndARestCountsInFull) {
  struct Case {
    double busy, rested, delta;
  };
  for (const Case& c : {Case{0.016, 0, 0.016}, Case{0.5, 0, 0.1}, Case{0.004, 0.996, 1.0},
                        Case{0.3, 2.0, 2.1}, Case{-0.001, 0.5, 0.5}}) {
    SCOPED_TRACE(std::to_string(c.busy) + " busy, " + std::to_string(c.rested) + " rested");
    EXPECT_NEAR(engine::FrameDeltaAfterRest(c.busy, c.rested), c.delta, 1e-12);
  }
}

// Two lists draw the same picture only when every item is the same, texts by their content;
// the kept picture owns its texts, so a text changed in place still counts as a change.
TEST(ShownPictureTest, OnlyTheSamePictureAtTheSameSizeIsTheSame) {
  const engine::Sprite ball("ball", {64, 64});
  const engine::Sprite tube("tube", {64, 256});
  std::string label = "00:34";
  engine::DrawList base;
  base.viewSize = {10, 20};
  base.items.push_back({&ball, engine::Mat4::TRS({1, 2, 0}, {}, {1, 1, 1}), {1, 1, 1, 1}});
  base.items.push_back({&tube, engine::Mat4{}, {1, 1, 1, 1}});
  engine::UiDraw text;
  text.kind = engine::UiDraw::Kind::Text;
  text.text = &label;
  base.ui.push_back(text);
  const engine::Vec2Int size{540, 960};

  engine::ShownPicture shown;
  EXPECT_FALSE(shown.Same(base, size)) << "nothing kept yet";
  shown.Keep(base, size);
  std::string copy = label;
  engine::DrawList same = base;
  same.ui[0].text = &copy;
  EXPECT_TRUE(shown.Same(same, size)) << "an equal list with its own texts";

  struct Case {
    const char* name;
    std::function<void(engine::DrawList&, engine::Vec2Int&, std::string&)> change;
  };
  const std::vector<Case> cases = {
      {"an item moved", [](auto& l, auto&, auto&) { l.items[0].world.m[12] += 0.01f; }},
      {"a colour", [](auto& l, auto&, auto&) { l.items[1].color.a = 0.5f; }},
      {"another picture", [&](auto& l, auto&, auto&) { l.items[1].sprite = &ball; }},
      {"the order", [](auto& l, auto&, auto&) { std::swap(l.items[0], l.items[1]); }},
      {"an item more", [](auto& l, auto&, auto&) { l.items.push_back(l.items[0]); }},
      {"another text", [](auto&, auto&, std::string& t) { t = "00:33"; }},
      {"a text's size", [](auto& l, auto&, auto&) { l.ui[0].fontSize = 41; }},
      {"the view", [](auto& l, auto&, auto&) { l.viewCenter.x = 1; }},
      {"the window resized", [](auto&, engine::Vec2Int& s, auto&) { s.x = 720; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::DrawList list = base;
    engine::Vec2Int at = size;
    std::string text = label;
    list.ui[0].text = &text;
    c.change(list, at, text);
    EXPECT_FALSE(shown.Same(list, at));
  }
  label = "00:33";  // the widget's own text, changed in place
  EXPECT_FALSE(shown.Same(base, size)) << "a text changed in place";
  label = "00:34";
  ASSERT_TRUE(shown.Same(base, size));
  shown.Forget();
  EXPECT_FALSE(shown.Same(base, size)) << "the screen lost its contents";
}

}  // namespace
