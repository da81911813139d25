/*
 * Pins down how panels show and hide, and how the shared pop-up builds on that. A panel moves
 * between hidden and shown either within the call or through an animated state that ends with its
 * clip, and a call that does not fit the object's active flag throws. The panel tests write the
 * change event and the callbacks into one trace, so their order can be compared. The pop-up tests
 * go through the booted screens and press real buttons.
 */
#include <gtest/gtest.h>

#include "support/screens_fixture.h"
#include "tasks/InvalidOperation.h"

namespace {

using testsupport::ScreensTest;

// A panel with a show and a hide clip and two dependents, plus one plain panel without a player.
class PanelTest : public ScreensTest {
 protected:
  PanelTest() {
    // Everything starts inactive, so the panel begins hidden. The null between the two dependents
    // is deliberate: it must be passed over without stopping "b" from following the panel.
    AddScene("panels", R"({"objects": [
      {"id": "panel", "active": false, "components": [
        {"type": "Animator", "fields": {"states": [{"name": "Show", "clip": "anim/PanelShow.json"},
                                                   {"name": "Hide", "clip": "anim/PanelHide.json"}]}},
        {"type": "Zorvan_ShowHidable", "fields": {"anim": {"ref": "panel"},
          "dependObjects": [{"ref": "a"}, null, {"ref": "b"}]}}]},
      {"id": "plain", "active": false, "components": [{"type": "Zorvan_ShowHidable"}]},
      {"id": "a", "active": false}, {"id": "b", "active": false}]})");
    // An EXPECT, because the fatal ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(eng.LoadSceneNow("panels"));
    panel = eng.FindObject("panel")->GetComponent<Zorvan_ShowHidable>();
    plain = eng.FindObject("plain")->GetComponent<Zorvan_ShowHidable>();
    panel->ShowStateChanged.Add([this](Zorvan_ShowHidable*, bool on) {
      trace.push_back(on ? "changed(true)" : "changed(false)");
    });
  }
  // Gives "ab" with both dependents on and "--" with both off; a half-done switch would show as
  // "a-" or "-b".
  std::string Dependents() const {
    return std::string(eng.FindObject("a")->ActiveSelf() ? "a" : "-") +
           (eng.FindObject("b")->ActiveSelf() ? "b" : "-");
  }
  Zorvan_ShowHidable* panel = nullptr;
  Zorvan_ShowHidable* plain = nullptr;
  std::vector<std::string> trace;
};

// No frame is stepped, so all of it happens inside the call. The callback records the dependents
// as it finds them: "cb(ab)" means they were on before it ran, and "cb(--)" that they were already
// off at the hide.
TEST_F(PanelTest, ImmediateShowAndHideRunTheirStepsInOrderBeforeReturning) {
  panel->Show(false, [&] { trace.push_back("cb(" + Dependents() + ")"); });
  EXPECT_EQ(trace, (std::vector<std::string>{"changed(true)", "cb(ab)"}));
  EXPECT_EQ(panel->CurrentShowState(), Zorvan_ShowState::Show);
  trace.clear();
  panel->Hide(false, [&] { trace.push_back("cb(" + Dependents() + ")"); });
  EXPECT_EQ(trace, (std::vector<std::string>{"changed(false)", "cb(--)"}));
  EXPECT_EQ(panel->CurrentShowState(), Zorvan_ShowState::Hide);
  EXPECT_FALSE(panel->Showing());
}

TEST_F(PanelTest, AnimatedShowCompletesWhenTheClipReachesItsEndAndAHideCutsItShort) {
  int shown = 0, hidden = 0;
  panel->Show(true, [&] { ++shown; });
  EXPECT_EQ(panel->CurrentShowState(), Zorvan_ShowState::ShowAnimation);
  EXPECT_TRUE(panel->Showing());
  const double from = eng.Time();
  ASSERT_TRUE(eng.StepUntil([&] { return shown == 1; }, 120));
  // 99 % of 0.25 s is 0.2475 s, which at 60 frames a second falls between frame 14 and frame 15.
  // The end is noticed only on a frame, so the margin is one and a half frames, 0.025 s.
  EXPECT_NEAR(eng.Time() - from, 0.25 * 0.99, 1.5 / 60) << "the 0.25 s clip at 99 %";
  EXPECT_EQ(panel->CurrentShowState(), Zorvan_ShowState::Show);
  EXPECT_EQ(trace, std::vector<std::string>{"changed(true)"}) << "no event for the animation's end";

  panel->Hide(true, [&] { ++hidden; });
  // The object stays active until the hide has ended, so a show is refused until then. The refusal
  // must not disturb the running hide, whose callback still arrives below.
  EXPECT_THROW(panel->Show(true, nullptr), InvalidOperationError);
  EXPECT_EQ(panel->CurrentShowState(), Zorvan_ShowState::HideAnimation);
  ASSERT_TRUE(eng.StepUntil([&] { return hidden == 1; }, 120));
  EXPECT_FALSE(panel->Showing());

  // A hide early in a show: the hide's callback comes, the show's never does.
  shown = hidden = 0;
  panel->Show(true, [&] { ++shown; });
  eng.Step(2);
  panel->Hide(true, [&] { ++hidden; });
  // Sixty frames are a full second, far more than the 0.25 s show clip needed, so a show callback
  // that had merely been delayed would have come by now.
  eng.Step(60);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(panel->CurrentShowState(), Zorvan_ShowState::Hide);
}

// Showing a shown panel or hiding a hidden one is refused and changes nothing; the guards read
// the active flag, so a panel switched on by other means can be hidden but not shown.
TEST_F(PanelTest, MisuseIsRefusedWithAnInvalidOperationAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(Zorvan_ShowHidable&)> setUp;
    bool show;  // the refused call: Show, else Hide
    Zorvan_ShowState stateAfter;
  };
  // Each setup starts from a hidden panel and brings it to the state in which the call must fail.
  // In the last row only the object is switched on: the state still says Hide, yet the show is
  // refused.
  const Case cases[] = {
      {"hide a hidden panel", [](Zorvan_ShowHidable&) {}, false, Zorvan_ShowState::Hide},
      {"show a shown panel", [](Zorvan_ShowHidable& p) { p.Show(false, nullptr); }, true,
       Zorvan_ShowState::Show},
      {"show while showing", [](Zorvan_ShowHidable& p) { p.Show(true, nullptr); }, true,
       Zorvan_ShowState::ShowAnimation},
      {"show while hiding",
       [](Zorvan_ShowHidable& p) {
         // Shown at once first, because a hide needs an active panel; the animated hide then stays
         // unfinished, as no frame is stepped.
         p.Show(false, nullptr);
         p.Hide(true, nullptr);
       },
       true, Zorvan_ShowState::HideAnimation},
      {"show one switched on directly",
       [](Zorvan_ShowHidable& p) { p.GetObject()->SetActive(true); }, true, Zorvan_ShowState::Hide},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp(*panel);
    const std::string deps = Dependents();
    try {
      c.show ? panel->Show(false, nullptr) : panel->Hide(false, nullptr);
      // Reached only when the call returns normally. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << "not refused";
    } catch (const InvalidOperationError& e) {
      // The refusal says what was refused, and of which panel.
      const std::string refused = (c.show ? "cannot show " : "cannot hide ") +
                                  panel->GetObject()->Name() +
                                  (c.show ? ": it is still active" : ": it is not active");
      EXPECT_EQ(e.what(), refused);
    }
    EXPECT_EQ(panel->CurrentShowState(), c.stateAfter);
    EXPECT_EQ(Dependents(), deps);
    // Brings the panel back to hidden for the next row. An immediate hide is accepted in the
    // middle of either animation, so no frames need to pass.
    if (panel->Showing()) panel->Hide(false, nullptr);
    EXPECT_EQ(panel->CurrentShowState(), Zorvan_ShowState::Hide);
  }
  // Without an animation player the animated path is the immediate one.
  plain->Show(true, nullptr);
  EXPECT_EQ(plain->CurrentShowState(), Zorvan_ShowState::Show);
}

// The pop-up binds its pool in order; too many buttons is refused with nothing changed.
TEST_F(ScreensTest, PopUpBindsItsButtonPoolAndRefusesTooManyButtons) {
  Boot();
  Zorvan_PopUpPanel& p = PopUp();
  std::vector<std::string> heard;
  // Notes the pop-up's state at the moment of the answer: the hide has already begun when the
  // callback runs, so a callback cannot count on the pop-up being fully up.
  p.ShowAsConfirmation("T", "M", [&](bool yes) {
    heard.push_back(
        std::string(yes ? "yes" : "no") + " while " +
        (PopUp().CurrentShowState() == Zorvan_ShowState::HideAnimation ? "hiding" : "?"));
  });
  ASSERT_TRUE(Settle(&p, Zorvan_ShowState::Show));
  EXPECT_TRUE(TimeManager::Timeover);
  EXPECT_EQ(TextOf("PopUpButton0 Label"), "No");
  EXPECT_EQ(TextOf("PopUpButton1 Label"), "Yes");
  EXPECT_FALSE(Find("PopUpButton2")->ActiveSelf());
  ASSERT_TRUE(Press("Yes"));
  // The buttons stay live during the hide animation and the callback runs for each press, so an
  // answer's handler has to stand being called twice.
  ASSERT_TRUE(Press("Yes")) << "a second press while hiding is taken too";
  EXPECT_EQ(heard, (std::vector<std::string>{"yes while hiding", "yes while hiding"}));
  ASSERT_TRUE(Settle(&p, Zorvan_ShowState::Hide));
  EXPECT_FALSE(TimeManager::Timeover);

  // One button more than the pool holds. The title and view model are still "T" afterwards, which
  // shows that the count is checked before anything is written.
  Zorvan_PopUpPanel::ViewModel four{
      "Four", "buttons", {{"1", {}}, {"2", {}}, {"3", {}}, {"4", {}}}};
  try {
    p.MViewModel(four);
    ADD_FAILURE() << "bound four buttons to a pool of three";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Too Many Buttons");
  }
  EXPECT_EQ(p.MViewModel().Title, "T");
  EXPECT_EQ(TextOf("popUpTitle"), "T");

  // The pool is bound again with a single button: the slot that was "Yes" must be switched off,
  // and the null callback must not keep "Ok" from closing the pop-up.
  p.ShowAsInfo("Info", "one", nullptr);
  ASSERT_TRUE(Settle(&p, Zorvan_ShowState::Show));
  EXPECT_EQ(TextOf("PopUpButton0 Label"), "Ok");
  EXPECT_FALSE(Find("PopUpButton1")->ActiveSelf());
  // A second form while the first is up: texts change, the show is refused.
  EXPECT_THROW(p.ShowAsInfo("Again", "two", nullptr), InvalidOperationError);
  // The texts are bound before the show is tried, so they stay changed although the call threw.
  // The form itself is still up, and its "Ok" closes it as usual.
  EXPECT_EQ(TextOf("popUpTitle"), "Again");
  ASSERT_TRUE(Press("Ok"));
  ASSERT_TRUE(Settle(&p, Zorvan_ShowState::Hide));
}

}  // namespace
