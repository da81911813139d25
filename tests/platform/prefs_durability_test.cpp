// A writer process killed with SIGKILL at random moments loses no write it has finished.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "platform/base/random.h"
#include "platform/prefs/pref_store.h"
#include "support/test_seed.h"

namespace {

namespace fs = std::filesystem;

// Writes "w<i>" = i and then "last" = i for i = 1, 2, ... continuing where the store stands,
// and reports each i through `out` once both writes have returned. Never returns.
[[noreturn]] void RunWriter(const fs::path& file, int out) {
  engine::SqlitePrefStore store(file);
  for (int32_t i = store.GetInt("last") + 1; i < 10'000'000; ++i) {
    store.SetInt(fmt::format("w{}", i), i);
    store.SetInt("last", i);
    if (write(out, &i, sizeof i) != sizeof i) break;
  }
  _exit(1);
}

// Reads one report; false at the end of the stream.
bool ReadReport(int in, int32_t& value) {
  size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&value);
  while (got < sizeof value) {
    const ssize_t n = read(in, bytes + got, sizeof value - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

// Twenty rounds of `writer` in a child process on one store file, each child killed at a random
// moment after a random number of its reports; after each kill `check(store, round, confirmed)`
// looks at the store with the last value a report confirmed. Returns that value.
template <class Check>
int32_t KillWriterTwentyTimes(const char* name, uint64_t seed, void (*writer)(const fs::path&, int),
                              Check check) {
  engine::random::Seed(seed);
  const fs::path dir = fs::path(::testing::TempDir()) / fmt::format("{}_{}", name, getpid());
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.sqlite3";
  int32_t confirmed = 0;
  for (int round = 0; round < 20 && !::testing::Test::HasFatalFailure(); ++round) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
      ADD_FAILURE() << "pipe";
      break;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(pipeFds[0]);
      writer(file, pipeFds[1]);
      _exit(1);
    }
    close(pipeFds[1]);
    // Let it finish a random number of writes, then kill it at a random moment after that.
    const int before = engine::random::Range(1, 30);
    int32_t value = 0;
    for (int n = 0; n < before && ReadReport(pipeFds[0], value); ++n) confirmed = value;
    usleep(static_cast<useconds_t>(engine::random::Range(0, 4000)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";
    while (ReadReport(pipeFds[0], value)) confirmed = value;
    close(pipeFds[0]);

    engine::SqlitePrefStore store(file);
    SCOPED_TRACE(fmt::format("round {}, seed {}", round, seed));
    check(store, confirmed);
  }
  fs::remove_all(dir);
  return confirmed;
}

TEST(PrefStoreDurability, NoFinishedWriteIsLostWhenTheWriterIsKilled) {
  const int32_t confirmed =
      KillWriterTwentyTimes("zorvan_prefs_durability", testsupport::TestSeed(20261225), RunWriter,
                            [](engine::SqlitePrefStore& store, int32_t confirmed) {
                              ASSERT_TRUE(store.Persistent());
                              EXPECT_EQ(store.IntegrityCheck(), "ok");
                              const int32_t last = store.GetInt("last");
                              ASSERT_GE(last, confirmed);
                              for (int32_t i = 1; i <= last; ++i)
                                ASSERT_EQ(store.GetInt(fmt::format("w{}", i), -1), i);
                            });
  EXPECT_GT(confirmed, 20);
}

// Each batch writes "b<i>" = i and "lastBatch" = i; the reports say which batches committed.
[[noreturn]] void RunBatchWriter(const fs::path& file, int out) {
  engine::SqlitePrefStore store(file);
  for (int32_t i = store.GetInt("lastBatch") + 1; i < 10'000'000; ++i) {
    engine::PrefBatch batch(store);
    store.SetInt(fmt::format("b{}", i), i);
    store.SetInt("lastBatch", i);
    batch.Commit();
    if (write(out, &i, sizeof i) != sizeof i) break;
  }
  _exit(1);
}

// A batch killed at any moment lands whole or not at all: no "b<i>" without its "lastBatch".
TEST(PrefStoreDurability, ABatchKilledAtAnyMomentLandsWholeOrNotAtAll) {
  const int32_t confirmed = KillWriterTwentyTimes(
      "zorvan_prefs_batches", testsupport::TestSeed(20261226), RunBatchWriter,
      [](engine::SqlitePrefStore& store, int32_t confirmed) {
        const int32_t last = store.GetInt("lastBatch");
        ASSERT_GE(last, confirmed);
        ASSERT_FALSE(store.Has(fmt::format("b{}", last + 1))) << "half a batch landed";
        ASSERT_EQ(store.GetInt(fmt::format("b{}", last), -1), last);
      });
  EXPECT_GT(confirmed, 20);
}

}  // namespace
