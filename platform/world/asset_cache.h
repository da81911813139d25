#pragma once
// Loading assets once per path and game run (each engine has its own caches, see services.h). An
// asset stays cached while anything holds it (a scene's components, a template's copies, code);
// the next load after the last holder let go reads the file again, so a new scene or a new
// engine sees the current files.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/base/services.h"

namespace engine {

// The bytes of an asset path (relative to the assets folder), through the current engine's
// scene library, which answers texts registered by tests first. A missing file is a DataError
// naming the path.
std::string ReadAssetBytes(const std::string& path);

// The stem of an asset path: "sounds/pop.wav" gives "pop".
std::string AssetName(const std::string& path);

template <class T>
struct AssetCache {
  std::unordered_map<std::string, std::weak_ptr<const T>> entries;
};

template <class T, class Make>
std::shared_ptr<const T> LoadCached(const std::string& path, Make&& make) {
  auto& cache = CurrentServices().Get<AssetCache<T>>().entries;
  if (auto it = cache.find(path); it != cache.end()) {
    if (auto held = it->second.lock()) return held;
  }
  std::shared_ptr<const T> loaded = make(path);
  cache[path] = loaded;
  return loaded;
}

// The stand-in for the asset at `path` (see AssetWithStandIn in fields.h), made once per path
// while anything holds it. Kept apart from the loaded assets: a load of the path still reads the
// file (no asset path holds a NUL).
template <class T, class Make>
std::shared_ptr<const T> StandInCached(const std::string& path, Make&& make) {
  return LoadCached<T>(std::string(1, '\0') + path, [&](const std::string&) { return make(path); });
}

}  // namespace engine
