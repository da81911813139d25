/*
 * Checks the tasks a Zorvan_SimpleCoroutine runs on an engine object: delays, waits, per-frame
 * actions, wrapped routines and sequences. Most tests create a task, start work on it, step the
 * engine by hand and compare a trace of "name@frame" entries with the expected list. The trace and
 * the frame it counts from are shared fixture state, so Restart has to come before the work whose
 * frames are compared. Ref handles tell whether the component and its object still exist, because
 * a finished task with autoDestruct removes itself. The last tests cover routines started without
 * the task methods and tasks cut short from outside.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "tasks/Zorvan_SimpleCoroutine.h"

namespace {

using engine::NextFrame;
using engine::Object;
using engine::Ref;
using engine::Routine;
using Strings = std::vector<std::string>;
using Task = Zorvan_SimpleCoroutine;

// A bystander on the live host: it must still be there after a task component on the same object
// has removed itself.
struct Plain : engine::Component {};

class SimpleCoroutineTest : public testsupport::EngineTest {
 protected:
  // Member initialisers run before this body, so host already exists when the first frame is
  // stepped.
  SimpleCoroutineTest() { eng.Step(); }  // tasks start inside a running frame loop

  Object* host = eng.CreateObject("host");
  Strings trace;
  int base = 0;  // frames in the trace count from here

  // Makes the current frame number 0 of the trace. Work started right after it notes frame 0 for
  // whatever runs inside the start call and 1 for the next step.
  void Restart() {
    trace.clear();
    base = Frame();
  }
  int Frame() const { return static_cast<int>(eng.FrameCount()); }
  static std::string At(const std::string& what, int frame) {
    return what + "@" + std::to_string(frame);
  }
  // A callback that notes its name and the frame it ran in.
  Task::Callback Note(std::string what) {
    // The name is copied into the callback, but the frame is read when the callback runs. It also
    // holds the fixture pointer, so it must not outlive the test.
    return [this, what] { trace.push_back(At(what, Frame() - base)); };
  }
  // A routine of `frames` frames that notes its start and end.
  Routine Frames(std::string name, int frames) {
    trace.push_back(At(name + "-begin", Frame() - base));
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    trace.push_back(At(name + "-end", Frame() - base));
  }
};

TEST_F(SimpleCoroutineTest, DelayCallsBackAtTheFirstFrameItsSecondsHavePassedNeverInTheCall) {
  struct Case {
    float delay;
    int frames;  // at 60 frames per second
  };
  // Half a second at 60 frames per second is 30 frames. Zero and negative delays still wait for
  // the next frame, which gives 1.
  for (Case c : {Case{-1, 1}, Case{0, 1}, Case{0.5f, 30}}) {
    Restart();
    Task* task = Task::Create(host, false);
    task->Delay(c.delay, Note("done"));
    EXPECT_TRUE(trace.empty()) << "delay " << c.delay;
    // The limit of 100 frames lies well past the longest case, so a callback that never comes
    // fails the comparison below instead of hanging the test.
    eng.StepUntil([&] { return !trace.empty(); }, 100);
    EXPECT_EQ(trace, (Strings{At("done", c.frames)})) << "delay " << c.delay;
  }
}

TEST_F(SimpleCoroutineTest, FinishingRemovesTheComponentOrItsOwnHostWithinTheStartCall) {
  enum class Host { Nothing, Destroyed, Live };
  struct Case {
    const char* name;
    Host host;
    bool autoDestruct;
    // Expected after the task finishes; it follows autoDestruct alone, whichever host was given.
    bool componentStays;
    // True when Create had to make an object for the task, which happens for a null host and for a
    // destroyed one alike.
    bool ownHostObject;
  };
  const std::vector<Case> cases = {
      {"nothing, auto", Host::Nothing, true, false, true},
      {"destroyed host, auto", Host::Destroyed, true, false, true},
      {"live host, auto", Host::Live, true, false, false},
      {"nothing, kept", Host::Nothing, false, true, true},
      {"live host, kept", Host::Live, false, true, false},
  };
  for (const Case& c : cases) {
    Object* live = eng.CreateObject("live");
    live->AddComponent<Plain>();
    Object* dead = eng.CreateObject("dead");
    eng.DestroyNow(dead);
    Object* given = c.host == Host::Live ? live : c.host == Host::Destroyed ? dead : nullptr;

    Task* task = Task::Create(given, c.autoDestruct);
    // A Ref turns false once its target is destroyed, which a raw pointer cannot show. Both are
    // taken before the task starts, since the component may be gone when the start call returns.
    const Ref<Task> ref = task;
    const Ref<Object> taskHost = task->GetObject();
    EXPECT_EQ(task->IsMineGameObject(), c.ownHostObject) << c.name;
    EXPECT_EQ(task->AutoDestruct(), c.autoDestruct) << c.name;
    if (c.ownHostObject) {
      EXPECT_EQ(taskHost->Name(), "SimpleCoroutine") << c.name;
    }

    bool aliveInCallback = false;
    // The condition already holds, so the callback and any removal happen inside this call and no
    // frame is stepped in this test.
    task->WaitUntil([] { return true; }, [&] { aliveInCallback = static_cast<bool>(ref); });
    EXPECT_TRUE(aliveInCallback) << c.name << ": the callback runs before the removal";
    EXPECT_EQ(static_cast<bool>(ref), c.componentStays) << c.name;
    // The object goes only if the component goes and the object was made for it. For "live host,
    // auto" this reads false || true, so the host must stay.
    EXPECT_EQ(static_cast<bool>(taskHost), c.componentStays || !c.ownHostObject) << c.name;
    if (c.host == Host::Live) {
      EXPECT_NE(live->GetComponent<Plain>(), nullptr) << c.name << ": the host keeps the rest";
    }
    eng.DestroyNow(live);
    // With a live host, taskHost refers to the object just destroyed and is already empty. Only an
    // object made for a kept task is left to remove here.
    if (taskHost) eng.DestroyNow(taskHost.get());
  }
}

TEST_F(SimpleCoroutineTest, EveryCreateOnAHostAddsAnotherComponent) {
  Task* a = Task::Create(host, true);
  Task* b = Task::Create(host, true);
  EXPECT_NE(a, b);
  EXPECT_EQ(host->GetComponents<Task>().size(), 2u);
  // A null callback is allowed: the task still finishes on the next frame and removes its
  // component.
  a->Delay(0, nullptr);
  eng.Step();
  // Only the finished component leaves the host; its sibling, which has run nothing, stays.
  EXPECT_EQ(host->GetComponents<Task>(), (std::vector<Task*>{b}));
}

TEST_F(SimpleCoroutineTest, ACallbackThatStartsANewTaskOnTheSameComponentLosesIt) {
  Task* task = Task::Create(host, true);
  const Ref<Task> ref = task;
  // The inner Delay is started while the outer callback runs, and the component is removed right
  // after that callback. The inner task would need one more frame, so it is stopped before it can
  // note "lost".
  task->Delay(0, [&] { task->Delay(0, Note("lost")); });
  eng.Step(5);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(trace.empty());
  // Counting the running routines shows that the inner one was really stopped, not just left
  // without an effect.
  EXPECT_EQ(eng.Scheduler().RunningCount(), 0u);
}

TEST_F(SimpleCoroutineTest, TheFirstTaskToFinishRemovesTheComponentAndStopsTheOthers) {
  Restart();
  Task* task = Task::Create(nullptr, true);
  // Due at frame 30, while the next one is due at 0.1 * 60 = frame 6. The 60 steps below pass
  // both, so a "slow" entry would show if the removal had not stopped it.
  task->Delay(0.5f, Note("slow"));
  task->Delay(0.1f, Note("fast"));
  task->WaitUntil([] { return false; }, Note("never"));
  eng.Step(60);
  EXPECT_EQ(trace, (Strings{At("fast", 6)}));
  EXPECT_EQ(eng.FindObject("SimpleCoroutine"), nullptr);
  EXPECT_EQ(eng.Scheduler().RunningCount(), 0u);
}

TEST_F(SimpleCoroutineTest, StopCoroutineManuallyRunsNoCallbackAndRemovesOnlyWithAutoDestruct) {
  for (bool autoDestruct : {false, true}) {
    Restart();
    Task* task = Task::Create(nullptr, autoDestruct);
    const Ref<Task> ref = task;
    const Ref<Object> own = task->GetObject();
    task->Delay(0.1f, Note("delay"));
    task->WaitUntil([] { return false; }, Note("wait"));
    // Both tasks are still pending here: the delay needs 6 frames and the wait can never end. The
    // removal with autoDestruct is checked before any further frame runs.
    task->StopCoroutineManually();
    EXPECT_EQ(static_cast<bool>(ref), !autoDestruct) << autoDestruct;
    EXPECT_EQ(static_cast<bool>(own), !autoDestruct) << autoDestruct;
    // Runs well past the sixth frame, when the delay would have called back.
    eng.Step(20);
    EXPECT_TRUE(trace.empty()) << autoDestruct;
    EXPECT_EQ(eng.Scheduler().RunningCount(), 0u);
    // Reached only without autoDestruct; in the other pass the component is gone and task must not
    // be used.
    if (ref) {
      task->Delay(0, Note("again"));
      eng.Step();
      // Frame() - base is 21 here: the 20 steps above and the one the zero delay needs.
      EXPECT_EQ(trace, (Strings{At("again", Frame() - base)}))
          << "a kept component runs more tasks";
      eng.DestroyNow(own.get());
    }
  }
}

TEST_F(SimpleCoroutineTest, WaitUntilTestsOncePerFrameAndCallsBackInTheFrameItHolds) {
  Restart();
  Task* task = Task::Create(host, true);
  const Ref<Task> ref = task;
  int asked = 0;
  // The first test is made inside the call, the second in frame 1 and the third in frame 2, where
  // it holds and "done" is noted.
  task->WaitUntil([&] { return ++asked == 3; }, Note("done"));
  EXPECT_EQ(asked, 1);
  // Steps two frames more than needed, so that asked would go past 3 if the condition were still
  // tested after it held.
  eng.Step(4);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(trace, (Strings{At("done", 2)}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(host->IsDestroyed()) << "only the component goes";
}

TEST_F(SimpleCoroutineTest, EveryFrameActionRunsUntilTheTestHoldsTestFirst) {
  struct Case {
    int trueFrom;  // the test holds from its n-th evaluation on
    Strings expected;
  };
  // With trueFrom 4, evaluations 1 to 3 fail in frames 0 to 2 and each lets the action run; the
  // fourth holds in frame 3 and gives "done" with no action. With 1 the action never runs.
  const std::vector<Case> cases = {
      {4, {At("frame", 0), At("frame", 1), At("frame", 2), At("done", 3)}},
      {1, {At("done", 0)}},
  };
  for (const Case& c : cases) {
    Restart();
    Task* task = Task::Create(nullptr, true);
    int calls = 0;
    task->CallCoroutineForEveryFrame([&] { return ++calls >= c.trueFrom; }, Note("frame"),
                                     Note("done"));
    eng.Step(5);
    EXPECT_EQ(trace, c.expected) << "true from evaluation " << c.trueFrom;
    EXPECT_EQ(calls, c.trueFrom);
    EXPECT_EQ(eng.FindObject("SimpleCoroutine"), nullptr);
  }
}

TEST_F(SimpleCoroutineTest, EveryFrameWithoutATerminationTestFailsAndNeverFinishes) {
  // The capture has to exist before the call that logs the error.
  engine::LogCapture log;
  Task* task = Task::Create(host, true);
  const Ref<Task> ref = task;
  task->CallCoroutineForEveryFrame(nullptr, Note("frame"), Note("done"));
  eng.Step(3);
  EXPECT_EQ(log.Count("Terminate Action important to Call this Coroutine"), 1u);
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(ref) << "the task is never finished, so its component stays";
}

TEST_F(SimpleCoroutineTest, CoroutineRunsTheRoutineAtOnceThenCallsBack) {
  struct Case {
    const char* name;
    int frames;  // -1: no routine
    Strings expected;
  };
  // A routine that ends without waiting completes inside the start call, at frame 0. An empty
  // Routine costs one frame, so its "done" comes at 1.
  const std::vector<Case> cases = {
      {"two frames", 2, {At("r-begin", 0), At("r-end", 2), At("done", 2)}},
      {"ends at once", 0, {At("r-begin", 0), At("r-end", 0), At("done", 0)}},
      {"no routine", -1, {At("done", 1)}},
  };
  for (const Case& c : cases) {
    Restart();
    Task* task = Task::Create(host, true);
    const Ref<Task> ref = task;
    task->Coroutine(c.frames < 0 ? Routine() : Frames("r", c.frames), Note("done"));
    eng.Step(3);
    EXPECT_EQ(trace, c.expected) << c.name;
    EXPECT_FALSE(ref) << c.name;
  }
}

TEST_F(SimpleCoroutineTest, MergeSequenceRunsRoutinesInOrderWithWaitsAfterEach) {
  struct Case {
    float delayBetween;
    int routines;
    int frames;  // until completed, at 60 frames per second
  };
  // Each routine lasts one second (60 frames); a wait of 0.5 s follows each, the last included.
  for (Case c : {Case{0.5f, 3, 270}, Case{0, 3, 180}, Case{-1, 3, 180}, Case{0.5f, 0, 0}}) {
    Restart();
    std::vector<Routine> routines;
    for (int i = 0; i < c.routines; ++i) {
      // Building a routine does not start its clock; each second counts from when the sequence
      // reaches that routine.
      routines.push_back(Task::DelayEnumerator(1.0f, Note("r" + std::to_string(i))));
    }
    const double startTime = eng.Time();
    // Stays at -1 if the sequence never reports completion, which fails the time check at the end
    // even for the case with no routines.
    double took = -1;
    Task* task = Task::Create(host, true);
    task->Coroutine(
        Task::MergeSequence(
            std::move(routines), [&] { took = eng.Time() - startTime; }, c.delayBetween),
        Note("done"));
    // rfind with position 0 is a prefix test, so this stops at the "done" entry whatever frame it
    // carries. The limit of 400 exceeds the longest case.
    eng.StepUntil([&] { return !trace.empty() && trace.back().rfind("done", 0) == 0; }, 400);
    Strings expected;
    const int gap = c.delayBetween > 0 ? 30 : 0;
    for (int i = 0; i < c.routines; ++i) {
      // Only the gaps before routine i delay it: the third ends at 60 * 3 + 30 * 2 = 240, and the
      // gap after it brings "done" to 270.
      expected.push_back(At("r" + std::to_string(i), 60 * (i + 1) + gap * i));
    }
    expected.push_back(At("done", c.frames));
    EXPECT_EQ(trace, expected) << "delay " << c.delayBetween << ", " << c.routines << " routines";
    // The small allowance absorbs rounding in the summed frame times.
    EXPECT_GE(took + 1e-6, c.routines * (1.0 + (c.delayBetween > 0 ? c.delayBetween : 0)));
  }
}

TEST_F(SimpleCoroutineTest, BuildersRunByOtherMeansCallBackDirectlyAndRemoveNothing) {
  // The arguments let each routine complete within the two frames stepped below.
  const std::vector<std::function<Routine(Task::Callback)>> builders = {
      [](Task::Callback cb) { return Task::DelayEnumerator(0, std::move(cb)); },
      [](Task::Callback cb) { return Task::WaitUntilEnumerator([] { return true; }, cb); },
      [](Task::Callback cb) {
        return Task::CallCoroutineForEveryFrameEnumerator([] { return true; }, nullptr, cb);
      },
      [](Task::Callback cb) { return Task::CoroutineEnumerator(Routine(), cb); },
      [](Task::Callback cb) { return Task::MergeSequence({}, cb, 0.5f); },
  };
  for (size_t i = 0; i < builders.size(); ++i) {
    Task* task = Task::Create(nullptr, true);
    const Ref<Task> ref = task;
    int calls = 0;
    Routine routine = builders[i]([&] { ++calls; });
    EXPECT_EQ(calls, 0) << "builder " << i << " is lazy";
    // Started directly on the component rather than through a task method, so its end does not
    // trigger autoDestruct even though it is on.
    task->StartRoutine(std::move(routine));
    eng.Step(2);
    EXPECT_EQ(calls, 1) << "builder " << i;
    EXPECT_TRUE(ref) << "builder " << i;
    eng.DestroyNow(task->GetObject());
  }
}

TEST_F(SimpleCoroutineTest, ATaskCutShortByItsHostStopsSilently) {
  AddScene("next", R"({"objects": []})");
  struct Case {
    const char* name;
    bool ownHost;
    std::function<void(SimpleCoroutineTest&, Object*)> cut;
    // Deactivating stops the routines without finishing the task, so autoDestruct does not apply
    // and the component remains.
    bool componentStays;
  };
  const std::vector<Case> cases = {
      {"host destroyed", false, [](SimpleCoroutineTest& t, Object* o) { t.eng.DestroyNow(o); },
       false},
      {"host deactivated", false, [](SimpleCoroutineTest&, Object* o) { o->SetActive(false); },
       true},
      {"scene changed", true, [](SimpleCoroutineTest& t, Object*) { t.eng.LoadScene("next"); },
       false},
  };
  for (const Case& c : cases) {  // the scene change comes last: it takes the fixture's host
    Restart();
    Task* task = Task::Create(c.ownHost ? nullptr : eng.CreateObject(c.name), true);
    const Ref<Task> ref = task;
    Object* taskHost = task->GetObject();
    task->Delay(0.1f, Note("delay"));
    // The null argument is the report callback, which may be left out. Left alone, this tween and
    // the delay would both end within the steps that follow the cut.
    task->LerpNormalized(nullptr, Note("lerp"), 8, 0, 1.5f);
    eng.Step();
    c.cut(*this, taskHost);
    eng.Step(10);
    // Switching the object back on must not revive the stopped routines; the next ten frames would
    // show it.
    if (ref) taskHost->SetActive(true);
    eng.Step(10);
    EXPECT_TRUE(trace.empty()) << c.name;
    EXPECT_EQ(static_cast<bool>(ref), c.componentStays) << c.name;
    EXPECT_EQ(eng.Scheduler().RunningCount(), 0u) << c.name << ": no routine resumes";
  }
}

}  // namespace
