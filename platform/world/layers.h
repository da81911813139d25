#pragma once
// Layer masks: bit n stands for layer n (0 ... 31); -1 is every layer.
#include <cstdint>

namespace engine {

constexpr bool InLayerMask(int layer, int32_t mask) {
  return layer >= 0 && layer < 32 && (static_cast<uint32_t>(mask) >> layer & 1u) != 0;
}

}  // namespace engine
