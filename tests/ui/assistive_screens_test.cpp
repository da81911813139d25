// The screens for a player who does not watch them move: each panel says its title and message
// as it opens, and with less motion asked for a panel is there in its first frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/announcer.h"
#include "platform/base/reduce_motion.h"
#include "platform/ui/canvas.h"
#include "support/screens_fixture.h"

namespace {

using testsupport::ScreensTest;

class AssistiveScreensTest : public ScreensTest {
 protected:
  // Whether `text` was said since the last call (all that was said is kept in `heard`).
  bool Said(const std::string& text) {
    heard.clear();
    bool found = false;
    for (const auto& s : engine::Announcer().TakeSaid()) {
      heard += "[" + s + "]";
      found = found || s == text;
    }
    return found;
  }
  std::string heard;
};

TEST_F(AssistiveScreensTest, EachPanelSaysItsTitleAndMessageAsItOpensButNoButtonLabel) {
  PrefKeys::WriteFlag(PrefKeys::IS_FIRST_TIME, true);
  OpenGame(GameMode::Easy, MakeLevel({{0, 0, 0}, {0}}, 3));
  EXPECT_TRUE(Said("Level 3.")) << heard;
  auto* tutorial = Find("tutorialPanel")->GetComponent<Zorvan_ShowHidable>();
  ASSERT_TRUE(Settle(tutorial, Zorvan_ShowState::Show));
  EXPECT_TRUE(Said(TextOf("tutorialTitle") + ". " + TextOf("tutorialMessage"))) << heard;
  EXPECT_EQ(heard.find("Got it"), std::string::npos) << heard;
  eng.Step(5);
  EXPECT_TRUE(engine::Announcer().Said().empty()) << "each said once, as it opened";
  ASSERT_TRUE(Press("Got it"));
  ASSERT_TRUE(Settle(tutorial, Zorvan_ShowState::Hide));

  ASSERT_TRUE(Press("Menu"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Show));
  EXPECT_TRUE(Said("Exit? Are you sure want to exit the game?")) << heard;
  ASSERT_TRUE(Press("No"));
  ASSERT_TRUE(Settle(&PopUp(), Zorvan_ShowState::Hide));

  engine::Object* failed = Find("LevelFailPanel");
  failed->SetActive(true);  // as the timer switches it on
  eng.Step();
  EXPECT_TRUE(Said("Time is up. Watch a video for 15 more seconds, or start the level again."))
      << heard;
  failed->SetActive(false);

  autoplay::TapHolder(*Zorvan_LevelManager::Instance(), 1);
  autoplay::TapHolder(*Zorvan_LevelManager::Instance(), 0);
  EXPECT_TRUE(Said("Level 3 solved.")) << heard;
  auto* complete = Find("levelCompletePanel")->GetComponent<Zorvan_ShowHidable>();
  ASSERT_TRUE(Settle(complete, Zorvan_ShowState::Show));
  EXPECT_TRUE(Said(engine::JoinSentences(
      {TextOf("levelCompleteTitle"), TextOf("ToastText"), TextOf("levelCompleteMoves"),
       TextOf("levelCompleteCoins"), TextOf("levelCompleteMessage")})))
      << heard;
}

// With less motion asked for, the pop-up is fully there in the frame of the press and gone in
// the frame of the answer, as often as it is asked for.
TEST_F(AssistiveScreensTest, WithLessMotionAPanelIsShownAndHiddenInItsFirstFrame) {
  OpenGame(GameMode::Easy, MakeLevel({{0, 0, 0}, {0}}, 1));
  engine::SetReduceMotion(true);
  auto* group = PopUp().GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(Press("Menu"));
    EXPECT_EQ(PopUp().CurrentShowState(), Zorvan_ShowState::Show);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_FLOAT_EQ(PopUp().GetObject()->LocalScale().x, 1);
    ASSERT_TRUE(Press("No"));
    EXPECT_EQ(PopUp().CurrentShowState(), Zorvan_ShowState::Hide);
    EXPECT_FALSE(PopUp().Showing());
  }
}

}  // namespace
