/*
 * Plays the board editor through taps and keys and checks the composition, the verdict and notice
 * lines, and which buttons can be pressed. Each test opens the panel from the menu and then acts
 * on objects by name or buttons by label, reading the result back from the panel. The chosen tool
 * carries over from tap to tap, so the order of taps decides what each tube tap does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/base/announcer.h"
#include "platform/ui/focus.h"
#include "support/screens_fixture.h"
#include "ui/editor/Zorvan_EditorPanel.h"

namespace {

using testsupport::ScreensTest;
using zorvan::solver::Verdict;

class EditorTest : public ScreensTest {
 protected:
  // Uses EXPECT because the fatal ASSERT macros need a function returning void. The panel belongs
  // to the loaded menu scene, so take a new reference after loading a scene.
  Zorvan_EditorPanel& OpenEditor() {
    Open("Zorvan_MainMenu");
    EXPECT_TRUE(Press("Your board"));
    auto* panel = eng.FindObjectOfType<Zorvan_EditorPanel>();
    EXPECT_NE(panel, nullptr);
    EXPECT_TRUE(Settle(panel, Zorvan_ShowState::Show));
    return *panel;
  }
  bool Tap(const std::string& name) {
    engine::Object* o = Find(name);
    return o != nullptr && TapObject(*o);
  }
  // Down and up are queued before a single step, so one frame sees the whole key press.
  void Key(const char* key) {
    eng.GetInput().QueueKeyDown(key);
    eng.GetInput().QueueKeyUp(key);
    eng.Step();
  }
  // False both when no button has the label and when the button is there but cannot be pressed.
  bool Interactable(const std::string& label) const { return !Buttons(label).empty(); }
};

// Taps build the board: the verdict line says at once what is wrong, then what the solver
// proved; Play and Share wait for a board that can be won, and a refused tap says why.
TEST_F(EditorTest, TapsComposeABoardAndTheVerdictFollowsEachTap) {
  Zorvan_EditorPanel& editor = OpenEditor();
  EXPECT_EQ(editor.Editor().HolderCount(), 4);
  EXPECT_EQ(editor.VerdictText(),
            "Choose a colour, then tap a tube to place a ball. Each colour needs 4 balls.");
  EXPECT_FALSE(Interactable("Share"));

  ASSERT_TRUE(Tap("Colour 5"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap("Tube 1"));
  EXPECT_EQ(editor.VerdictText(), "Vermilion needs 1 more: each colour has exactly 4 balls.");
  ASSERT_TRUE(Tap("Colour 2"));
  ASSERT_TRUE(Tap("Tube 1"));
  // The fourth ball filled the tube, so this fifth tap is refused and adds nothing. Colour 2 still
  // counts one ball, and the three taps on Tube 2 bring it to exactly four.
  ASSERT_TRUE(Tap("Tube 1"));
  EXPECT_EQ(editor.NoticeText(), "Tube 1 is full: it holds 4 balls.");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap("Tube 2"));
  ASSERT_TRUE(Tap("Colour 5"));
  ASSERT_TRUE(Tap("Tube 2"));
  EXPECT_EQ(editor.NoticeText(), "") << "a tap that worked clears the notice";
  EXPECT_EQ(editor.Editor().Composition().holders,
            (std::vector<std::vector<int>>{{5, 5, 5, 2}, {2, 2, 2, 5}, {}, {}}));
  EXPECT_TRUE(editor.Decided()) << "a small board is proved in the tap's own frame";
  // Balls are listed from the bottom up. The three moves are the 2 from Tube 1 to Tube 3, the 5
  // from Tube 2 onto Tube 1, and the 2 from Tube 3 onto Tube 2.
  EXPECT_EQ(editor.VerdictText(), "Can be won. Par: 3 moves, proved shortest.");
  EXPECT_TRUE(Interactable("Play"));
  EXPECT_TRUE(Interactable("Share"));

  ASSERT_TRUE(Tap("Take off"));
  ASSERT_TRUE(Tap("Tube 2"));
  EXPECT_EQ(editor.VerdictText(), "Vermilion needs 1 more: each colour has exactly 4 balls.");
  EXPECT_FALSE(Interactable("Share"));
  // Take off is still the tool in hand, so a tap on an empty tube is refused instead of placing a
  // ball.
  ASSERT_TRUE(Tap("Tube 3"));
  EXPECT_EQ(editor.NoticeText(), "Tube 3 is empty.");
}

// Tubes come and go within the game's limits: the last empty one goes, the last tube stays.
TEST_F(EditorTest, TubesAreAddedAndRemovedWithinTheLimits) {
  Zorvan_EditorPanel& editor = OpenEditor();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Press("Add tube")) << i;
  EXPECT_EQ(editor.Editor().HolderCount(), 14);
  EXPECT_FALSE(Interactable("Add tube")) << "14 tubes at most";
  EXPECT_NE(Find("Tube 14"), nullptr);
  // Tapped before any colour is picked: the ball left at the end is a 0, so the editor starts with
  // colour 0 chosen. Picking it afterwards places nothing.
  ASSERT_TRUE(Tap("Tube 14"));
  ASSERT_TRUE(Tap("Colour 0"));
  // 14 tubes less 13 leaves one. The ball sits in the last tube, so each removal has to pass over
  // it and take an empty one.
  for (int i = 0; i < 13; ++i) ASSERT_TRUE(Press("Remove tube"));
  EXPECT_EQ(editor.Editor().HolderCount(), 1);
  EXPECT_EQ(editor.Editor().Composition().holders, (std::vector<std::vector<int>>{{0}}))
      << "the tube with a ball stays";
  EXPECT_FALSE(Interactable("Remove tube"));
  // A removed tube's object is switched off but can still be found by name.
  EXPECT_FALSE(Find("Tube 2")->ActiveSelf());
  // Clear takes the balls off and keeps the tube count, so one empty tube is left, not the four of
  // a new board.
  ASSERT_TRUE(Press("Clear"));
  EXPECT_EQ(editor.Editor().Composition().holders, (std::vector<std::vector<int>>{{}}));
}

// The keyboard reaches the palette and the tubes with Tab; Enter taps what has the focus, and
// the settled verdict is said.
TEST_F(EditorTest, TheKeyboardComposesToo) {
  Zorvan_EditorPanel& editor = OpenEditor();
  // Drops what was said while the panel opened, so the check below sees only what composing said.
  engine::Announcer().TakeSaid();
  auto focusOn = [&](const std::string& name) {
    // The limit of 40 presses makes a name that Tab does not reach fail the test instead of
    // looping forever.
    for (int i = 0; i < 40; ++i) {
      Key("tab");
      if (engine::FocusedObject() != nullptr && engine::FocusedObject()->Name() == name) {
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(focusOn("Colour 3"));
  Key("return");
  EXPECT_EQ(editor.Editor().Chosen(), 3);
  ASSERT_TRUE(focusOn("Tube 1"));
  for (int i = 0; i < 4; ++i) Key("return");
  EXPECT_EQ(editor.Editor().Composition().holders[0], (std::vector<int>{3, 3, 3, 3}));
  EXPECT_EQ(editor.VerdictText(), "Already sorted: mix the colours to make a puzzle.");
  const auto said = engine::Announcer().TakeSaid();
  EXPECT_NE(std::find(said.begin(), said.end(), editor.VerdictText()), said.end());
  Key("escape");
  EXPECT_TRUE(Settle(&editor, Zorvan_ShowState::Hide)) << "Escape is the Back button";
}

// The composition outlives the menu scene: a player who leaves and comes back finds it.
TEST_F(EditorTest, TheBoardIsKeptAcrossVisitsOfTheMenu) {
  OpenEditor();
  ASSERT_TRUE(Tap("Colour 7"));
  ASSERT_TRUE(Tap("Tube 3"));
  // Loading the menu again replaces the scene, so the panel is looked up afresh below.
  ASSERT_TRUE(eng.LoadSceneNow("Zorvan_MainMenu"));
  eng.Step();
  Zorvan_EditorPanel& again = OpenEditor();
  // The ball is still in the third tube, so the empty tubes before it are kept as well.
  EXPECT_EQ(again.Editor().Composition().holders, (std::vector<std::vector<int>>{{}, {}, {7}, {}}));
  EXPECT_EQ(again.VerdictText(), "Grey needs 3 more: each colour has exactly 4 balls.");
}

}  // namespace
