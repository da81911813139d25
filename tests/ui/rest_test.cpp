#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/audio/Zorvan_AudioManager.h"
#include "platform/world/audio.h"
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

// The last ten seconds of play ("00:10" to "00:01", the level failing as "00:00" comes) show
// in the warning colour and tick once each, in the frames the countdown wakes for, and the
// time-out sounds once; with sound off the colour still warns and nothing sounds. More time
// turns the digits white again at once, and its last ten seconds tick again; so does a restart.
TEST_F(CountdownAtRestTest, TheLastTenSecondsWarnAndTickAndTheTimeOutSounds) {
  testsupport::FakeAds& ads = AddAds();
  for (const bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    Zorvan_AudioManager::IsSoundEnable(sound);
    OpenGame(GameMode::Easy, CatalogueLevel(GameMode::Easy, 1));
    engine::Audio().ClearPlayed();
    auto* timer = eng.FindObjectOfType<TimeManager>();
    engine::Object* failed = Find("LevelFailPanel");
    const engine::Text* digits = Find("TimerText")->GetComponent<engine::Text>();
    const engine::Color white{};
    auto runDown = [&](int& ticksAtWakes) {
      int frames = 0;
      while (!failed->ActiveSelf() && frames < 5000) {
        const double due = eng.SecondsUntilDue();
        eng.SetFixedDeltaTime(due > 0 ? static_cast<float>(due) : 1.0f / 60);
        const size_t before = engine::Audio().CountPlayed("tick");
        eng.Step();
        ++frames;
        if (due > 0) ticksAtWakes += static_cast<int>(engine::Audio().CountPlayed("tick") - before);
        const std::string shown = TextOf("TimerText");
        const bool last = shown.substr(0, 2) == "00" && std::stoi(shown.substr(3)) <= 10;
        ASSERT_EQ(timer->Warning(), last) << shown;
        if (last) {
          ASSERT_NE(digits->GetColor(), white) << shown;
        } else {
          ASSERT_EQ(digits->GetColor(), white) << shown;
        }
      }
      ASSERT_TRUE(failed->ActiveSelf());
    };
    int ticksAtWakes = 0;
    runDown(ticksAtWakes);
    EXPECT_EQ(engine::Audio().CountPlayed("tick"), sound ? 10u : 0u);
    EXPECT_EQ(ticksAtWakes, sound ? 10 : 0) << "each tick came in a frame the countdown woke for";
    EXPECT_EQ(engine::Audio().CountPlayed("time_up"), sound ? 1u : 0u);
    eng.Step(120);
    EXPECT_EQ(engine::Audio().CountPlayed("time_up"), sound ? 1u : 0u) << "once";
    if (!sound) {
      eng.SetFixedDeltaTime(1.0f / 60);
      ASSERT_TRUE(Press("Restart"));  // the card's own
      eng.Step();
      const auto* again = Find("TimerText")->GetComponent<engine::Text>();
      EXPECT_EQ(TextOf("TimerText"), "00:34");
      EXPECT_EQ(again->GetColor(), white) << "a restart starts white";
      EXPECT_FALSE(eng.FindObjectOfType<TimeManager>()->Warning());
      continue;
    }

    ads.rewardedReady = true;
    ASSERT_TRUE(Press("+15 s"));
    ads.EarnReward();
    EXPECT_FALSE(timer->Warning());
    EXPECT_EQ(digits->GetColor(), white) << "white again as soon as the time is added";
    eng.Step();
    EXPECT_EQ(TextOf("TimerText"), "00:14");
    EXPECT_EQ(digits->GetColor(), white);
    ticksAtWakes = 0;
    runDown(ticksAtWakes);
    EXPECT_EQ(engine::Audio().CountPlayed("tick"), 20u) << "the added time's last ten ticked too";
    EXPECT_EQ(ticksAtWakes, 10);
    EXPECT_EQ(engine::Audio().CountPlayed("time_up"), 2u);
  }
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
