#pragma once
// The main of a benchmark program that opens the game: a data folder of its own under the
// temporary folder (emptied first), the preference store in it, then the benchmarks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/prefs/pref_store.h"

inline void RunGameBenchmarks(int argc, char** argv, const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  setenv("ZORVAN_DATA_DIR", dir.c_str(), 1);
  engine::OpenPrefs(dir / "prefs.sqlite3");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  engine::ClosePrefs();
}
