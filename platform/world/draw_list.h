#pragma once
// What a drawing backend draws, gathered from the world without drawing anything: a camera's
// view (the main camera's unless another is given) and every visible picture, back to front. The
// engine core never draws; a backend calls BuildDrawList in its Draw and puts the items on screen.
//
// Order: by sorting order, then farther first (larger world z), then creation order; an
// outline's grown shape lies just below its sprite, its ring just above. Objects on layers
// outside the camera's culling mask, disabled renderers, hidden outlines and renderers without a
// sprite are left out.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/world/sprite.h"

namespace engine {

class Camera;

struct SpriteDraw {
  const Sprite* sprite = nullptr;  // never null in a built list
  // From the sprite's own units (Sprite::LocalBounds) to world units.
  Mat4 world;
  Color color;  // multiplies the picture's pixels
  bool flipX = false;
  bool flipY = false;
  bool silhouette = false;  // only the picture's shape, filled with `color` (an outline)
  int32_t sortingOrder = 0;
};

// One element of the user interface, drawn after the world in list order (back to front).
// Positions are window pixels, origin top left; the canvas has already scaled the reference
// resolution to the window.
struct UiDraw {
  enum class Kind : uint8_t { Rect, Image, Text };
  enum class Align : uint8_t { Start, Center, End };  // left/top, centre, right/bottom
  Kind kind = Kind::Rect;
  float x = 0, y = 0, w = 0, h = 0;   // the element's rectangle
  float rotation = 0;                 // degrees, clockwise on screen, about the rectangle's centre
  Color color;                        // fill (Rect), tint (Image), text colour (Text); a = opacity
  const Sprite* sprite = nullptr;     // Image: the picture stretched over the rectangle
  const std::string* text = nullptr;  // Text: UTF-8, owned by the widget for the frame
  float fontSize = 40;                // Text: pixel height in the window
  bool bold = false;
  bool wrap = false;  // Text: break lines at the rectangle's width
  Align alignX = Align::Center, alignY = Align::Center;
  // Inside a scroll view: only the part within [clipMin, clipMax) (window pixels) is drawn.
  bool clipped = false;
  Vec2 clipMin, clipMax;
};

struct DrawList {
  const Camera* camera = nullptr;  // nothing is drawn without a camera
  Vec2 viewCenter;                 // world units
  Vec2 viewSize;                   // world units
  float viewRotation = 0;          // degrees about z
  Color background;
  std::vector<SpriteDraw> items;
  std::vector<UiDraw> ui;  // filled by the UI canvas after the world's items
};

// Whether two lists draw the same picture: every field of every item and of the view equal, in
// the same order, pictures by identity and texts by content.
bool SameDrawList(const DrawList& a, const DrawList& b);

// The last picture put on screen, kept to tell whether the next list would draw it again. Its
// storage is reused, so keeping a picture like the last one allocates nothing.
class ShownPicture {
 public:
  // `list` at `output` pixels draws what was kept (never, before anything is kept or after
  // Forget).
  bool Same(const DrawList& list, Vec2Int output) const;
  void Keep(const DrawList& list, Vec2Int output);
  // The screen's contents are lost or unknown: the next picture differs whatever it shows.
  void Forget() { kept_ = false; }

 private:
  DrawList list_;
  std::vector<std::string> texts_;  // the texts of list_.ui, which point here
  Vec2Int output_;
  bool kept_ = false;
};

// Fills `out` with the main camera's view (its storage is reused from frame to frame).
void BuildDrawList(DrawList& out);
// The same through `camera` (nothing is drawn when it is null): an icon camera's view, say.
void BuildDrawList(DrawList& out, const Camera* camera);

}  // namespace engine
