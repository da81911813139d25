#pragma once
// The main of a benchmark program that opens the game: a data folder of its own under the
// temporary folder (emptied first), the preference store in it, then the benchmarks. A
// benchmark whose world is not the one it measures (an empty catalogue, a scene that did not
// open) says so with FailBenchmark: its row shows the reason and the program exits with 1.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/prefs/pref_store.h"

inline std::set<std::string>& BenchmarkProblems() {
  static std::set<std::string> problems;
  return problems;
}

inline void FailBenchmark(benchmark::State& state, const std::string& problem) {
  BenchmarkProblems().insert(problem);
  state.SkipWithError(problem.c_str());
}

// 0, or 1 when a benchmark failed (each reason on standard error).
inline int RunGameBenchmarks(int argc, char** argv, const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  setenv("ZORVAN_DATA_DIR", dir.c_str(), 1);
  engine::OpenPrefs(dir / "prefs.sqlite3");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  engine::ClosePrefs();
  for (const std::string& p : BenchmarkProblems())
    std::fprintf(stderr, "%s: %s\n", name, p.c_str());
  return BenchmarkProblems().empty() ? 0 : 1;
}
