/*
 * Cuts integers to a multiple of a power of ten by integer division, which drops the lower digits.
 */
#include "tasks/PrimitiveExtensions.h"

#include <cmath>

namespace PrimitiveExtensions {

int32_t FloorTo(int32_t value, int digit) {
  const float power = std::pow(10.0f, static_cast<float>(digit));
  if (power < 1) {
    return value;
  }
  // Tested before the cast, since converting a float beyond the int32_t range is undefined.
  if (power > 2147483647.0f) {
    return 0;
  }
  const auto p = static_cast<int32_t>(power);
  return value / p * p;
}

}  // namespace PrimitiveExtensions
