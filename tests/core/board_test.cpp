/*
 * Plays the board through taps and undo calls and checks what follows: the balls in the holders,
 * the selection, outlines, animation states, sounds, log lines and positions. A typical case opens
 * a board from columns of group ids, the last id of a column being its top ball, then taps one
 * holder to lift that ball and another to drop it. Rules can be checked right after the taps, but
 * resting positions need Settle first, because a ball flies over several frames. Later cases cover
 * the win sequence, the building of the board and its agreement with the board model.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "core/audio/Zorvan_AudioManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/solver/deal.h"
#include "core/timer/TimeManager.h"
#include "platform/ui/widgets.h"
#include "support/board_fixture.h"

namespace {

using engine::Vec2;
using testsupport::BoardTest;

// Compares x and y alone, so a change of depth goes unnoticed. It suits a ball at rest; during a
// flight the position changes from frame to frame.
void ExpectAt(const Zorvan_Ball* b, Vec2 p) {
  EXPECT_NEAR(b->GetObject()->Position().x, p.x, 1e-4);
  EXPECT_NEAR(b->GetObject()->Position().y, p.y, 1e-4);
}

TEST_F(BoardTest, TappingSelectsAndDeselectsWithOutlineAnimationAndSound) {
  Open({{1, 2}, {}});
  engine::LogCapture log;
  // The empty holder is tapped first, so the exact log and sound counts after the next tap also
  // show that this one left nothing behind.
  Tap(1);
  EXPECT_FALSE(Holder(1).IsPending()) << "an empty holder cannot be selected";
  EXPECT_TRUE(log.Lines().empty());

  Tap(0);
  Zorvan_Ball* top = Holder(0).TopBall();
  EXPECT_TRUE(Holder(0).IsPending());
  EXPECT_EQ(Holder(0).PendingBall(), top);
  EXPECT_FALSE(top->OutlineHidden());
  EXPECT_EQ(State(top), "Scaleup");
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"OnClickHolder IsFull :False"}));
  ASSERT_EQ(engine::Audio().Played().size(), 1u);
  EXPECT_EQ(engine::Audio().Played()[0].clip, "pop");
  EXPECT_FLOAT_EQ(engine::Audio().Played()[0].volume, 0.5f);
  // Selection, outline, animation state and sound are set in the frame of the tap; the ball itself
  // needs several more frames to reach its point.
  Settle();
  ExpectAt(top, Holder(0).PendingPoint());

  Tap(0);
  EXPECT_FALSE(Holder(0).IsPending());
  EXPECT_TRUE(top->OutlineHidden());
  EXPECT_EQ(State(top), "Scaledown");
  EXPECT_EQ(engine::Audio().CountPlayed("pop"), 2u);
  Settle();
  // Slots count from 0 at the bottom, so the upper of two balls rests at slot 1.
  ExpectAt(top, Holder(0).GetBallPosition(1));
}

TEST_F(BoardTest, DropsFollowTheRules) {
  struct Case {
    const char* name;
    Columns columns;
    bool moves;
  };
  // Holder 0 has a ball of group 1 on top in each case. It may land on nothing or on another 1
  // with room left, so a holder with four balls of its own group still refuses it, as does one
  // with a 2 on top.
  const std::vector<Case> cases = {
      {"onto an empty holder", {{0, 1}, {}}, true},
      {"onto its own group with room", {{0, 1}, {2, 1}}, true},
      {"onto its own group in a full holder", {{0, 1}, {1, 1, 1, 1}}, false},
      {"onto another group", {{0, 1}, {2}}, false},
  };
  for (const auto& c : cases) {
    Open(c.columns);
    const auto before1 = Groups(Holder(1));
    engine::LogCapture log;
    Tap(0);
    Zorvan_Ball* moving = Holder(0).TopBall();
    Tap(1);
    Settle();
    if (c.moves) {
      EXPECT_EQ(Holder(1).TopBall(), moving) << c.name;
      EXPECT_EQ(Holder(1).Balls().size(), before1.size() + 1) << c.name;
      EXPECT_FALSE(Holder(0).IsPending() || Holder(1).IsPending()) << c.name;
      EXPECT_EQ(Controller().Moves(), 1) << c.name;  // stored for undo (the first case wins)
      EXPECT_TRUE(log.Contains("MoveBallFromOneToAnother  :")) << c.name;
      // The number of balls before the drop is the slot of the new one: {2, 1} had two balls, so
      // the third lands at slot 2.
      ExpectAt(moving, Holder(1).GetBallPosition(static_cast<int>(before1.size())));
    } else {
      // A refused drop passes the selection on, with both outlines hidden.
      EXPECT_EQ(Groups(Holder(1)), before1) << c.name;
      EXPECT_FALSE(Holder(0).IsPending()) << c.name;
      EXPECT_TRUE(Holder(1).IsPending()) << c.name;
      EXPECT_TRUE(moving->OutlineHidden() && Holder(1).TopBall()->OutlineHidden()) << c.name;
      EXPECT_EQ(State(moving), "Scaledown") << c.name;
      EXPECT_EQ(Controller().Moves(), 0) << c.name;
      EXPECT_TRUE(log.Contains("IsPending  :")) << c.name;
      // Holder 0 keeps both its balls, so the refused one comes to rest in slot 1, where it was
      // lifted from.
      ExpectAt(moving, Holder(0).GetBallPosition(1));
      // The next tap on the newly selected holder deselects it and shows its outline.
      Tap(1);
      EXPECT_FALSE(Holder(1).IsPending());
      EXPECT_FALSE(Holder(1).TopBall()->OutlineHidden());
      EXPECT_EQ(State(Holder(1).TopBall()), "Scaleup");
    }
  }
}

TEST_F(BoardTest, AHolderOfFourOfOneGroupIsCelebratedOnce) {
  // The 3 from holder 1 makes four of a kind in holder 0. The mixed {1, 2} at the end keeps the
  // board from being won; after a win the taps further down would be ignored.
  Open({{3, 3, 3}, {0, 3}, {}, {5, 5, 5, 5, 5}, {1, 2}});
  Tap(1);
  Tap(0);
  EXPECT_TRUE(Holder(0).FullwithsameId);
  EXPECT_EQ(engine::Vibration().Count(), 1);
  EXPECT_EQ(engine::Audio().CountPlayed("complete"), 1u);
  for (const auto& b : Holder(0).Balls()) {
    EXPECT_TRUE(b->GetObject()->FindChild("Sparkparticle")->ActiveSelf());
    EXPECT_EQ(State(b.get()), "Shake");
  }
  // Out and back in again: no second celebration.
  Tap(0);
  Tap(2);
  Tap(2);
  Tap(0);
  EXPECT_EQ(engine::Vibration().Count(), 1);
  // A holder that starts complete is celebrated when it is first tapped, whatever its capacity.
  Tap(3);
  // No drop is needed here: lifting from the five balls of group 5 is enough to set the flag and
  // vibrate.
  EXPECT_TRUE(Holder(3).FullwithsameId);
  EXPECT_EQ(engine::Vibration().Count(), 2);
}

TEST_F(BoardTest, WithoutVibrationACompletionMakesNoVibrationAndNoSound) {
  Open({{3, 3, 3}, {3}});
  // Vibration support decides over the completion sound too. Without it the sound is left out,
  // while the flag and the sparkle still come.
  engine::Vibration().SetSupported(false);
  Tap(1);
  Tap(0);
  EXPECT_TRUE(Holder(0).FullwithsameId);
  EXPECT_EQ(engine::Audio().CountPlayed("complete"), 0u);
  EXPECT_TRUE(Holder(0).TopBall()->GetObject()->FindChild("Sparkparticle")->ActiveSelf());
}

TEST_F(BoardTest, UndoTakesBackTheNewestMoveOnlyWhilePlaying) {
  // Two moves gather both 1s in holder 2. The 0 on top of holder 3 is there to keep group 0 spread
  // over two holders: otherwise the second move would win, and undo is refused after a win.
  Open({{0, 1}, {1}, {}, {2, 0}});
  Tap(0);
  Tap(2);
  Tap(1);
  Tap(2);
  ASSERT_EQ(Groups(Holder(2)), (std::vector<int>{1, 1}));
  Controller().OnClickUndo();
  EXPECT_EQ(Groups(Holder(1)), (std::vector<int>{1})) << "the newest move first";
  EXPECT_EQ(Groups(Holder(2)), (std::vector<int>{1}));
  Controller().OnClickUndo();
  EXPECT_EQ(Groups(Holder(0)), (std::vector<int>{0, 1}));
  EXPECT_TRUE(Holder(2).Balls().empty());
  EXPECT_FALSE(Controller().HaveUndo());
  Controller().OnClickUndo();  // nothing to take back
  EXPECT_EQ(Groups(Holder(0)), (std::vector<int>{0, 1}));
}

TEST_F(BoardTest, WinningNeedsEveryGroupInOneHolderAndIgnoresLaterInput) {
  Open({{3, 3}, {3, 3}, {1, 1, 1, 1}, {}});
  // The flag is static and could still be set by an earlier win, so it is cleared to show that
  // this win sets it.
  TimeManager::Timeover = false;
  // Holder 3 collects the four 3s one by one, two from holder 0 and then two from holder 1. The
  // board stays in play until the last of them, and holder 2 counts as done without being tapped.
  Tap(0);
  Tap(3);
  EXPECT_EQ(Controller().CurrentState(), Zorvan_LevelManager::State::Playing)
      << "group 3 is still spread";
  Tap(0);
  Tap(3);
  Tap(1);
  Tap(3);
  EXPECT_EQ(Controller().CurrentState(), Zorvan_LevelManager::State::Playing);
  Tap(1);
  Tap(3);
  EXPECT_EQ(Controller().CurrentState(), Zorvan_LevelManager::State::Over);
  EXPECT_TRUE(TimeManager::Timeover);
  EXPECT_EQ(engine::Audio().CountPlayed("win"), 1u);
  const auto groups = Groups(Holder(3));
  Tap(3);
  EXPECT_FALSE(Holder(3).IsPending()) << "presses are ignored once Over";
  Controller().OnClickUndo();
  EXPECT_EQ(Groups(Holder(3)), groups) << "undo is refused once Over";
}

TEST_F(BoardTest, TheWinSequenceSendsHoldersAwayOneEveryHalfSecond) {
  Open({{0, 0, 0}, {0}, {1}, {2}, {3}, {4}}, GameMode::Normal, 7);
  int raised = 0;
  double raisedAt = 0;
  // The event is static and outlives the test, while the handler refers to local variables. It
  // therefore has to be removed before they go out of scope.
  const int sub = Zorvan_LevelManager::LevelCompleted.Add([&] {
    ++raised;
    raisedAt = eng.Time();
  });
  Tap(1);
  Tap(0);
  ASSERT_EQ(Controller().CurrentState(), Zorvan_LevelManager::State::Over);
  const double won = eng.Time();
  // A value of -1 means the holder has not left yet, so the first frame that shows FinalEffect is
  // the one recorded.
  std::vector<double> leftAt(6, -1);
  while (eng.Time() - won < 4) {
    eng.Step();
    for (int i = 0; i < 6; ++i) {
      if (leftAt[static_cast<size_t>(i)] < 0 && Holder(i).FinalEffect)
        leftAt[static_cast<size_t>(i)] = eng.Time() - won;
    }
  }
  // The holders leave at 0.8, 1.3, 1.8, 2.3, 2.8 and 3.3 seconds. Holder 1 was emptied by the
  // winning move and still takes its turn, and the completed event comes at the time of the last
  // departure.
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(leftAt[static_cast<size_t>(i)], 0.8 + 0.5 * i, 1e-6) << "holder " << i;
  EXPECT_EQ(raised, 1);
  EXPECT_NEAR(raisedAt - won, 3.3, 1e-6);
  EXPECT_EQ(engine::Audio().CountPlayed("whoosh"), 6u);
  EXPECT_EQ(Zorvan_ResourceManager::GetCompletedLevel(GameMode::Normal), 7) << "completion stored";
  // Balls went with their holders; a holder at x <= 0 went left.
  EXPECT_EQ(Holder(0).TopBall()->GetObject()->Parent(), Holder(0).GetObject());
  EXPECT_LT(Holder(0).Finaltargetpos.x, -5);
  Zorvan_LevelManager::LevelCompleted.Remove(sub);
}

TEST_F(BoardTest, FlightsEaseOntoTheirWaypointAndANewFlightStartsWhereTheBallIs) {
  Open({{0}, {}});
  Zorvan_Ball* ball = Holder(0).TopBall();
  const Vec2 from = Holder(0).GetBallPosition(0);
  const Vec2 to = Holder(0).PendingPoint();
  Tap(0);  // the lift starts inside this frame: first report already done
  // Shares of the whole way after each frame. The steps shrink from 0.2 to 0.085, which is the
  // easing, and the tolerance leaves room for values rounded to three digits.
  const float expected[] = {0.2f, 0.373f, 0.524f, 0.654f, 0.767f, 0.864f, 0.949f};
  for (float n : expected) {
    EXPECT_NEAR(ball->GetObject()->Position().y, from.y + (to.y - from.y) * n,
                2e-3 * std::abs(to.y - from.y));
    eng.Step();
  }
  ExpectAt(ball, to);  // the eighth step lands exactly

  // A drop back interrupted by a new lift starts from where the ball is.
  Tap(0);
  eng.Step(2);
  const engine::Vec3 midway = ball->GetObject()->Position();
  Tap(0);
  // The first frame of a flight covers 0.2 of its way. The new lift must therefore put the ball
  // above midway, yet within 0.21 of the distance left to the waypoint.
  EXPECT_LT(ball->GetObject()->Position().y, midway.y + (to.y - midway.y) * 0.21f);
  EXPECT_GT(ball->GetObject()->Position().y, midway.y);
  ball->Move({});  // an empty path leaves the flight alone
  Settle();
  ExpectAt(ball, to);
}

TEST_F(BoardTest, WithTheSoundSwitchOffNothingPlaysButTheBoardMoves) {
  Open({{0, 1}, {}});
  // Despite its name the call sets the switch. The single move also wins this board, so the win
  // sound has to stay silent as well.
  Zorvan_AudioManager::IsSoundEnable(false);
  Tap(0);
  Tap(1);
  Settle();
  EXPECT_TRUE(engine::Audio().Played().empty());
  EXPECT_EQ(Groups(Holder(1)), (std::vector<int>{1}));
  EXPECT_EQ(State(Holder(1).TopBall()), "Scaledown");
}

TEST_F(BoardTest, TheBoardIsBuiltFromTheLevelOnTheLayoutGrid) {
  // Capturing starts before Open because the missing picture is logged while the board is built.
  engine::LogCapture log;
  Open({{0, 1, 1}, {}, {2}, {3}, {4}, {5}, {12}});
  ASSERT_EQ(Controller().Holders().size(), 7u);
  // The value is the number of holders, not of rows on the screen.
  EXPECT_EQ(Controller().numRows, 7);
  for (int i = 0; i < 7; ++i) {
    const Vec2 p = Controller().posiholderlist[static_cast<size_t>(i)];
    EXPECT_EQ(Holder(i).GetObject()->Position(), (engine::Vec3{p.x, p.y, 0})) << i;
  }
  EXPECT_EQ(Holder(0).TopBall()->GroupId(), 1);
  EXPECT_EQ(Holder(6).TopBall()->GroupId(), 12) << "an id without a picture is kept";
  EXPECT_EQ(log.Count("No Color Found for Id"), 1u);
  // A press outside every holder does nothing.
  eng.GetInput().QueueTap({2, 2});
  eng.Step();
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(Holder(i).IsPending());
}

TEST_F(BoardTest, AGlidingHolderCoversAShareOfTheWayEachFrame) {
  Open({{0}});
  Holder(0).GetObject()->SetPosition({1.5f, 0, 0});
  Holder(0).Finaltargetpos = {11.5f, 0, 0};
  Holder(0).FinalEffect = true;
  eng.Step();
  // One frame covers a fifteenth of the 10 units between start and target: 1.5 + 10 / 15 = 2.1667.
  EXPECT_NEAR(Holder(0).GetObject()->Position().x, 2.1667f, 1e-4);
}

// The holders and balls on screen show the board model: taps, refused drops, undos and the extra
// holder keep them the same, and a level brought back from its stored moves is the same model.
TEST_F(BoardTest, TheHoldersShowTheBoardModel) {
  // A fixed seed makes the 300 steps the same on each run, and printing it helps to repeat a
  // failure.
  const uint64_t seed = 11;
  std::printf("seed %llu\n", static_cast<unsigned long long>(seed));
  zorvan::solver::Random random(seed);
  const Columns level = {{0, 1, 2, 0}, {2, 1, 0, 1}, {1, 2, 0, 2}, {}};
  Open(level);
  const auto shown = [&] {
    std::vector<std::vector<int>> holders;
    for (const auto& h : Controller().Holders()) holders.push_back(h->Groups());
    return holders;
  };
  for (int step = 0; step < 300; ++step) {
    // One value of twelve undoes and one adds the extra holder, but only after step 100; before
    // that it taps like the rest. The tap range follows the current number of holders, so the
    // extra one is tapped too.
    const int r = random.Below(12);
    if (r == 0) {
      Controller().OnClickUndo();
    } else if (r == 1 && step > 100) {
      Controller().AddExtraHolder();
    } else {
      Tap(random.Below(static_cast<int>(Controller().Holders().size())));
    }
    // There is no Settle before this check: holders and model must agree even while balls are
    // still flying.
    ASSERT_EQ(shown(), Controller().CurrentBoard().holders) << "step " << step;
  }
  // These conditions keep the rest meaningful: a won board would have ignored the later taps, and
  // without an extra holder or moves there would be little to bring back.
  ASSERT_EQ(Controller().CurrentState(), Zorvan_LevelManager::State::Playing);
  ASSERT_TRUE(Controller().HasExtraHolder());
  ASSERT_GT(Controller().Moves(), 0);
  // A copy is taken, since opening the level again rebuilds the board that the model belongs to.
  const zorvan::solver::BoardModel played = Controller().Model();
  Settle();
  Open(level);
  EXPECT_EQ(Controller().Model(), played);
  EXPECT_EQ(shown(), played.Current().holders);
}

}  // namespace

// A stretched picture on a canvas covers the holders, so the first tap selects nothing. Once the
// panel is destroyed the same tap reaches holder 0, which shows that the panel alone was in the
// way.
TEST_F(BoardTest, APanelInFrontOfTheBoardTakesTheTap) {
  Open({{0, 1}, {1}, {}});
  engine::Object* ui = eng.CreateObject("Panel");
  ui->AddComponent<engine::Canvas>();
  ui->AddComponent<engine::RectTransform>()->Stretch();
  ui->AddComponent<engine::Image>();
  Tap(0);
  EXPECT_FALSE(Holder(0).IsPending());
  eng.DestroyNow(ui);
  Tap(0);
  EXPECT_TRUE(Holder(0).IsPending());
}
