/*
 * Fills the asset cache with the file's bytes as text, unchanged, and keeps the path for messages.
 */
#include "platform/world/text_asset.h"

#include "platform/world/asset_cache.h"

namespace engine {

std::shared_ptr<const TextAsset> TextAsset::Load(const std::string& path) {
  return LoadCached<TextAsset>(path, [](const std::string& p) {
    return std::make_shared<const TextAsset>(AssetName(p), ReadAssetBytes(p), p);
  });
}

}  // namespace engine
