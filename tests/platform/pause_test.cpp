// A paused engine: the frame reads input and runs the frame hook, and nothing of the game runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace {

struct Busy : engine::Component {
  // Must be set before the first unpaused step, since OnUpdate uses it unchecked.
  std::vector<std::string>* trace = nullptr;
  void OnUpdate() override { trace->push_back("update"); }
};

TEST(EnginePause, APausedFrameRunsOnlyTheFrameHookAndKeepsTheUserInterfaceOutOfIt) {
  engine::Engine eng;
  std::vector<std::string> trace;
  auto* busy = eng.CreateObject("busy")->AddComponent<Busy>();
  busy->trace = &trace;
  busy->Invoke("timed", 0, [&] { trace.push_back("timed"); });
  int routed = 0;
  // The router lambda captures nothing and reaches the local counter through this static pointer.
  static int* s_routed = nullptr;
  s_routed = &routed;
  eng.GetInput().SetPointerRouter([](engine::Input&) { ++*s_routed; });
  // Records "hook 1" when the delta is above zero, which holds even in paused frames although Time
  // stands still.
  eng.SetFrameHook([&](float delta) { trace.push_back("hook " + std::to_string(delta > 0)); });
  eng.SetPaused(true);
  eng.Post([&] { trace.push_back("posted"); });
  eng.GetInput().QueueTap({10, 10});
  const double time = eng.Time();
  eng.Step(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"hook 1", "hook 1"}));
  EXPECT_EQ(eng.Time(), time);
  EXPECT_EQ(routed, 0);
  EXPECT_EQ(eng.FrameCount(), 2u);
  eng.SetPaused(false);
  eng.Step();
  // The posted call and the due timer were kept, not dropped, during the pause; both run in the
  // first unpaused frame, after the hook.
  EXPECT_EQ(trace,
            (std::vector<std::string>{"hook 1", "hook 1", "hook 1", "posted", "update", "timed"}));
  EXPECT_EQ(routed, 1);
  EXPECT_GT(eng.Time(), time);
}

}  // namespace
