// The board for a player who does not watch it move: what it says for a screen reader, and
// less motion when the system asks for it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/announcer.h"
#include "platform/base/log.h"
#include "platform/base/reduce_motion.h"
#include "support/board_fixture.h"

namespace {

using engine::Vec2;
using testsupport::BoardTest;

using Said = std::vector<std::string>;

TEST_F(BoardTest, TheBoardSaysEachMoveRefusalUndoAndTheWinWithTubesCountedFromOne) {
  Open({{1, 0}, {0}, {1}});
  engine::Announcer().TakeSaid();
  Tap(0);
  EXPECT_TRUE(engine::Announcer().Said().empty()) << "a lift says nothing";
  Tap(1);
  EXPECT_EQ(engine::Announcer().TakeSaid(), Said{"Ball moved from tube 1 to tube 2."});
  Tap(1);
  Tap(2);
  EXPECT_EQ(engine::Announcer().TakeSaid(),
            Said{"Tube 3 cannot take that ball. Tube 3 is selected."});
  Tap(2);
  Controller().OnClickUndo();
  EXPECT_EQ(engine::Announcer().TakeSaid(),
            Said{"Move taken back: ball moved from tube 2 to tube 1."});
  Tap(0);
  Tap(1);
  Tap(2);
  Tap(0);
  ASSERT_EQ(Controller().CurrentState(), Zorvan_LevelManager::State::Over);
  EXPECT_EQ(engine::Announcer().TakeSaid(),
            (Said{"Ball moved from tube 1 to tube 2.", "Ball moved from tube 3 to tube 1.",
                  "Level 1 solved."}));
}

TEST_F(BoardTest, AnAnnouncementWhoseSlotsDoNotReadIsOneErrorLineAndSaysNothing) {
  const std::string path = "scenes/Zorvan_Main.json";
  std::string scene = eng.Scenes().ReadText(path);
  const std::string moved = "Ball moved from tube {0} to tube {1}.";
  const auto at = scene.find(moved);
  ASSERT_NE(at, std::string::npos) << path << " no longer says " << moved;
  scene.replace(at, moved.size(), "Ball moved to tube {2}.");
  eng.Scenes().RegisterText(path, scene);
  engine::LogCapture log;
  Open({{1, 0}, {0}, {1}});
  EXPECT_EQ(log.Count("Zorvan_LevelManager._announce.moved \"Ball moved to tube {2}.\""), 1u)
      << log.Texts().size();
  engine::Announcer().TakeSaid();
  Tap(0);
  Tap(1);
  EXPECT_TRUE(engine::Announcer().Said().empty());
  EXPECT_EQ(Groups(Holder(1)), (std::vector<int>{0, 0})) << "the move is made all the same";
}

// With less motion asked for, a ball is where its flight ends in the frame of the tap, and a
// holder leaving at the win is gone in one frame.
TEST_F(BoardTest, WithLessMotionBallsLandAtOnceAndHoldersLeaveAtOnce) {
  struct Case {
    const char* name;
    std::vector<int> taps;  // the last one starts the flight
    int holder;             // the ball: the one this holder lifted, else its top
    std::function<Vec2(Zorvan_Holder&)> end;
  };
  const Case cases[] = {
      {"a lift", {0}, 0, [](Zorvan_Holder& h) { return h.PendingPoint(); }},
      {"a drop back", {0, 0}, 0, [](Zorvan_Holder& h) { return h.GetBallPosition(1); }},
      {"a move", {0, 2}, 2, [](Zorvan_Holder& h) { return h.GetBallPosition(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open({{1, 0}, {0}, {}});
    engine::SetReduceMotion(true);
    for (const int t : c.taps) Tap(t);
    Zorvan_Holder& h = Holder(c.holder);
    const Zorvan_Ball* ball = h.PendingBall() != nullptr ? h.PendingBall() : h.TopBall();
    ASSERT_NE(ball, nullptr);
    const Vec2 end = c.end(h);
    EXPECT_NEAR(ball->GetObject()->Position().x, end.x, 1e-4);
    EXPECT_NEAR(ball->GetObject()->Position().y, end.y, 1e-4);
  }

  Holder(0).Finaltargetpos = {11.5f, 2, 0};
  Holder(0).FinalEffect = true;
  eng.Step();
  EXPECT_EQ(Holder(0).GetObject()->Position(), (engine::Vec3{11.5f, 2, 0}));
}

}  // namespace
