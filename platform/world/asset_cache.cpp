/*
 * Reads asset text through the current scene library and derives an asset's name from its path.
 */
#include "platform/world/asset_cache.h"

#include <filesystem>

#include "platform/engine/scene.h"

namespace engine {

std::string ReadAssetBytes(const std::string& path) {
  return SceneLibrary::Current().ReadText(path);
}

std::string AssetName(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

}  // namespace engine
