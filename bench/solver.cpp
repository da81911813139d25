// Solver and level generator figures:
//   zorvan_bench_solver [deals (100)] [seed (1)]
// 1. the 20 hardest shipped levels (longest stored solutions): time and states expanded;
// 2. random deals of 12 colours in 14 holders of 4 (two empty): time, memory, solution lengths,
//    how often the length was proven shortest, how many have no solution;
// 3. the generator's levels per second on one thread (each dealt, solved and rated by the player
//    model), by the wall clock and by CPU time.
// Fails (exit status 1) when the shipped levels cannot be read or hold none, or the generator
// makes no levels.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/solver/deal.h"
#include "core/solver/generator.h"
#include "core/solver/solver.h"
#include "support/shipped_levels.h"

namespace {

using namespace zorvan::solver;

using Shipped = benchsupport::ShippedLevel;

std::vector<Shipped> HardestShipped(size_t count) {
  std::vector<Shipped> all = benchsupport::ReadShippedLevels();
  std::stable_sort(all.begin(), all.end(), [](const Shipped& a, const Shipped& b) {
    return a.storedLength > b.storedLength;
  });
  all.resize(std::min(count, all.size()));
  return all;
}

template <class T>
T At(std::vector<T> v, double q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T{} : v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))];
}

void BenchShipped() {
  std::printf("== the 20 hardest shipped levels\n");
  std::vector<double> times;
  std::vector<size_t> expanded;
  for (const auto& s : HardestShipped(20)) {
    const SolveResult r = Solve(s.board);
    times.push_back(r.seconds);
    expanded.push_back(r.states_expanded);
    std::printf("%-12s %2zu moves%s (stored %d)  %8zu states expanded  %7.2f ms  %5.1f MB\n",
                s.name.c_str(), r.moves.size(), r.proven_optimal ? ", shortest" : "",
                s.storedLength, r.states_expanded, r.seconds * 1e3, r.peak_memory_bytes / 1e6);
  }
  std::printf("time median %.2f ms, max %.2f ms; states expanded median %zu, max %zu\n",
              At(times, 0.5) * 1e3, At(times, 1.0) * 1e3, At(expanded, 0.5), At(expanded, 1.0));
}

void BenchDeals(int deals, uint64_t seed) {
  std::printf("\n== %d random deals, 12 colours in 14 holders of 4 (seed %llu)\n", deals,
              static_cast<unsigned long long>(seed));
  Random random(seed);
  std::vector<double> times, unsolvable_times;
  std::vector<size_t> memory, expanded;
  std::vector<int> lengths;
  int proven = 0, none = 0, unknown = 0;
  for (int i = 0; i < deals; ++i) {
    const SolveResult r = Solve(RandomDeal(12, 2, 4, random));
    times.push_back(r.seconds);
    memory.push_back(r.peak_memory_bytes);
    expanded.push_back(r.states_expanded);
    if (r.status == SolveStatus::Solved) {
      lengths.push_back(static_cast<int>(r.moves.size()));
      proven += r.proven_optimal;
    } else if (r.status == SolveStatus::NoSolution) {
      ++none;
      unsolvable_times.push_back(r.seconds);
    } else {
      ++unknown;
    }
  }
  std::printf("time       median %7.2f ms   p90 %7.2f ms   max %7.2f ms\n", At(times, 0.5) * 1e3,
              At(times, 0.9) * 1e3, At(times, 1.0) * 1e3);
  std::printf("memory     median %7.1f MB   max %7.1f MB\n", At(memory, 0.5) / 1e6,
              At(memory, 1.0) / 1e6);
  std::printf("expanded   median %7zu      max %7zu\n", At(expanded, 0.5), At(expanded, 1.0));
  std::printf("moves      min %d  median %d  max %d\n", At(lengths, 0.0), At(lengths, 0.5),
              At(lengths, 1.0));
  std::printf("solved %zu (proven shortest %d), no solution %d, budget out %d\n", lengths.size(),
              proven, none, unknown);
  if (none > 0) {
    std::printf("no-solution proofs: max %.2f ms\n", At(unsolvable_times, 1.0) * 1e3);
  }
}

// False when a plan made no levels: its figure would measure nothing.
bool BenchGenerator() {
  std::printf("\n== generator, one thread\n");
  const std::vector<ModePlan> plans = {
      {"Easy", {{2, 12}, {3, 5}, {2, 2}, 300}},
      {"Normal", {{6, 40}, {5, 8}, {2, 2}, 300}},
      {"Hard", {{16, 100}, {8, 12}, {2, 2}, 100}},
  };
  bool ok = true;
  for (const auto& plan : plans) {
    GeneratorOptions options;
    options.seed = 3;
    options.pool = 1;  // every kept board becomes a level: dealing, solving and rating per level
    const auto started = std::chrono::steady_clock::now();
    const std::clock_t cpuStarted = std::clock();
    const auto modes = Generate({plan}, options);
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // CPU time too: on a shared machine the wall clock also counts the time others had the core.
    const double cpu = static_cast<double>(std::clock() - cpuStarted) / CLOCKS_PER_SEC;
    const auto n = static_cast<double>(modes[0].levels.size());
    std::printf(
        "%-7s %4zu levels (%d dealt) in %6.2f s (%6.2f s CPU): %7.0f levels/s, %7.0f per CPU "
        "second\n",
        plan.name.c_str(), modes[0].levels.size(), modes[0].dealt, s, cpu, n / s, n / cpu);
    if (modes[0].levels.empty()) {
      std::fprintf(stderr, "zorvan_bench_solver: the generator made no %s levels\n",
                   plan.name.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int deals = argc > 1 ? std::atoi(argv[1]) : 100;
  const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  if (deals < 1) {
    std::fprintf(stderr, "zorvan_bench_solver: deals must be 1 or more (not \"%s\")\n", argv[1]);
    return 2;
  }
  try {
    BenchShipped();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvan_bench_solver: %s\n", e.what());
    return 1;
  }
  BenchDeals(deals, seed);
  return BenchGenerator() ? 0 : 1;
}
