#pragma once
// Where a banner sits on the screen: the one position type of the network, of the ad service's
// interface (ads/api/AdTypes.h) and of scene settings, which store the integer.
#include <cstdint>

namespace adnet {

enum class BannerPosition : int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};

}  // namespace adnet
