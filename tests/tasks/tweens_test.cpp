/*
 * Checks the tweens of Zorvan_SimpleCoroutine, which move a number, angle, point or rotation
 * towards an end and report each step. The fixture fixes the frame delta, usually at one second,
 * so that a speed per second is also the size of a step. Record and Finish supply callbacks that
 * fill the shared reports and counters, and Clear must come between runs whose results are
 * compared separately. Tables of Travel cases go through ExpectTravel, which starts the tween on a
 * fresh task, steps past its end and checks both the reports and the removal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "tasks/Zorvan_SimpleCoroutine.h"

namespace {

using engine::Object;
using engine::Quat;
using engine::Ref;
using engine::Vec3;
using Floats = std::vector<float>;
using Task = Zorvan_SimpleCoroutine;

// A value or angle tween at frame delta 1: the reports in order, and whether it ends (calls
// onFinished and removes its task) within the frames stepped.
struct Travel {
  const char* name;
  float start, end, speed;
  // For a tween that does not end, these are only the first reports; more may follow.
  Floats reports;
  bool ends = true;
};

class TweenTest : public testsupport::EngineTest {
 public:
  // Steps of a whole second make the expected values easy to read.
  explicit TweenTest(float delta = 1.0f) {
    // Has to come before the step, so that the frame in which a tween starts already has this
    // delta.
    eng.SetFixedDeltaTime(delta);
    eng.Step();  // tweens start inside a running frame loop: the frame delta is known
  }

  Floats reports;
  int finished = 0;
  // Set by the finish callback and not reset by Clear, so it is meaningful only after finished has
  // been checked.
  size_t reportsAtFinish = 0;

  Task::FloatReport Record() {
    return [this](float v) { reports.push_back(v); };
  }
  Task::Callback Finish() {
    return [this] {
      ++finished;
      reportsAtFinish = reports.size();
    };
  }
  void Clear() {
    reports.clear();
    finished = 0;
  }

  void ExpectTravel(const Travel& c, const std::function<void(Task*)>& start) {
    Clear();
    start(Task::Create(nullptr, true));
    // Two frames more than there are reports, so a tween that goes on after its end would be
    // caught.
    eng.Step(static_cast<int>(c.reports.size()) + 2);
    Floats got = reports;
    // Drops the surplus reports of an endless tween. The min keeps resize from padding a short
    // list with zeros, which would make too few reports at speed 0 look right.
    if (!c.ends) got.resize(std::min(got.size(), c.reports.size()));
    EXPECT_EQ(got, c.reports) << c.name;
    EXPECT_EQ(finished, c.ends ? 1 : 0) << c.name;
    if (c.ends) {
      EXPECT_EQ(reportsAtFinish, reports.size()) << c.name << ": onFinished after the last report";
    }
    // The task's own object is found by name, so one left over here would be mistaken for the next
    // case's.
    Object* own = eng.FindObject("SimpleCoroutine");
    EXPECT_EQ(own == nullptr, c.ends) << c.name;
    if (own != nullptr) eng.DestroyNow(own);
  }
};

class SteadyTweenTest : public TweenTest {
 protected:
  SteadyTweenTest() : TweenTest(1.0f / 60.0f) {}
};

TEST_F(SteadyTweenTest, NormalisedEaseCrossesOneOnItsEighthStepAndReportsExactlyOne) {
  Task* task = Task::Create(nullptr, true);
  task->LerpNormalized(Record(), Finish(), 8, 0, 1.5f);
  ASSERT_EQ(reports.size(), 1u) << "the first report comes inside the start call";
  eng.Step(10);
  // Each step covers 8 / 60 of the distance left to 1.5: 0 + 1.5 * 0.1333 = 0.2, then 0.2 + 1.3 *
  // 0.1333 = 0.373. The eighth step would give about 1.02 and is reported as exactly 1.
  const Floats expected = {0.2f, 0.373f, 0.524f, 0.654f, 0.767f, 0.864f, 0.949f};
  ASSERT_EQ(reports.size(), expected.size() + 1);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(reports[i], expected[i], 5e-4f) << i;
  EXPECT_EQ(reports.back(), 1.0f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(reportsAtFinish, reports.size()) << "onFinished comes right after the last report";
  EXPECT_EQ(eng.FindObject("SimpleCoroutine"), nullptr);
}

TEST_F(SteadyTweenTest, NormalisedEaseWithATargetBelowOneNeverEndsUntilStopped) {
  Task* task = Task::Create(nullptr, true);
  task->LerpNormalized(Record(), Finish(), 8, 0, 0.9f);
  eng.Step(600);
  // One report inside the start call and one for each of the 600 steps. The value closes in on 0.9
  // and never reaches 1, which is what ends this tween.
  EXPECT_EQ(reports.size(), 601u);
  EXPECT_NEAR(reports.back(), 0.9f, 1e-5f);
  EXPECT_LE(reports.back(), 0.9f);
  task->StopCoroutineManually();
  eng.Step(5);
  EXPECT_EQ(reports.size(), 601u) << "no final report";
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(eng.FindObject("SimpleCoroutine"), nullptr);
}

TEST_F(TweenTest, ValueTweenStepsAtItsSpeedAndEndsExactlyOnItsEnd) {
  // A step that would pass the end is cut to it: going down from 10 at 4 gives 6, 2 and then 0. A
  // negative speed moves away from the end, so nothing stops it.
  const std::vector<Travel> cases = {
      {"up", 0, 10, 4, {4, 8, 10}},
      {"down", 10, 0, 4, {6, 2, 0}},
      {"within one step", 0, 3, 4, {3}},
      {"exactly one step", 0, 4, 4, {4}},
      {"start is end", 5, 5, 4, {}},
      {"speed 0", 0, 10, 0, {0, 0, 0, 0}, false},
      {"negative speed runs away", 0, 10, -1, {-1, -2, -3}, false},
  };
  for (const Travel& c : cases) {
    ExpectTravel(
        c, [&](Task* task) { task->MoveTowards(c.start, c.end, Record(), Finish(), c.speed); });
    // The same case again with the speed given as a function, which must match the fixed speed
    // report for report.
    ExpectTravel(c, [&](Task* task) {
      task->MoveTowards(c.start, c.end, Record(), Finish(),
                        Task::SpeedFunction([&](float) { return c.speed; }));
    });
  }
}

// Equal numbers give no report at all, unlike equal points, which give one. No frame is stepped,
// so everything seen here happened in the call.
TEST_F(TweenTest, StartEqualToEndFinishesInsideTheStartCallWithoutAReport) {
  Task* task = Task::Create(nullptr, true);
  task->MoveTowards(5.0f, 5.0f, Record(), Finish(), 4.0f);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(eng.FindObject("SimpleCoroutine"), nullptr);
}

TEST_F(TweenTest, SpeedFunctionIsAskedEachStepWithTheValueBeforeTheStep) {
  Floats asked;
  Task* task = Task::Create(nullptr, true);
  task->MoveTowards(0.0f, 10.0f, Record(), Finish(), [&](float v) {
    asked.push_back(v);
    return v + 1;
  });
  eng.Step(5);
  // The speed is v + 1: from 0 it moves 1, from 1 it moves 2, from 3 it moves 4, and from 7 the
  // step of 8 is cut at 10.
  EXPECT_EQ(asked, (Floats{0, 1, 3, 7}));
  EXPECT_EQ(reports, (Floats{1, 3, 7, 10}));
  EXPECT_EQ(finished, 1);

  Clear();
  Task::Create(nullptr, true)->MoveTowards(0.0f, 2.5f, Record(), Finish(), Task::SpeedFunction());
  eng.Step(4);
  EXPECT_EQ(reports, (Floats{1, 2, 2.5f})) << "a missing speed function moves at 1 per second";
}

TEST_F(TweenTest, AngleTweenTakesTheShorterWayAndEndsOnItsRawEnd) {
  // The way is the difference reduced to at most half a turn, and values run on past 360 or below
  // 0. From 350 to 10 is +20, so 360 and 370 are reported before the last report gives the raw
  // end, 10. From 0 to 725 only 5 degrees remain, less than one step. From 0 to 360 nothing
  // remains, but the raw values differ, so the end is still reported once.
  const std::vector<Travel> cases = {
      {"350 to 10", 350, 10, 10, {360, 370, 10}},
      {"10 to 350", 10, 350, 10, {0, -10, 350}},
      {"0 to 90", 0, 90, 45, {45, 90}},
      {"half a turn goes the positive way", 0, 180, 90, {90, 180}},
      {"half a turn back", 180, 0, 90, {270, 360, 0}},
      {"turn smaller than a step", 0, 725, 10, {725}},
      {"a whole turn is no turn", 0, 360, 10, {360}},
      {"start is end", 30, 30, 10, {}},
      {"speed 0", 0, 90, 0, {0, 0, 0}, false},
  };
  for (const Travel& c : cases) {
    ExpectTravel(c, [&](Task* task) {
      task->MoveTowardsAngle(c.start, c.end, Record(), Finish(), c.speed);
    });
  }
}

TEST_F(TweenTest, SpeedsAreScaledByTheDeltaOfTheFrameTheStepRunsIn) {
  eng.SetFixedDeltaTime(0.25f);
  // Makes the new delta current before the first tween takes its step inside the start call.
  eng.Step();
  Task::Create(nullptr, true)->MoveTowards(0.0f, 3.0f, Record(), Finish(), 4.0f);
  eng.Step(4);
  // 4 per second over a quarter of a second is 1 a step; the angle below moves 120 * 0.25 = 30.
  EXPECT_EQ(reports, (Floats{1, 2, 3}));
  Clear();
  Task::Create(nullptr, true)->MoveTowardsAngle(0, 90, Record(), Finish(), 120);
  eng.Step(4);
  EXPECT_EQ(reports, (Floats{30, 60, 90}));
  Clear();
  Task::Create(nullptr, true)->LerpNormalized(Record(), Finish(), 1, 0, 2);
  eng.Step(4);
  // A quarter of the remaining distance to 2 each time: 0.5, then 0.5 + 1.5 / 4 = 0.875, then
  // about 1.16, reported as 1.
  EXPECT_EQ(reports, (Floats{0.5f, 0.875f, 1}));
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, BuildersCallOnFinishedDirectlyAndRemoveNothing) {
  using Builder = std::function<engine::Routine(TweenTest&)>;
  const std::vector<std::pair<Builder, Floats>> cases = {
      {[](TweenTest& t) {
         return Task::MoveTowardsEnumerator(0, 10, t.Record(), t.Finish(), 4.0f);
       },
       {4, 8, 10}},
      {[](TweenTest& t) {
         return Task::MoveTowardsEnumerator(0, 10, t.Record(), t.Finish(),
                                            Task::SpeedFunction([](float) { return 5.0f; }));
       },
       {5, 10}},
      {[](TweenTest& t) {
         return Task::MoveTowardsAngleEnumerator(350, 10, t.Record(), t.Finish(), 10);
       },
       {360, 370, 10}},
      {[](TweenTest& t) {
         // At speed 1 and a delta of 1 the first step covers the whole distance from 0.5 to 2.
         // That passes 1, so the single report is 1.
         return Task::LerpNormalizedEnumerator(t.Record(), t.Finish(), 1, 0.5f, 2);
       },
       {1}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Clear();
    Task* task = Task::Create(nullptr, true);
    const Ref<Task> ref = task;
    engine::Routine routine = cases[i].first(*this);
    EXPECT_TRUE(reports.empty()) << "builder " << i << " is lazy";
    // Bypasses the task methods, so onFinished is called but the component stays and is destroyed
    // by hand below.
    task->StartRoutine(std::move(routine));
    eng.Step(5);
    EXPECT_EQ(reports, cases[i].second) << "builder " << i;
    EXPECT_EQ(finished, 1) << "builder " << i;
    EXPECT_TRUE(ref) << "builder " << i;
    eng.DestroyNow(task->GetObject());
  }
}

TEST_F(TweenTest, PointTweenMovesAtLengthUnitsPerSecondAndFinishesOnce) {
  std::vector<Vec3> points;
  Task* task = Task::Create(nullptr, true);
  // The distance is 5 along (0.6, 0.8), so a step of 2 adds (1.2, 1.6). After two steps 1 unit is
  // left, and the third lands on the end.
  task->MoveTowards(
      Vec3{1, 1, 0}, Vec3{4, 5, 0}, [&](Vec3 p) { points.push_back(p); }, Finish(), 2.0f);
  eng.Step(5);
  ASSERT_EQ(points.size(), 3u) << "5 units at 2 per second";
  EXPECT_NEAR(points[0].x, 2.2f, 1e-5f);
  EXPECT_NEAR(points[0].y, 2.6f, 1e-5f);
  EXPECT_NEAR(points[1].x, 3.4f, 1e-5f);
  EXPECT_NEAR(points[1].y, 4.2f, 1e-5f);
  // Compared without a tolerance because the last report must be the end itself, not a computed
  // point near it.
  EXPECT_EQ(points[2], (Vec3{4, 5, 0}));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(eng.FindObject("SimpleCoroutine"), nullptr);

  points.clear();
  Task::Create(nullptr, true)
      ->MoveTowards(
          Vec3{2, 2, 2}, Vec3{2, 2, 2}, [&](Vec3 p) { points.push_back(p); }, Finish(), 1.0f);
  EXPECT_EQ(points, (std::vector<Vec3>{{2, 2, 2}})) << "equal points: one report, at once";
  // The count includes the first tween, as Clear was not called in between.
  EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, RotationTweenReportsTheInterpolatedRotationAndEndsOnTheEnd) {
  std::vector<Quat> rotations;
  const Quat from{};
  const Quat to = Quat::AxisAngle({0, 0, 1}, 90);
  Task* task = Task::Create(nullptr, true);
  // The speed is a share of the whole turn per second, not an angle: 0.5 gives 45 of the 90
  // degrees after one step and the end after two.
  task->MoveTowards(
      from, to, [&](Quat q) { rotations.push_back(q); }, Finish(), 0.5f);
  eng.Step(4);
  ASSERT_EQ(rotations.size(), 2u);
  const Quat half = Quat::AxisAngle({0, 0, 1}, 45);
  EXPECT_NEAR(rotations[0].z, half.z, 1e-5f);
  EXPECT_NEAR(rotations[0].w, half.w, 1e-5f);
  EXPECT_NEAR(rotations[1].z, to.z, 1e-5f);
  EXPECT_NEAR(rotations[1].w, to.w, 1e-5f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(eng.FindObject("SimpleCoroutine"), nullptr);
}

}  // namespace
