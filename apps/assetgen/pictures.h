#pragma once
// The game's pictures, painted in code. Sizes are in pixels at 100 pixels per unit: a ball is
// 100 px across (48 px radius), so one world unit at scale 1.
#include <string>
#include <vector>

#include "apps/assetgen/canvas.h"
#include "apps/assetgen/palette.h"

namespace assetgen {

struct Picture {
  std::string path;  // under the assets folder
  Canvas canvas;
};

// A shaded ball of colour `rgb` without a symbol, 100 x 100 px.
Canvas PaintBallBody(unsigned rgb);
// Group g's ball: its colour and its symbol.
Canvas PaintGroupBall(int g);

// Group g's ball drawn onto c, centred at `centre` with `radius` (px), and a tube (130 x 460 px at
// scale 1) likewise, for the pictures that show the board.
void PaintBallAt(Canvas& c, P centre, float radius, int g);
void PaintTubeAt(Canvas& c, P centre, float scale);

std::vector<Picture> PaintPictures();
// The user-interface pictures under sprites/ui/ (ui_pictures.cpp).
std::vector<Picture> PaintUiPictures();

}  // namespace assetgen
