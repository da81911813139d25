#pragma once
// Helpers over integers.
#include <cstdint>

namespace PrimitiveExtensions {

// value cut toward zero to a multiple of 10^digit: FloorTo(1234, 2) is 1200, FloorTo(-1234, 2)
// is -1200. Meant for digit 0 ... 9; a negative digit leaves value as it is and a digit of 10 or
// more gives 0, since no 32-bit value reaches 10^10.
int32_t FloorTo(int32_t value, int digit);

}  // namespace PrimitiveExtensions
