/*
 * Drives a test engine frame by frame and checks when coroutine steps, timed calls and posted work
 * run, and when they are dropped. A test hands a routine to a Host component, the routine's steps
 * add entries to a trace kept in the fixture, and the trace is compared after eng.Step. Entries
 * made by Steps carry the frame number, so a comparison fixes both the order and the frame.
 * Several tests end by reading the scheduler's running count, which must be back at zero.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using engine::EndOfFrame;
using engine::NextFrame;
using engine::Object;
using engine::Routine;
using engine::WaitSeconds;
using testsupport::EngineTest;
using Strings = std::vector<std::string>;

struct Host : engine::Component {};

class RoutineTest : public EngineTest {
 protected:
  Host* host = eng.CreateObject("host")->AddComponent<Host>();
  Strings trace;

  // The name is taken by value because a coroutine stores its parameters in its own state; a
  // reference to a temporary string would dangle after the first suspension. Steps("a", 2) started
  // at frame 0 gives a0@0, a1@1 and a-end@2, and n = 0 gives the end entry alone.
  Routine Steps(std::string name, int n) {
    for (int i = 0; i < n; ++i) {
      trace.push_back(name + std::to_string(i) + "@" + std::to_string(eng.FrameCount()));
      co_await NextFrame();
    }
    trace.push_back(name + "-end@" + std::to_string(eng.FrameCount()));
  }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOncePerFrame) {
  host->StartRoutine(Steps("a", 2));
  EXPECT_EQ(trace, (Strings{"a0@0"}));
  eng.Step(3);
  EXPECT_EQ(trace, (Strings{"a0@0", "a1@1", "a-end@2"}));
  EXPECT_EQ(eng.Scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, SecondsWaitsNeverResumeInTheFrameTheyBegan) {
  struct Case {
    float seconds;
    uint64_t frame;  // at 60 frames per second
  };
  // 0.5 s is 30 frames of 1/60 s; 0.01 s is 0.6 of a frame and takes one whole frame, as do zero
  // and a negative wait.
  for (Case c : {Case{-1, 1}, Case{0, 1}, Case{0.01f, 1}, Case{0.5f, 30}, Case{1.0f, 60}}) {
    uint64_t resumed = 0;
    const uint64_t start = eng.FrameCount();
    // The captures live in the lambda object and not in the coroutine, so r has to outlive the
    // routine; StepUntil finishes it within this pass of the loop.
    auto r = [&]() -> Routine {
      co_await WaitSeconds(c.seconds);
      resumed = eng.FrameCount() - start;
    };
    host->StartRoutine(r());
    eng.StepUntil([&] { return resumed != 0; });
    EXPECT_EQ(resumed, c.frame) << "seconds " << c.seconds;
  }
}

TEST_F(RoutineTest, NestedRoutineStartsAtOnceAndOuterContinuesAfterIt) {
  auto outer = [&]() -> Routine {
    trace.push_back("outer-begin");
    co_await Steps("in", 2);
    trace.push_back("outer-after@" + std::to_string(eng.FrameCount()));
    co_await Steps("again", 0);  // a nested routine that ends at once
    trace.push_back("outer-end");
  };
  host->StartRoutine(outer());
  EXPECT_EQ(trace, (Strings{"outer-begin", "in0@0"}));
  eng.Step(3);
  // in-end and outer-after share frame 2: the outer routine goes on in the frame in which the
  // nested one ends.
  EXPECT_EQ(trace, (Strings{"outer-begin", "in0@0", "in1@1", "in-end@2", "outer-after@2",
                            "again-end@2", "outer-end"}));
}

TEST_F(RoutineTest, RoutinesStopWithTheirComponentObjectOrActiveFlag) {
  struct Case {
    const char* name;
    std::function<void(RoutineTest&, Host*)> stop;
  };
  const std::vector<Case> cases = {
      {"stop all", [](RoutineTest&, Host* h) { h->StopAllRoutines(); }},
      {"component removed", [](RoutineTest& t, Host* h) { t.eng.DestroyNow(h); }},
      {"object destroyed", [](RoutineTest& t, Host* h) { t.eng.DestroyNow(h->GetObject()); }},
      {"object deactivated", [](RoutineTest&, Host* h) { h->GetObject()->SetActive(false); }},
      {"parent deactivated",
       [](RoutineTest& t, Host* h) {
         Object* p = t.eng.CreateObject("p");
         h->GetObject()->SetParent(p);
         p->SetActive(false);
       }},
  };
  for (const auto& c : cases) {
    Host* h = eng.CreateObject(c.name)->AddComponent<Host>();
    trace.clear();
    h->StartRoutine(Steps("r", 5));
    eng.Step();
    c.stop(*this, h);
    eng.Step(3);
    // One step before the stop and three after it put the counter at start + 4. Started at frame
    // 10, the routine leaves r0@10 and r1@11, read at frame 14.
    EXPECT_EQ(trace, (Strings{"r0@" + std::to_string(eng.FrameCount() - 4),
                              "r1@" + std::to_string(eng.FrameCount() - 3)}))
        << c.name;
    // Destroyed objects are not found here; one that was switched off is switched on again, which
    // must not revive its routine.
    if (Object* o = eng.FindObject(c.name)) o->SetActive(true);
    eng.Step();
    EXPECT_EQ(trace.size(), 2u) << c.name << ": a stopped routine never resumes";
  }
  EXPECT_EQ(eng.Scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineStoppedByItsOwnStepEndsWhenTheStepReturns) {
  auto selfStop = [&]() -> Routine {
    trace.push_back("step");
    // The host goes away while its routine is still inside StartRoutine. A running coroutine
    // cannot be cut off midway, so the step goes on to its next co_await.
    eng.DestroyNow(host);
    trace.push_back("rest of the step");
    co_await NextFrame();
    trace.push_back("never");
  };
  host->StartRoutine(selfStop());
  eng.Step(2);
  EXPECT_EQ(trace, (Strings{"step", "rest of the step"}));
  EXPECT_EQ(eng.Scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, EndOfFrameAndWaitObjects) {
  struct Flag : engine::WaitObject {
    int asked = 0;
    bool done = false;
    bool KeepWaiting() override {
      ++asked;
      return !done;
    }
  };
  struct LateRecorder : engine::Component {
    Strings* trace;
    void OnLateUpdate() override { trace->push_back("late"); }
  };
  eng.CreateObject("late")->AddComponent<LateRecorder>()->trace = &trace;
  auto flag = std::make_shared<Flag>();
  auto r = [&]() -> Routine {
    co_await EndOfFrame();
    trace.push_back("end-of-frame");
    co_await engine::WaitFor(flag);
    trace.push_back("flag");
  };
  eng.Step();
  trace.clear();
  host->StartRoutine(r());
  eng.Step();
  EXPECT_EQ(trace, (Strings{"late", "end-of-frame"}));
  eng.Step(2);
  EXPECT_EQ(flag->asked, 2) << "asked once per frame, from the next frame on";
  flag->done = true;
  trace.clear();
  eng.Step();
  EXPECT_EQ(trace, (Strings{"flag", "late"})) << "wait objects are asked in the routine step";
}

TEST_F(RoutineTest, AnErrorEndsTheRoutineAndIsLoggedOnce) {
  engine::LogCapture log;
  auto inner = []() -> Routine {
    co_await NextFrame();
    // The throw leaves inner and comes out at outer's co_await, ending both; one log line is
    // expected, not one per level.
    throw std::runtime_error("inner failure");
  };
  auto outer = [&]() -> Routine {
    co_await inner();
    trace.push_back("never");
  };
  host->StartRoutine(outer());
  eng.Step(2);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(log.Count("inner failure"), 1u);
  EXPECT_EQ(eng.Scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, TimedCallsRunAfterTheirSecondsAndGoWithTheirComponent) {
  int calls = 0;
  host->Invoke("Holderstatus", 0.3f, [&] { ++calls; });
  EXPECT_TRUE(host->IsInvoking("Holderstatus"));
  eng.Step(17);
  EXPECT_EQ(calls, 0);
  eng.Step();
  EXPECT_EQ(calls, 1) << "0.3 s at 60 frames per second is frame 18";
  EXPECT_FALSE(host->IsInvoking("Holderstatus"));

  host->Invoke("a", 0, [&] { ++calls; });
  host->Invoke("b", 0, [&] { ++calls; });
  // Cancelling by name drops a and leaves b, so calls rises from 1 to 2.
  host->CancelInvoke("a");
  eng.Step();
  EXPECT_EQ(calls, 2);
  host->Invoke("c", 0.1f, [&] { ++calls; });
  eng.DestroyNow(host);
  eng.Step(20);
  EXPECT_EQ(calls, 2);
}

// Many timed calls over a long run, run or cancelled: their slots are reused, so the scheduler's
// tables stay as large as the most calls waiting at once.
TEST_F(RoutineTest, TimedCallSlotsAreReusedOverALongRun) {
  int calls = 0;
  for (int frame = 0; frame < 2000; ++frame) {
    // Names alternate between 0 and 1, so cancelling 1 drops 50 of the 100 calls and 50 run in the
    // step. Without reuse the tables would reach 200000 slots.
    for (int i = 0; i < 100; ++i) host->Invoke(std::to_string(i % 2), 0, [&] { ++calls; });
    host->CancelInvoke("1");
    eng.Step();
  }
  EXPECT_EQ(calls, 2000 * 50);
  EXPECT_LE(eng.Scheduler().TimedCallSlots(), 100u);
  EXPECT_LE(eng.Scheduler().FreeTimedCallSlots(), 100u);
}

TEST_F(RoutineTest, PostedWorkRunsOnTheNextFrame) {
  int ran = 0;
  // Joining before the first check means the work has been posted by then, and ran is still 0:
  // posting from another thread queues the call without running it.
  std::thread([&] { eng.Post([&] { ++ran; }); }).join();
  EXPECT_EQ(ran, 0);
  eng.Step();
  EXPECT_EQ(ran, 1);
}

}  // namespace
