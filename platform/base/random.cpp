#include "platform/base/random.h"

#include <random>

#include "platform/base/services.h"

namespace engine::random {
namespace {

// Each game run has its own source, seeded from the system until Seed is called.
struct RunSource {
  std::mt19937_64 source{std::random_device{}()};
};

std::mt19937_64& Source() {
  return CurrentServices().Get<RunSource>().source;
}

}  // namespace

void Seed(uint64_t seed) {
  Source().seed(seed);
}

double Unit() {
  return static_cast<double>(Source()() >> 11) * 0x1.0p-53;
}

int Range(int a, int b) {
  if (b <= a) return a;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Rejection sampling keeps the pick uniform for every span.
  const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  uint64_t r = 0;
  do {
    r = Source()();
  } while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Range(float a, float b) {
  // Uniform over [0, 1] inclusive, so both ends can come out.
  const double t = static_cast<double>(Source()() >> 11) / static_cast<double>((1ULL << 53) - 1);
  return static_cast<float>(a + (static_cast<double>(b) - a) * t);
}

}  // namespace engine::random
