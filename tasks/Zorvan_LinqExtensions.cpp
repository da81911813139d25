/*
 * Works out the falling weights behind the weighted random pick: one function sums them to bound
 * the draw, the other walks the same weights to turn the draw into a position.
 */
#include "tasks/Zorvan_LinqExtensions.h"

#include <algorithm>

namespace Zorvan_LinqExtensions {

float ReduceFactorWeightSum(int n, float factor) {
  double sum = 0;
  float weight = 1;
  for (int j = 0; j < std::max(n, 1); ++j) {
    sum += weight;
    weight *= factor;
  }
  return static_cast<float>(sum);
}

int ReduceFactorPosition(int n, float factor, float r) {
  float weight = 1;
  for (int j = 0; j < n; ++j) {
    // With factor 0.5, n 3 and r 1.2, r becomes 0.2 and then -0.3, so the position is 1.
    r -= weight;
    if (r <= 0) {
      return j;
    }
    weight *= factor;
  }
  return -1;
}

}  // namespace Zorvan_LinqExtensions
