// The board's costs: parsing the shipped level files at start-up, and one headless frame of the
// busiest shipped level (the most holders, then the most balls: Hard 681, 14 holders, 48 balls)
// with every ball in flight, with the heap allocations such frames make. A benchmark fails (the
// program exits with 1) when the files hold no levels or errors, or its board is not that
// level's whole board.
//
//   build/release/bench/zorvan_bench_board
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "apps/composition/Registration.h"
#include "bench/support/busiest_level.h"
#include "bench/support/counting_allocator.h"
#include "bench/support/game_bench_main.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/LevelData.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/PrefKeys.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/prefs/pref_store.h"

namespace {

const char* const kFiles[] = {"levels/Easy.json", "levels/Normal.json", "levels/Hard.json"};

// The shipped level files as start-up reads them: text already loaded, every rule checked.
struct ShippedLevelTexts {
  engine::Engine eng;
  std::string texts[3];
  size_t bytes = 0;
  std::string problem;  // a file that cannot be read
  ShippedLevelTexts() {
    try {
      for (int i = 0; i < 3; ++i) {
        texts[i] = eng.Scenes().ReadText(kFiles[i]);
        bytes += texts[i].size();
      }
    } catch (const std::exception& e) {
      problem = e.what();
    }
  }
};

// What the catalogue does at start-up: ReadLevelFile with the shipped limits.
void BM_ParseShippedLevelFiles(benchmark::State& state) {
  const ShippedLevelTexts files;
  if (!files.problem.empty()) return FailBenchmark(state, files.problem);
  const LevelLimits limits;  // the shipped figures: 4 balls a holder, 14 holders
  size_t levels = 0;
  std::string firstError;
  for (auto _ : state) {
    levels = 0;
    firstError.clear();
    for (int i = 0; i < 3; ++i) {
      const LevelFile read = ReadLevelFile(files.texts[i], kFiles[i], limits);
      levels += read.levels.size();
      if (!read.errors.empty() && firstError.empty()) firstError = read.errors.front();
    }
    benchmark::DoNotOptimize(levels);
  }
  if (!firstError.empty()) return FailBenchmark(state, "the shipped level files: " + firstError);
  if (levels == 0) return FailBenchmark(state, "the shipped level files hold no levels");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.bytes));
  state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_ParseShippedLevelFiles)->Unit(benchmark::kMillisecond);

// The general record reader on the same files (no level rules): the cost of the path that
// builds the message when a file has a problem.
void BM_ParseShippedLevelFilesGeneralReader(benchmark::State& state) {
  const ShippedLevelTexts files;
  if (!files.problem.empty()) return FailBenchmark(state, files.problem);
  size_t levels = 0;
  for (auto _ : state) {
    levels = 0;
    for (int i = 0; i < 3; ++i)
      levels += engine::ReadJsonRecord<LevelGroup>(files.texts[i], kFiles[i]).levels.size();
    benchmark::DoNotOptimize(levels);
  }
  if (levels == 0) return FailBenchmark(state, "the shipped level files hold no levels");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.bytes));
  state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_ParseShippedLevelFilesGeneralReader)->Unit(benchmark::kMillisecond);

// Opens the game scene on the busiest Hard level; `problem` says why it is not (empty when it
// is).
struct BusiestLevel {
  engine::Engine eng;
  Level level;
  std::string problem;
  BusiestLevel() {
    const engine::LogCapture log;
    // No countdown: the time-is-up card would come up within the measured frames.
    PrefKeys::WriteFlag(PrefKeys::TIMER_ENABLED, false);
    RegisterGameComponents();
    MyGame::Zorvan_GameManager::LoadGameData = {GameMode::Easy, {}};
    eng.LoadSceneNow("Zorvan_Main");
    level = benchsupport::BusiestLevel(GameMode::Hard);
    if (!level.IsEmpty()) {
      MyGame::Zorvan_GameManager::LoadGam2({GameMode::Hard, level}, false, 1);
      eng.Step();
    }
    problem = benchsupport::BoardProblem(GameMode::Hard, level, log);
    // The solvability check of the opened board runs a slice a frame until it has its answer
    // (the hint benchmark's figure); the frames measured here come after it.
    for (int frame = 0; problem.empty() && frame < 1000; ++frame) {
      if (Controller().BoardAnalysis().Finished()) break;
      eng.Step();
    }
  }
  Zorvan_LevelManager& Controller() { return *Zorvan_LevelManager::Instance(); }
  // Every ball flies to its holder's hover point and back down: `waypoints` 1 or 2.
  size_t LaunchAll(int waypoints) {
    size_t n = 0;
    for (const auto& h : Controller().Holders()) {
      for (size_t i = 0; i < h->Balls().size(); ++i) {
        const engine::Vec2 up = h->PendingPoint();
        const engine::Vec2 slot = h->GetBallPosition(static_cast<int>(i));
        if (waypoints == 1) {
          h->Balls()[i]->Move({up});
        } else {
          h->Balls()[i]->Move({up, slot});
        }
        ++n;
      }
    }
    return n;
  }
};

// Flights of one waypoint last 8 frames at 60 fps; they are relaunched (untimed) every 6.
void BM_FrameWithEveryBallInFlight(benchmark::State& state) {
  engine::SetLogToStderr(false);
  BusiestLevel level;
  if (!level.problem.empty()) return FailBenchmark(state, level.problem);
  level.LaunchAll(1);
  level.eng.Step(10);  // warm-up: the first flights to end size the scheduler's tables
  size_t balls = level.LaunchAll(1);
  level.eng.Step(2);
  uint64_t allocations = 0;
  int64_t frames = 0;
  int sinceLaunch = 0;
  for (auto _ : state) {
    if (++sinceLaunch == 6) {
      state.PauseTiming();
      balls = level.LaunchAll(1);
      sinceLaunch = 0;
      state.ResumeTiming();
    }
    const uint64_t before = g_allocations.load();
    level.eng.Step();
    allocations += g_allocations.load() - before;
    ++frames;
  }
  state.SetLabel(benchsupport::Describe(GameMode::Hard, level.level));
  state.counters["balls_in_flight"] = static_cast<double>(balls);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWithEveryBallInFlight)->Unit(benchmark::kMicrosecond);

// Two-waypoint flights (a move between holders): the frame in which a ball reaches its first
// waypoint starts the next one, which allocates that waypoint's routine.
void BM_FramesOfTwoWaypointFlights(benchmark::State& state) {
  engine::SetLogToStderr(false);
  BusiestLevel level;
  if (!level.problem.empty()) return FailBenchmark(state, level.problem);
  uint64_t allocations = 0;
  size_t waypointsStarted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const size_t balls = level.LaunchAll(2);
    state.ResumeTiming();
    const uint64_t before = g_allocations.load();
    level.eng.Step(16);  // both waypoints, 8 frames each
    allocations += g_allocations.load() - before;
    waypointsStarted += balls;  // the second waypoint of each ball starts inside these frames
  }
  state.counters["allocs_per_waypoint"] =
      static_cast<double>(allocations) / static_cast<double>(waypointsStarted);
}
BENCHMARK(BM_FramesOfTwoWaypointFlights)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunGameBenchmarks(argc, argv, "zorvan_bench_board");
}
