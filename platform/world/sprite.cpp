/*
 * Builds sprites from PNG files, reading only the header for the pixel size and keeping the bytes
 * undecoded. Load then applies an optional JSON sidecar, while StandIn skips both steps and uses
 * built-in bytes. Both go through the asset cache, and the finished sprite is shared as const.
 */
#include "platform/world/sprite.h"

#include <cstdint>

#include "platform/engine/fields.h"
#include "platform/engine/scene.h"
#include "platform/world/asset_cache.h"

namespace engine {
namespace {

// Settings a sidecar may change; without a sidecar these defaults are used as they are.
struct SpriteSettings {
  float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
  Vec2 pivot{0.5f, 0.5f};
  template <class V>
  void Visit(V& v) {
    v("pixelsPerUnit", pixelsPerUnit);
    v("pivot", pivot);
  }
};

uint32_t BigEndian32(const std::string& b, size_t at) {
  // The unsigned char cast stops bytes from 0x80 up being sign-extended over the higher bits. The
  // caller makes sure that at + 3 is in range.
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[i])); };
  return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
}

// The stand-in's PNG file: 64 x 64 pixels, squares of 16 in magenta and dark grey.
constexpr char kStandInPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
    "\x00\x40\x00\x00\x00\x40\x08\x06\x00\x00\x00\xaa\x69\x71\xde\x00\x00\x00"
    "\x77\x49\x44\x41\x54\x78\xda\xed\xda\xb1\x0d\x00\x30\x08\x03\x30\x4e\xc9"
    "\xff\x4f\xd2\x23\x18\xaa\x16\x0f\x99\x23\x3c\x46\x54\x57\xf7\x24\x49\x46"
    "\xb9\xdd\x5f\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\xc0\x42\x80\xd7\x0f\x98\xf6\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x1b\x01\x2c\x42\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x80\xff\x00\x8b\x10\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\xf0\x3d\xc0\x01\x78\xa1\xe1\xff\x2f\x17"
    "\x77\x51\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
// StandIn takes the size from here without parsing the bytes above, so the two must change
// together.
constexpr Vec2Int kStandInSize{64, 64};

// The sidecar's text, or nothing when the picture has none.
bool ReadSidecar(const std::string& path, std::string& text) {
  // Only the read is inside the try: parsing happens in Load, where its errors are not swallowed.
  try {
    text = ReadAssetBytes(path);
    return true;
  } catch (const DataError&) {
    return false;
  }
}

}  // namespace

Sprite::Sprite(std::string name, Vec2Int pixelSize, float pixelsPerUnit, Vec2 pivot,
               std::string png)
    : name_(std::move(name)),
      pixelSize_(pixelSize),
      pixelsPerUnit_(pixelsPerUnit),
      pivot_(pivot),
      png_(std::move(png)) {}

Bounds Sprite::LocalBounds() const {
  const Vec2 size{static_cast<float>(pixelSize_.x) / pixelsPerUnit_,
                  static_cast<float>(pixelSize_.y) / pixelsPerUnit_};
  // The centre is measured from the pivot: 200 x 100 pixels at 100 per unit with pivot (0, 0) give
  // centre (1, 0.5) and extents (1, 0.5).
  return {{(0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0},
          {size.x * 0.5f, size.y * 0.5f, 0}};
}

Vec2Int ReadPngSize(const std::string& bytes, const std::string& path) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 8 || bytes.compare(0, 8, kSignature, 8) != 0) {
    throw DataError(path + ": not a PNG file (bad signature)");
  }
  // 33 bytes are the signature (8), chunk length (4), type (4), IHDR data (13) and checksum (4).
  // Testing the size first keeps the reads below in bounds.
  if (bytes.size() < 33 || BigEndian32(bytes, 8) != 13 || bytes.compare(12, 4, "IHDR") != 0) {
    throw DataError(path + ": PNG file without an IHDR header");
  }
  const uint32_t w = BigEndian32(bytes, 16);
  const uint32_t h = BigEndian32(bytes, 20);
  // 65536 itself is allowed; the limit keeps both values well within int32_t for the casts.
  if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) {
    throw DataError(path + ": PNG size " + std::to_string(w) + "x" + std::to_string(h) +
                    " is out of range");
  }
  return {static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

std::shared_ptr<const Sprite> Sprite::Load(const std::string& path) {
  return LoadCached<Sprite>(path, [](const std::string& p) {
    std::string png = ReadAssetBytes(p);
    // The size must be read before png is moved into the sprite below.
    const Vec2Int size = ReadPngSize(png, p);
    SpriteSettings settings;
    std::string sidecar;
    const std::string sidecarPath = p + ".json";
    if (ReadSidecar(sidecarPath, sidecar)) {
      ReadContext ctx;
      ctx.file = sidecarPath;
      ctx.strict = true;
      ReadValue(ParseJson(sidecar, sidecarPath), settings, ctx);
      // Written as a negation so that NaN fails too; LocalBounds divides by this value.
      if (!(settings.pixelsPerUnit > 0)) {
        ctx.path = {"pixelsPerUnit"};
        ctx.Fail("must be above 0");
      }
    }
    return std::make_shared<const Sprite>(AssetName(p), size, settings.pixelsPerUnit,
                                          settings.pivot, std::move(png));
  });
}

std::shared_ptr<const Sprite> Sprite::StandIn(const std::string& path) {
  return StandInCached<Sprite>(path, [](const std::string& p) {
    return std::make_shared<const Sprite>(AssetName(p), kStandInSize, kDefaultPixelsPerUnit,
                                          Vec2{0.5f, 0.5f}, std::string(StandInPng()));
  });
}

std::string_view Sprite::StandInPng() {
  // Drops the literal's terminating null. The length is explicit because the data contains zero
  // bytes, which would end a C string early.
  return {kStandInPng, sizeof kStandInPng - 1};
}

}  // namespace engine
