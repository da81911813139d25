// The player's help against its budget: a hint must be found within 16 ms and 4 MB for any
// state reachable in the shipped levels, and the solvability check after a move must cost the
// frame little (nothing at all once it has finished).
//   zorvan_bench_hint [seed (1)] [playouts per level (1)]
// 1. the search from scratch (a fresh analysis run to its end) for every state along the stored
//    solutions of all 3000 shipped levels: time, heap peak of the search, states expanded, and the
//    states that cost the most (the program fails when one expands more than kExpandedLimit: the
//    count does not depend on the machine's load, the time does);
// 2. the same for the states of random playouts of every level;
// 1 and 2 again with only the hint's waiting budget, as the hint button on a board the frames
//    have not worked on yet: how many answers are still proved shortest;
// 3. the check in the game: the time of one frame's slice of the analysis, the slices a move
//    takes, and the heap allocations of game frames without a search step (the program fails
//    when there is one).
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "apps/composition/Registration.h"
#include "bench/support/busiest_level.h"
#include "core/controller/LevelAutoplay.h"
#include "core/controller/Zorvan_LevelManager.h"
#include "core/game/Zorvan_GameManager.h"
#include "core/levels/Zorvan_ResourceManager.h"
#include "core/prefs/PrefKeys.h"
#include "core/solver/analysis.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/pref_store.h"
#include "support/shipped_levels.h"

// Heap use of the program: allocations counted, bytes live and their peak.
namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};

void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const size_t live = g_live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  size_t peak = g_peak.load();
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
  return p;
}
void Free(void* p) {
  if (p == nullptr) return;
  g_live.fetch_sub(malloc_usable_size(p));
  std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Free(p);
}
void operator delete[](void* p) noexcept {
  Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Free(p);
}

namespace {

using namespace zorvan::solver;
using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 16;
constexpr size_t kBudgetBytes = size_t{4} << 20;
// The most states a search run to its end may expand at a state along the stored solutions:
// the worst measured (35,412, on the levels before they were regenerated for the players' curve;
// now Hard 957 from its start, 22,549) and a little room.
constexpr size_t kExpandedLimit = 36'000;

using Shipped = benchsupport::ShippedLevel;

std::vector<Shipped> ShippedLevels() {
  return benchsupport::ReadShippedLevels();
}

template <class T>
T At(std::vector<T> v, double q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T{} : v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))];
}

// Hints from scratch for a set of states: each a fresh analysis run to its end, as the hint
// button would if nothing had been worked on before.
struct HintFigures {
  std::vector<double> ms;
  std::vector<size_t> bytes;
  std::vector<size_t> expanded;
  int overTime = 0, overMemory = 0, overWait = 0, shortest = 0, solvable = 0, unsolvable = 0,
      undecided = 0;
  double worstMs = 0;
  std::string worst;
  struct Costly {
    size_t expanded;
    double ms;
    std::string name;
  };
  std::vector<Costly> costly;  // the states that expanded the most, most first

  // `toTheEnd`: the search runs until it has proved what it can; else only the waiting budget
  // of a hint asked for at once (the game's hint button on a board not yet worked on).
  bool toTheEnd = true;

  void Measure(const Board& board, const std::string& name) {
    const size_t before = g_live.load();
    g_peak.store(before);
    const auto t0 = Clock::now();
    Analysis a;
    a.Restart(board);
    if (toTheEnd) {
      while (a.Step(a.Budget().waitExpansions)) {
      }
    } else {
      a.Finish();
    }
    const double t = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const size_t peak = g_peak.load() - before;
    ms.push_back(t);
    bytes.push_back(peak);
    expanded.push_back(a.Expanded());
    overTime += t > kBudgetMs;
    overMemory += peak > kBudgetBytes;
    overWait += !a.Finished();
    switch (a.GetVerdict()) {
      case Analysis::Verdict::Solvable:
        ++solvable;
        shortest += a.BestHint() ? a.BestHint()->shortest : 1;
        break;
      case Analysis::Verdict::Unsolvable:
        ++unsolvable;
        break;
      case Analysis::Verdict::Unknown:
        ++undecided;
        break;
    }
    if (t > worstMs) {
      worstMs = t;
      worst = name;
    }
    constexpr size_t kCostly = 5;
    const Costly c{a.Expanded(), t, name};
    const auto at = std::find_if(costly.begin(), costly.end(),
                                 [&](const Costly& o) { return o.expanded < c.expanded; });
    if (costly.size() < kCostly || at != costly.end()) {
      costly.insert(at, c);
      if (costly.size() > kCostly) costly.pop_back();
    }
  }

  void Print() const {
    std::printf(
        "states     %zu: %d solvable (%d with the hint proved shortest), %d proved "
        "unsolvable, %d undecided\n",
        ms.size(), solvable, shortest, unsolvable, undecided);
    std::printf("time       p50 %7.3f ms   p99 %7.3f ms   max %7.3f ms (%s); over %.0f ms: %d\n",
                At(ms, 0.5), At(ms, 0.99), At(ms, 1.0), worst.c_str(), kBudgetMs, overTime);
    std::printf("heap peak  p50 %7.3f MB   p99 %7.3f MB   max %7.3f MB; over 4 MB: %d\n",
                At(bytes, 0.5) / 1e6, At(bytes, 0.99) / 1e6, At(bytes, 1.0) / 1e6, overMemory);
    std::printf("expanded   p50 %7zu      p99 %7zu      max %7zu; not finished: %d\n",
                At(expanded, 0.5), At(expanded, 0.99), At(expanded, 1.0), overWait);
    std::printf("most expanded:");
    for (const Costly& c : costly)
      std::printf(" %s %zu (%.1f ms);", c.name.c_str(), c.expanded, c.ms);
    std::printf("\n");
  }
};

// Failures: no state measured, or (run to its end) a state expanded over kExpandedLimit.
int AlongStoredSolutions(const std::vector<Shipped>& levels, bool toTheEnd) {
  std::printf("== %s at every state along the stored solutions\n",
              toTheEnd ? "the search run to its end" : "the hint asked for at once");
  HintFigures f;
  f.toTheEnd = toTheEnd;
  for (const auto& l : levels) {
    Board b = l.board;
    for (size_t k = 0; k < l.solution.size(); ++k) {
      f.Measure(b, l.name + " move " + std::to_string(k));
      Apply(b, l.solution[k]);
    }
  }
  f.Print();
  if (f.ms.empty()) {
    std::fprintf(stderr, "zorvan_bench_hint: no state was measured\n");
    return 1;
  }
  const size_t most = At(f.expanded, 1.0);
  if (toTheEnd && most > kExpandedLimit) {
    std::fprintf(stderr, "zorvan_bench_hint: a search expanded %zu states, over the limit %zu\n",
                 most, kExpandedLimit);
    return 1;
  }
  return 0;
}

void AlongRandomPlayouts(const std::vector<Shipped>& levels, uint64_t seed, int playouts,
                         bool toTheEnd) {
  std::printf(
      "\n== %s at every state of random playouts (seed %llu, %d a level, up to 40 "
      "moves, to a win or no move)\n",
      toTheEnd ? "the search run to its end" : "the hint asked for at once",
      static_cast<unsigned long long>(seed), playouts);
  std::mt19937_64 rng(seed);
  HintFigures f;
  f.toTheEnd = toTheEnd;
  for (const auto& l : levels) {
    for (int p = 0; p < playouts; ++p) {
      Board b = l.board;
      for (int k = 0; k < 40 && !IsWon(b); ++k) {
        const std::vector<Move> legal = LegalMoves(b);
        if (legal.empty()) break;
        Apply(b, legal[rng() % legal.size()]);
        f.Measure(b, l.name + " playout move " + std::to_string(k + 1));
      }
    }
  }
  f.Print();
}

// The check as the game runs it: Hard levels played through the input path with random legal
// moves; every frame timed, its allocations counted, by whether the analysis took a slice.
int InTheGame(uint64_t seed) {
  std::printf("== the check on the game's frames (Hard levels, random moves, seed %llu)\n",
              static_cast<unsigned long long>(seed));
  const auto dir = std::filesystem::temp_directory_path() / "zorvan_bench_hint";
  std::filesystem::remove_all(dir);
  engine::SetLogToStderr(false);
  engine::OpenPrefs(dir / "prefs.sqlite3");
  PrefKeys::WriteFlag(PrefKeys::IS_FIRST_TIME, false);
  PrefKeys::WriteFlag(PrefKeys::TIMER_ENABLED, false);
  int failures = 0;
  {
    engine::Engine eng;
    RegisterGameComponents();
    {
      const engine::LogCapture log;
      if (!eng.LoadSceneNow("Zorvan_Main")) {  // the catalogue, before a level is chosen from it
        std::fprintf(stderr, "zorvan_bench_hint: the game scene did not open%s\n",
                     benchsupport::FirstError(log).c_str());
        return 1;
      }
    }
    std::mt19937_64 rng(seed);
    std::vector<double> stepFrameUs, idleFrameUs;
    std::vector<int> slicesPerMove;
    uint64_t idleAllocations = 0;
    size_t idleFrames = 0;
    for (int game = 0; game < 20; ++game) {
      const engine::LogCapture log;
      const int no = 1 + static_cast<int>(rng() % 1000);
      const Level chosen = Zorvan_ResourceManager::GetLevel(GameMode::Hard, no);
      if (chosen.IsEmpty()) {
        std::fprintf(stderr, "zorvan_bench_hint: the catalogue has no Hard level %d\n", no);
        return 1;
      }
      MyGame::Zorvan_GameManager::LoadGameData = {GameMode::Hard, chosen};
      const bool opened = eng.LoadSceneNow("Zorvan_Main");
      eng.Step(2);
      const std::string problem =
          opened ? benchsupport::BoardProblem(GameMode::Hard, chosen, log)
                 : "the game scene did not open" + benchsupport::FirstError(log);
      if (!problem.empty()) {
        std::fprintf(stderr, "zorvan_bench_hint: %s\n", problem.c_str());
        return 1;
      }
      for (int move = 0; move < 30; ++move) {
        auto* level = Zorvan_LevelManager::Instance();
        if (level == nullptr || level->CurrentState() != Zorvan_LevelManager::State::Playing) break;
        int slices = 0;
        // The move's slices, then its flights and effects (half a second), then steady frames.
        for (int frame = 0; frame < 400; ++frame) {
          const bool working = !level->BoardAnalysis().Finished();
          if (!working && frame >= 30) break;
          const auto t0 = Clock::now();
          eng.Step();
          const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
          if (working) {
            stepFrameUs.push_back(us);
            ++slices;
          }
        }
        for (int frame = 0; frame < 30; ++frame) {
          const uint64_t a0 = g_allocations.load();
          const auto t0 = Clock::now();
          eng.Step();
          const auto t1 = Clock::now();
          idleAllocations += g_allocations.load() - a0;
          idleFrameUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
          ++idleFrames;
        }
        slicesPerMove.push_back(slices);
        const std::vector<Move> legal = LegalMoves(level->CurrentBoard());
        if (legal.empty()) break;
        const Move m = legal[rng() % legal.size()];
        autoplay::TapHolder(*level, m.from);
        autoplay::TapHolder(*level, m.to);
      }
    }
    std::printf(
        "frames with a slice of the analysis (%zu): p50 %.0f us, p99 %.0f us, max %.0f "
        "us\n",
        stepFrameUs.size(), At(stepFrameUs, 0.5), At(stepFrameUs, 0.99), At(stepFrameUs, 1.0));
    std::printf("slices a move takes (%zu moves): p50 %d, p99 %d, max %d\n", slicesPerMove.size(),
                At(slicesPerMove, 0.5), At(slicesPerMove, 0.99), At(slicesPerMove, 1.0));
    std::printf(
        "steady frames after each move, the analysis done (%zu): p50 %.1f us, p99 %.1f "
        "us; %llu heap allocations\n",
        idleFrames, At(idleFrameUs, 0.5), At(idleFrameUs, 0.99),
        static_cast<unsigned long long>(idleAllocations));
    if (idleAllocations != 0) ++failures;
  }
  engine::ClosePrefs();
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
  const int playouts = argc > 2 ? std::atoi(argv[2]) : 1;
  std::vector<Shipped> levels;
  try {
    levels = ShippedLevels();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvan_bench_hint: %s\n", e.what());
    return 1;
  }
  std::printf("budget: %.0f ms and 4 MB a hint; %zu levels\n\n", kBudgetMs, levels.size());
  int failures = 0;
  for (const bool toTheEnd : {true, false}) {
    failures += AlongStoredSolutions(levels, toTheEnd);
    AlongRandomPlayouts(levels, seed, playouts, toTheEnd);
    std::printf("\n");
  }
  failures += InTheGame(seed);
  return failures == 0 ? 0 : 1;
}
