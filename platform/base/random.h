#pragma once
// The uniform random source of the current game run (one per engine, see services.h), seeded
// from the system until Seed is called, so tests repeat.
#include <cstdint>

namespace engine::random {

void Seed(uint64_t seed);
// a <= result < b; a when b <= a.
int Range(int a, int b);
// a <= result <= b (either end possible); a when a == b. Order of a and b does not matter.
float Range(float a, float b);
// 0 <= result < 1.
double Unit();

}  // namespace engine::random
