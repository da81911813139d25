// The time to make a day's puzzle (deal, prove, rate, compare with the catalogue), over the 365
// days from 2027-01-01, with the shipped catalogue: median and worst of the 365 in counters, and
// the most deals a day needed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <vector>

#include "core/solver/daily.h"
#include "support/shipped_levels.h"

namespace {

using namespace zorvan::solver;

std::vector<Board> g_catalogue;

void BM_DailyPuzzleYear(benchmark::State& state) {
  const int64_t first = DayNumber({2027, 1, 1});
  std::vector<double> ms;
  int most_deals = 0;
  for (auto _ : state) {
    ms.clear();
    for (int64_t day = first; day < first + 365; ++day) {
      const auto start = std::chrono::steady_clock::now();
      const DailyPuzzle p = MakeDailyPuzzle(DateOfDay(day), g_catalogue);
      ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      most_deals = std::max(most_deals, p.deals);
      benchmark::DoNotOptimize(p);
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
  state.counters["most_deals"] = most_deals;
}
BENCHMARK(BM_DailyPuzzleYear)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DailyPuzzleOneDay(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakeDailyPuzzle({2027, 6, 1}, g_catalogue));
}
BENCHMARK(BM_DailyPuzzleOneDay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  try {
    for (auto& level : benchsupport::ReadShippedLevels()) g_catalogue.push_back(level.board);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvan_bench_daily: %s\n", e.what());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
