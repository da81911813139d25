// Latency of the preference store: one durable integer write, one read.
// The database lives in the data folder (ZORVAN_DATA_DIR to choose the disk), so the figures
// are those of the disk the game writes to.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/prefs/Zorvan_PrefManager.h"
#include "platform/base/paths.h"
#include "platform/prefs/pref_store.h"

namespace {

namespace fs = std::filesystem;

// Opens a scratch store for the benchmark's lifetime and removes it after.
class ScratchStore {
 public:
  ScratchStore() : file_(engine::DataDir() / ("bench-prefs-" + std::to_string(getpid()))) {
    engine::OpenPrefs(file_);
  }
  ~ScratchStore() {
    engine::ClosePrefs();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(file_) += suffix);
  }
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

 private:
  fs::path file_;
};

void BM_DurableIntWrite(benchmark::State& state) {
  ScratchStore store;
  int value = 0;
  for (auto _ : state) Zorvan_PrefManager::SetInt("Coins", ++value);
}
BENCHMARK(BM_DurableIntWrite)->Unit(benchmark::kMicrosecond);

void BM_IntRead(benchmark::State& state) {
  ScratchStore store;
  Zorvan_PrefManager::SetInt("Coins", 100);
  for (auto _ : state) benchmark::DoNotOptimize(Zorvan_PrefManager::GetInt("Coins", 0));
}
BENCHMARK(BM_IntRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
