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
// relative to the assets folder and may not lead outside it (no absolute paths, no "..", no
// symbolic link to a file elsewhere).
//
// An entry may instead make its object from a template, naming only what differs:
//
//     {"use": "templates/ui/Button.json", "id": "play", "name": "Play", "parent": "menu",
//      "set": {"RectTransform": {"position": [0, 820]},
//              "Zorvan_ClickAction": {"target": {"ref": "menu"}},
//              "label": {"name": "Play Label", "Text": {"text": "Play"}}},
//      "components": [{"type": "Zorvan_SoundButton"}]}
//
// The template's objects take the entry's place, in their order: its root gets the entry's id
// and the entry's members (name, parent, active, layer, position, rotation, scale, keep), every
// other object the id "<entry id>/<name>", its name being its id in the template counted from
// the root ("button/label" under a root "button" that itself uses a template is "label"), so the
// scene can refer to "play/label". Parents and references inside the template follow the new
// ids; an object without a name keeps its id in the template as its name. "set" changes the
// root: a member of those listed, a component by its type (the fields given replace the
// template's, each whole; the others keep the template's values) or an object of the template
// by name, with changes of the same form ({"label": {"icon": {...}}} reaches "label/icon").
// "components" are added after the template's. A template may use others; one that uses
// itself, directly or through others, is an error naming the chain. Names in "set" that are no
// member, component or object, and fields the component does not have, are errors.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/fields.h"

namespace engine {

class Engine;

// The file an asset path names inside the assets folder; a DataError for a path that is empty,
// absolute, climbs with "..", or resolves (through symbolic links) outside the folder.
std::filesystem::path ResolveAssetPath(const std::string& path);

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
  // A template as copies are made from it: the objects of the templates it uses in place.
  Template LoadTemplate(const std::string& path);
  // A template as written, checked to be one (a root object without a parent first).
  std::shared_ptr<const Json> TemplateDescription(const std::string& path);

  // Marks a template as being copied until the scope ends. A template whose copy (through the
  // creation hooks of its components) asks for a copy of itself, directly or through other
  // templates, is a DataError naming the chain.
  class CopyScope {
   public:
    explicit CopyScope(SceneLibrary* library) : library_(library) {}
    CopyScope(CopyScope&& o) noexcept : library_(std::exchange(o.library_, nullptr)) {}
    CopyScope(const CopyScope&) = delete;
    CopyScope& operator=(const CopyScope&) = delete;
    CopyScope& operator=(CopyScope&&) = delete;
    ~CopyScope();

   private:
    SceneLibrary* library_;
  };
  [[nodiscard]] CopyScope BeginCopy(const std::string& path);

 private:
  std::vector<std::string> copying_;  // templates being copied, outermost first
  std::unordered_map<std::string, std::string> texts_;
  std::unordered_map<std::string, std::shared_ptr<const Json>> parsed_;
  std::unordered_map<std::string, std::shared_ptr<const Json>> expanded_;  // by LoadTemplate
};

// The description with every entry that uses a template replaced by the template's objects (as
// BuildObjects builds it); a DataError names the file, the entry and the member.
Json ExpandTemplates(SceneLibrary& library, const Json& description, const std::string& file);

// Builds the objects of a description, staged (no hooks ran), in description order. On a
// DataError nothing is left behind.
std::vector<Object*> BuildObjects(Engine& engine, const Json& description, const std::string& file);

}  // namespace engine
