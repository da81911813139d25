// The frame loop's routine and timed-call step: one frame that advances 10,000 live routines and
// 1,000 timed calls, timed per routine step, and the heap allocations such a frame makes.
//
// Global operator new and delete are replaced by counting versions; after the benchmarks the
// program checks that, after warm-up, frames of waiting routines allocate nothing, and exits
// with 1 when they do.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/counting_allocator.h"
#include "platform/engine/engine.h"
#include "tasks/Zorvan_SimpleCoroutine.h"

namespace {

constexpr int kRoutines = 10000;
constexpr int kTimedCalls = 1000;
constexpr int kHosts = 100;  // the routines and calls are spread over this many components

struct Host : engine::Component {};

// What every routine and timed call waits for.
enum class Waiting {
  NextFrame,       // every routine steps and every timed call runs (and re-arms) each frame
  FarFuture,       // every routine and timed call waits for a time that never comes
  TaskEveryFrame,  // the runner's per-frame task: a test and an action per routine step
};

class World {
 public:
  World(Waiting waiting, int timedCalls) : waiting_(waiting) {
    engine::SetLogToStderr(false);
    for (int h = 0; h < kHosts; ++h) {
      engine::Object* o = eng_.CreateObject("host");
      hosts_.push_back(o->AddComponent<Host>());
      tasks_.push_back(Zorvan_SimpleCoroutine::Create(o, false));
    }
    for (int i = 0; i < kRoutines; ++i) StartRoutine(i % kHosts);
    for (int i = 0; i < timedCalls; ++i) Arm(hosts_[i % kHosts]);
    eng_.Step(3);  // warm-up: the scheduler's tables have reached their size
  }

  void Frame() { eng_.Step(); }
  uint64_t Steps() const { return steps_; }
  uint64_t Calls() const { return calls_; }

 private:
  static engine::Routine EveryFrame(uint64_t* steps) {
    while (true) {
      ++*steps;
      co_await engine::NextFrame();
    }
  }
  static engine::Routine Never(uint64_t* steps) {
    while (true) {
      ++*steps;
      co_await engine::WaitSeconds(1e9f);
    }
  }

  void StartRoutine(int host) {
    switch (waiting_) {
      case Waiting::NextFrame:
        hosts_[host]->StartRoutine(EveryFrame(&steps_));
        break;
      case Waiting::FarFuture:
        hosts_[host]->StartRoutine(Never(&steps_));
        break;
      case Waiting::TaskEveryFrame:
        tasks_[host]->CallCoroutineForEveryFrame([this] { return stop_; }, [this] { ++steps_; },
                                                 nullptr);
        break;
    }
  }

  void Arm(Host* host) {
    const float seconds = waiting_ == Waiting::FarFuture ? 1e9f : 0.0f;
    host->Invoke("tick", seconds, [this, host] {
      ++calls_;
      Arm(host);
    });
  }

  engine::Engine eng_;
  Waiting waiting_;
  std::vector<Host*> hosts_;
  std::vector<Zorvan_SimpleCoroutine*> tasks_;
  uint64_t steps_ = 0;
  uint64_t calls_ = 0;
  bool stop_ = false;
};

// The argument is the number of timed calls.
void RunFrames(benchmark::State& state, Waiting waiting) {
  World world(waiting, static_cast<int>(state.range(0)));
  const uint64_t allocationsBefore = g_allocations.load();
  for (auto _ : state) world.Frame();
  const uint64_t allocations = g_allocations.load() - allocationsBefore;
  const auto frames = static_cast<double>(state.iterations());
  state.counters["per_routine"] = benchmark::Counter(
      frames * kRoutines, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["calls_per_frame"] = static_cast<double>(world.Calls()) / frames;
}

struct Kind {
  Waiting waiting;
  const char* benchmark;
  const char* description;
};
const Kind kKinds[] = {
    {Waiting::NextFrame, "FrameRoutinesStepping", "routines stepping, timed calls re-arming"},
    {Waiting::FarFuture, "FrameRoutinesWaiting", "routines and timed calls waiting"},
    {Waiting::TaskEveryFrame, "FrameEveryFrameTasks", "per-frame tasks of the frame-task runner"},
};

void RegisterBenchmarks() {
  for (const Kind& kind : kKinds) {
    auto* b = benchmark::RegisterBenchmark(
        kind.benchmark,
        [waiting = kind.waiting](benchmark::State& state) { RunFrames(state, waiting); });
    b->ArgName("calls")->Arg(kTimedCalls)->Unit(benchmark::kMicrosecond);
    if (kind.waiting == Waiting::NextFrame) b->Arg(0);  // the routines' share alone
  }
}

// Heap allocations in 1,000 frames after warm-up, per kind of waiting.
bool CheckNoAllocations() {
  bool ok = true;
  for (const Kind& kind : kKinds) {
    World world(kind.waiting, kTimedCalls);
    const uint64_t before = g_allocations.load();
    for (int i = 0; i < 1000; ++i) world.Frame();
    const uint64_t allocations = g_allocations.load() - before;
    std::printf("heap allocations in 1000 frames (%s): %llu\n", kind.description,
                static_cast<unsigned long long>(allocations));
    ok = ok && allocations == 0;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  RegisterBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return CheckNoAllocations() ? 0 : 1;
}
