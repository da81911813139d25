#pragma once
// A picture: a PNG file under the assets folder. The engine core needs only its pixel size and
// its pixels per unit; the file's bytes are kept for backends that draw.
//
// An optional sidecar "<picture path>.json" sets {"pixelsPerUnit": 100, "pivot": [0.5, 0.5]};
// the pivot is the picture's origin as a fraction of its size from the bottom left.
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/math.h"
#include "platform/world/bounds.h"

namespace engine {

class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  // A picture without a file (tests, generated pictures).
  Sprite(std::string name, Vec2Int pixelSize, float pixelsPerUnit = kDefaultPixelsPerUnit,
         Vec2 pivot = {0.5f, 0.5f}, std::string png = {});
  // Loaded once per path; a missing or malformed file is a DataError naming the path.
  static std::shared_ptr<const Sprite> Load(const std::string& path);
  // What a scene's picture field takes when its file is missing or malformed: a magenta and
  // dark grey checkerboard of 64 x 64 pixels, named after the file, that no one takes for art.
  static std::shared_ptr<const Sprite> StandIn(const std::string& path);
  static constexpr const char* kStandIn = "a checkerboard stands in for it";
  // The stand-in's PNG file, for a drawing backend that cannot decode a picture's own.
  static std::string_view StandInPng();

  const std::string& Name() const { return name_; }
  Vec2Int PixelSize() const { return pixelSize_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  Vec2 Pivot() const { return pivot_; }
  // The bounds in the sprite's own units (pixels / pixels per unit) around its pivot, unscaled.
  Bounds LocalBounds() const;
  // The PNG file as read (empty for pictures made in code).
  const std::string& Png() const { return png_; }

 private:
  std::string name_;
  Vec2Int pixelSize_;
  float pixelsPerUnit_;
  Vec2 pivot_;
  std::string png_;
};

// The pixel size from a PNG file's header; a DataError naming `path` when it is not a PNG.
Vec2Int ReadPngSize(const std::string& bytes, const std::string& path);

}  // namespace engine
