#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "support/screens_fixture.h"

namespace {

using testsupport::ScreensTest;

class CountdownAtRestTest : public ScreensTest {};

// Frames come only when the engine says the next is due, as in a window at rest: the countdown
// asks for one at each shown second, so its text still counts every second and the level fails
// within a frame of the time it fails at 60 frames a second; in between nothing is due.
TEST_F(CountdownAtRestTest, TheCountdownWakesAtEachShownSecondAndEndsOnTime) {
  AddAds();
  OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 1));
  auto* timer = eng.FindObjectOfType<TimeManager>();
  engine::Object* failed = Find("LevelFailPanel");
  const double start = eng.Time();
  const double failsAt = start + (timer->CurrentTime() - 1);  // less than a second left
  std::set<std::string> shown{TextOf("TimerText")};
  int frames = 0;
  int restingFrames = 0;
  while (!failed->ActiveSelf() && frames < 5000) {
    const double due = eng.SecondsUntilDue();
    ASSERT_LT(due, 1.01) << "a running countdown wakes at least once a second";
    restingFrames += due > 0 ? 1 : 0;
    eng.SetFixedDeltaTime(due > 0 ? static_cast<float>(due) : 1.0f / 60);
    eng.Step();
    ++frames;
    shown.insert(TextOf("TimerText"));
  }
  ASSERT_TRUE(failed->ActiveSelf());
  EXPECT_GE(eng.Time(), failsAt);
  EXPECT_LE(eng.Time(), failsAt + 1.0 / 60) << "within a frame of the time at 60 frames a second";
  EXPECT_EQ(shown.size(), 35u) << "every second from 00:34 to 00:00 was shown";
  EXPECT_GE(restingFrames, 33) << "the seconds came at wakes";
  EXPECT_LT(frames, 600) << "nothing else kept the level awake";
}

// The menu and a level with the timer off settle and then need no frame until input.
TEST_F(CountdownAtRestTest, TheMenuAndALevelWithTheTimerOffSleepUntilInput) {
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  const std::vector<Case> cases = {
      {"the menu", [this] { Open(MyGame::MENU_SCENE); }},
      {"a level with the timer off",
       [this] {
         TimeManager::IsTimerEnabled(false);
         OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 1));
       }},
  };
  AddAds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    // Curtains, panels and the board's analysis come to their end.
    ASSERT_TRUE(eng.StepUntil([&] { return eng.SecondsUntilDue() > 0; }, 1200));
    EXPECT_EQ(eng.SecondsUntilDue(), std::numeric_limits<double>::infinity());
  }
}

}  // namespace
