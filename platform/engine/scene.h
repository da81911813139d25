#pragma once
// Scene descriptions and templates: JSON files under the assets folder.
//
//   {"objects": [
//     {"id": "camera", "name": "Main Camera", "position": [0, 0, -10],
//      "components": [{"type": "Camera", "fields": {"orthographicSize": 5}}]},
//     {"id": "board", "parent": "camera", "active": false, "layer": 0,
//      "rotation": [0, 0, 90], "scale": [1, 1, 1], "keep": false,
//      "components": [{"type": "Zorvan_LevelManager", "enabled": true,
//                      "fields": {"_camera": {"ref": "camera"},
//                                 "holderTemplate": "templates/holder.json",
//                                 "_winClip": "sounds/win.wav"}}]}]}
//
// A scene is "scenes/<name>.json". A template has the same form; its first object is the root
// and has no parent. References name an object id of the same file ({"ref": "id"}; a field of a
// component type takes that type's component on the object); templates and assets are paths
// relative to the assets folder.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/fields.h"

namespace engine {

class Engine;

struct Template {
  std::string path;
  std::shared_ptr<const Json> description;
  explicit operator bool() const { return description != nullptr; }
};

class SceneLibrary {
 public:
  static SceneLibrary& Current();
  static std::string ScenePath(const std::string& sceneName) {
    return "scenes/" + sceneName + ".json";
  }

  // The text of an asset path: texts registered by tests and tools first, then the file.
  std::string ReadText(const std::string& path) const;
  void RegisterText(std::string path, std::string text);
  // Parsed and kept.
  std::shared_ptr<const Json> Description(const std::string& path);
  Template LoadTemplate(const std::string& path);

 private:
  std::unordered_map<std::string, std::string> texts_;
  std::unordered_map<std::string, std::shared_ptr<const Json>> parsed_;
};

// Builds the objects of a description, staged (no hooks ran), in description order. On a
// DataError nothing is left behind.
std::vector<Object*> BuildObjects(Engine& engine, const Json& description, const std::string& file);

}  // namespace engine
