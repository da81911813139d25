#pragma once
// The game's pictures, painted in code. Sizes are in pixels at 100 pixels per unit: a ball is
// 100 px across (48 px radius), so one world unit at scale 1.
#include <string>
#include <vector>

#include "apps/assetgen/canvas.h"

namespace assetgen {

struct Picture {
  std::string path;  // under the assets folder
  Canvas canvas;
};

// The number of colour groups with a picture of their own.
constexpr int kGroupCount = 12;

std::vector<Picture> PaintPictures();

}  // namespace assetgen
