#pragma once
// Seeds of randomised tests: fixed, so a run repeats, printed, so a failure names the seed that
// replays it, and open to an override, so another seed can be tried or a failure replayed:
//   ZORVAN_TEST_SEED=12345 zorvan_tests_ads --gtest_filter=...
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

// The variable's value when it holds a whole number, else `fixed`; printed ("ZORVAN_TEST_SEED=7")
// and recorded as the test's property "seed" either way.
inline uint64_t TestSeed(uint64_t fixed, const char* variable = "ZORVAN_TEST_SEED") {
  uint64_t seed = fixed;
  if (const char* given = std::getenv(variable); given != nullptr && *given != '\0') {
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(given, &end, 10);
    if (errno == 0 && *end == '\0' && given[0] != '-') {
      seed = v;
    } else {
      std::printf("%s=%s is not a whole number; the fixed seed is used\n", variable, given);
    }
  }
  std::printf("%s=%llu\n", variable, static_cast<unsigned long long>(seed));
  std::fflush(stdout);
  ::testing::Test::RecordProperty("seed", std::to_string(seed));
  return seed;
}

}  // namespace testsupport
