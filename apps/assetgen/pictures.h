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
// Only group g's symbol (with its soft edge), as PaintBallAt draws it over the ball.
void PaintSymbolAt(Canvas& c, P centre, float radius, int g);
void PaintTubeAt(Canvas& c, P centre, float scale);

std::vector<Picture> PaintPictures();
// The user-interface pictures under sprites/ui/ (ui_pictures.cpp).
std::vector<Picture> PaintUiPictures();
// The sizes the desktop's icon theme (hicolor) keeps an app's icon at, in pixels.
inline constexpr int kHicolorSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
// The app's icon at each of `sizes`, each at "<n>x<n>/apps/<name>.png" (the theme's layout).
// The 256 and 512 ones are sprites/ui/app_icon.png and app_icon_large.png.
std::vector<Picture> PaintHicolorIcons(const std::string& name, const std::vector<int>& sizes);
// The pictures of the player's help (help_pictures.cpp): the hint and extra-tube icons, the
// settings gear, the hint's arrow over a tube, and the ball looks that coins unlock.
std::vector<Picture> PaintHelpPictures();
// The ball looks besides the first: their names (folder names under sprites/balls/).
const std::vector<std::string>& BallLookNames();
// Group g's ball in look `look` (an index into BallLookNames), 100 x 100 px.
Canvas PaintLookBall(size_t look, int g);

}  // namespace assetgen
