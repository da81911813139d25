#pragma once
// Helpers over the engine's colours.
#include "platform/base/math.h"

namespace ColorExtensions {

constexpr engine::Color WithAlpha(engine::Color color, float a) {
  return {color.r, color.g, color.b, a};
}

}  // namespace ColorExtensions
