#include "platform/engine/scene.h"

#include <fstream>
#include <sstream>

#include "platform/base/paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine {

SceneLibrary& SceneLibrary::Current() {
  return Engine::Get().Scenes();
}

std::string SceneLibrary::ReadText(const std::string& path) const {
  if (auto it = texts_.find(path); it != texts_.end()) return it->second;
  if (path.find("..") != std::string::npos)
    throw DataError(path + ": asset paths may not leave the assets folder");
  const auto full = AssetsDir() / path;
  std::ifstream in(full, std::ios::binary);
  if (!in) throw DataError(path + ": cannot read " + full.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void SceneLibrary::RegisterText(std::string path, std::string text) {
  parsed_.erase(path);
  texts_[std::move(path)] = std::move(text);
}

std::shared_ptr<const Json> SceneLibrary::Description(const std::string& path) {
  if (auto it = parsed_.find(path); it != parsed_.end()) return it->second;
  auto j = std::make_shared<const Json>(ParseJson(ReadText(path), path));
  parsed_[path] = j;
  return j;
}

Template SceneLibrary::LoadTemplate(const std::string& path) {
  auto d = Description(path);
  const Json& objects = (*d)["objects"];
  if (!d->is_object() || !objects.is_array() || objects.empty()) {
    throw DataError(path + ": a template needs a non-empty \"objects\" array");
  }
  if (objects[0].contains("parent"))
    throw DataError(path + ": the first object of a template is its root and has no parent");
  return {path, d};
}

namespace {

const std::vector<std::string> kObjectKeys = {"id",    "name",      "parent",   "active",
                                              "layer", "position",  "rotation", "scale",
                                              "keep",  "components"};
const std::vector<std::string> kComponentKeys = {"type", "enabled", "fields"};

void CheckKeys(const Json& j, const std::vector<std::string>& allowed, ReadContext& ctx) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
      ctx.Fail("unknown member '" + it.key() + "'");
    }
  }
}

}  // namespace

std::vector<Object*> BuildObjects(Engine& engine, const Json& description,
                                  const std::string& file) {
  std::vector<Object*> built;
  std::unordered_map<std::string, Object*> ids;
  ReadContext ctx;
  ctx.file = file;
  ctx.strict = true;
  ctx.ids = &ids;
  struct Pending {
    Component* component;
    const Json* fields;
    std::string objectId;
    std::string type;
  };
  std::vector<Pending> pending;
  try {
    if (!description.is_object() || !description.contains("objects") ||
        !description["objects"].is_array()) {
      ctx.Fail("a description is an object with an \"objects\" array");
    }
    const Json& objects = description["objects"];
    // Objects first, so references and parents may point forward.
    for (size_t i = 0; i < objects.size(); ++i) {
      const Json& o = objects[i];
      ctx.path = {"objects[" + std::to_string(i) + "]"};
      if (!o.is_object()) ctx.Fail("expected an object");
      CheckKeys(o, kObjectKeys, ctx);
      std::string id;
      if (!o.contains("id")) ctx.Fail("an object needs an \"id\"");
      ReadValue(o["id"], id, ctx);
      if (ids.count(id) > 0) ctx.Fail("duplicate object id '" + id + "'");
      ctx.path = {"object '" + id + "'"};
      std::string name = id;
      bool active = true;
      int32_t layer = 0;
      Vec3 position;
      Quat rotation;
      Vec3 scale = Vec3::One();
      bool keep = false;
      auto read = [&](const char* key, auto& field) {
        if (!o.contains(key)) return;
        ctx.path.emplace_back(key);
        ReadValue(o[key], field, ctx);
        ctx.path.pop_back();
      };
      read("name", name);
      read("active", active);
      read("layer", layer);
      read("position", position);
      read("rotation", rotation);
      read("scale", scale);
      read("keep", keep);
      Object* obj = engine.CreateStaged(name);
      built.push_back(obj);
      ids[id] = obj;
      obj->SetActive(active);
      obj->SetLayer(layer);
      obj->SetLocalPosition(position);
      obj->SetLocalRotation(rotation);
      obj->SetLocalScale(scale);
      if (keep) obj->KeepAcrossScenes();
    }
    for (size_t i = 0; i < objects.size(); ++i) {
      const Json& o = objects[i];
      const std::string id = o["id"].get<std::string>();
      ctx.path = {"object '" + id + "'"};
      Object* obj = ids[id];
      if (o.contains("parent") && !o["parent"].is_null()) {
        ctx.path.emplace_back("parent");
        std::string parentId;
        ReadValue(o["parent"], parentId, ctx);
        auto it = ids.find(parentId);
        if (it == ids.end()) ctx.Fail("dangling parent: no object with id '" + parentId + "'");
        obj->SetParent(it->second, false);
        if (obj->Parent() != it->second) ctx.Fail("parent '" + parentId + "' would make a cycle");
        ctx.path.pop_back();
      }
      if (!o.contains("components")) continue;
      const Json& comps = o["components"];
      if (!comps.is_array()) ctx.Fail("\"components\" must be an array");
      for (size_t k = 0; k < comps.size(); ++k) {
        const Json& c = comps[k];
        ctx.path = {"object '" + id + "'", "components[" + std::to_string(k) + "]"};
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          ctx.Fail("a component needs a \"type\"");
        }
        CheckKeys(c, kComponentKeys, ctx);
        const std::string type = c["type"].get<std::string>();
        auto made = ComponentRegistry::Get().Create(type);
        if (!made) ctx.Fail("unknown component type '" + type + "'");
        bool enabled = true;
        if (c.contains("enabled")) ReadValue(c["enabled"], enabled, ctx);
        made->SetEnabled(enabled);
        Component* added = obj->AddComponent(std::move(made));
        const Json* fields = c.contains("fields") ? &c["fields"] : nullptr;
        if (fields != nullptr && !fields->is_object()) ctx.Fail("\"fields\" must be an object");
        pending.push_back({added, fields, id, type});
      }
    }
    // Fields last: every object and component exists now.
    for (const Pending& p : pending) {
      if (p.fields == nullptr) continue;
      ctx.path = {"object '" + p.objectId + "'", p.type};
      JsonReadVisitor reader(*p.fields, ctx);
      p.component->Visit(reader);
      reader.Finish();
    }
  } catch (...) {
    engine.DiscardStaged(built);
    throw;
  }
  return built;
}

}  // namespace engine
