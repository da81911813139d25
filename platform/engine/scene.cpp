#include "platform/engine/scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine {

SceneLibrary& SceneLibrary::Current() {
  return Engine::Get().Scenes();
}

std::filesystem::path ResolveAssetPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::string shown = Excerpt(path, 200);
  std::replace(shown.begin(), shown.end(), '\0', '?');
  const fs::path relative(path);
  bool climbs = false;
  for (const auto& part : relative) climbs = climbs || part == "..";
  if (path.empty() || relative.has_root_path() || climbs || path.find('\0') != std::string::npos)
    throw DataError(shown + ": an asset path is relative to the assets folder and stays inside it");
  // Symbolic links are followed: the file itself must lie inside the assets folder.
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(AssetsDir(), ec);
  fs::path full = ec ? fs::path() : fs::weakly_canonical(root / relative, ec);
  if (ec) throw DataError(shown + ": cannot read it: " + ec.message());
  auto r = root.begin();
  auto f = full.begin();
  for (; r != root.end() && !r->empty(); ++r, ++f) {
    if (f == full.end() || *f != *r)
      throw DataError(shown + ": the path leads outside the assets folder (to " +
                      Excerpt(full.string(), 200) + ")");
  }
  return full;
}

std::string SceneLibrary::ReadText(const std::string& path) const {
  if (auto it = texts_.find(path); it != texts_.end()) return it->second;
  const auto full = ResolveAssetPath(path);
  std::ifstream in(full, std::ios::binary);
  if (!in) throw DataError(Excerpt(path, 200) + ": cannot read " + full.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void SceneLibrary::RegisterText(std::string path, std::string text) {
  parsed_.erase(path);
  expanded_.clear();  // any template may use this one
  texts_[std::move(path)] = std::move(text);
}

std::shared_ptr<const Json> SceneLibrary::Description(const std::string& path) {
  if (auto it = parsed_.find(path); it != parsed_.end()) return it->second;
  auto j = std::make_shared<const Json>(ParseJson(ReadText(path), path));
  parsed_[path] = j;
  return j;
}

Template SceneLibrary::LoadTemplate(const std::string& path) {
  auto d = TemplateDescription(path);
  if (auto it = expanded_.find(path); it != expanded_.end()) return {path, it->second};
  try {
    // Made from other templates: expanded once, so each copy builds from the result.
    Json expanded = ExpandTemplates(*this, *d, path);
    if (expanded != *d) d = std::make_shared<const Json>(std::move(expanded));
  } catch (const Json::exception& e) {
    throw DataError(path + ": " + LibraryMessage(e));
  }
  expanded_[path] = d;
  return {path, d};
}

std::shared_ptr<const Json> SceneLibrary::TemplateDescription(const std::string& path) {
  auto d = Description(path);
  ReadContext ctx;
  ctx.file = path;
  const auto objects = d->is_object() ? d->find("objects") : d->end();
  if (!d->is_object() || objects == d->end() || !objects->is_array() || objects->empty()) {
    ctx.Fail("a template is an object with a non-empty \"objects\" array, got " + Describe(*d));
  }
  const Json& root = objects->front();
  ctx.path = {"objects[0]"};
  if (!root.is_object()) ctx.Fail("expected an object, got " + Describe(root));
  if (root.contains("parent"))
    ctx.Fail("the first object of a template is its root and has no parent");
  return d;
}

SceneLibrary::CopyScope SceneLibrary::BeginCopy(const std::string& path) {
  if (std::find(copying_.begin(), copying_.end(), path) != copying_.end()) {
    std::string chain;
    for (const auto& p : copying_) chain += p + " > ";
    throw DataError(path + ": the template is copied again while its own copy is being made (" +
                    chain + path + ")");
  }
  copying_.push_back(path);
  return CopyScope(this);
}

SceneLibrary::CopyScope::~CopyScope() {
  if (library_ != nullptr) library_->copying_.pop_back();
}

namespace {

const std::vector<std::string> kObjectKeys = {"id",    "name",      "parent",   "active",
                                              "layer", "position",  "rotation", "scale",
                                              "keep",  "components"};
const std::vector<std::string> kComponentKeys = {"type", "enabled", "fields"};

void CheckKeys(const Json& j, const std::vector<std::string>& allowed, ReadContext& ctx) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
      ctx.Fail("unknown member '" + Excerpt(it.key()) + "'");
    }
  }
}

// Entries that name a template ("use") become the template's objects; see scene.h.
const std::vector<std::string> kUseKeys = {"use",      "set",    "id",    "name",
                                           "parent",   "active", "layer", "position",
                                           "rotation", "scale",  "keep",  "components"};
const std::vector<std::string> kSettableKeys = {"name",     "active", "layer", "position",
                                                "rotation", "scale",  "keep"};

bool Contains(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool UsesTemplates(const Json& description) {
  if (!description.is_object()) return false;
  const auto objects = description.find("objects");
  if (objects == description.end() || !objects->is_array()) return false;
  return std::any_of(objects->begin(), objects->end(),
                     [](const Json& o) { return o.is_object() && o.contains("use"); });
}

// Replaces the ids inside {"ref": id} values by their names in the using file.
void RenameRefs(Json& value, const std::unordered_map<std::string, std::string>& names,
                ReadContext& ctx) {
  if (value.is_array()) {
    for (Json& item : value) RenameRefs(item, names, ctx);
    return;
  }
  if (!value.is_object()) return;
  const auto ref = value.find("ref");
  if (value.size() == 1 && ref != value.end() && ref->is_string()) {
    const auto renamed = names.find(ref->get_ref<const std::string&>());
    if (renamed == names.end()) {
      ctx.Fail("dangling reference: no object with id '" +
               Excerpt(ref->get_ref<const std::string&>()) + "'");
    }
    *ref = renamed->second;
    return;
  }
  for (auto& member : value.items()) RenameRefs(member.value(), names, ctx);
}

class TemplateExpander {
 public:
  explicit TemplateExpander(SceneLibrary& library) : library_(library) {}

  // The "objects" of a description with every entry that uses a template replaced, in place,
  // by the template's objects; `origins` gets, for each, the templates it was made from ("" for
  // an object written in the file, else "a.json > b.json", outermost first).
  Json Objects(const Json& description, const std::string& file,
               std::vector<std::string>& origins) {
    Json out = Json::array();
    ReadContext ctx;
    ctx.file = file;
    const Json& objects = description.at("objects");
    for (size_t i = 0; i < objects.size(); ++i) {
      const Json& o = objects[i];
      const bool outermost = using_.empty();
      if (!o.is_object() || !o.contains("use")) {
        out.push_back(o);
        origins.emplace_back();
      } else {
        ctx.path = {"objects[" + std::to_string(i) + "]"};
        Use(o, ctx, out, origins);
      }
      if (outermost) sources.resize(out.size(), i);
    }
    return out;
  }

  // For each object of the outermost description, the position of its entry there.
  std::vector<size_t> sources;

 private:
  struct Copy {
    std::string path;                  // the template
    Json objects;                      // renamed for the using file
    std::vector<std::string> origins;  // the templates its own objects were made from
    // By their names below the root ("" the root, "label", "label/icon"), their index in objects.
    std::unordered_map<std::string, size_t> byName;
  };

  void Use(const Json& entry, ReadContext& ctx, Json& out, std::vector<std::string>& origins) {
    CheckKeys(entry, kUseKeys, ctx);
    const auto idAt = entry.find("id");
    if (idAt == entry.end()) ctx.Fail("an object needs an \"id\"");
    if (!idAt->is_string()) {
      ctx.path.emplace_back("id");
      ctx.Fail("an object id is a text, got " + Describe(*idAt));
    }
    const std::string& id = idAt->get_ref<const std::string&>();
    ctx.path = {"object '" + Excerpt(id) + "'", "use"};
    std::string path;
    ReadValue(entry["use"], path, ctx);
    if (Contains(using_, path)) {
      std::string chain;
      for (const auto& p : using_) chain += p + " > ";
      ctx.Fail("the template uses itself (" + chain + path + ")");
    }
    Copy copy;
    copy.path = path;
    try {
      const auto description = library_.TemplateDescription(path);
      using_.push_back(path);
      copy.objects = Objects(*description, path, copy.origins);
      using_.pop_back();
      Rename(copy, id);
    } catch (const DataError& e) {
      ctx.Fail(e.what());
    }
    Json& root = copy.objects.front();
    ctx.path.pop_back();
    for (const char* key :
         {"name", "parent", "active", "layer", "position", "rotation", "scale", "keep"}) {
      if (entry.contains(key)) root[key] = entry[key];
    }
    if (entry.contains("set")) {
      ctx.path.emplace_back("set");
      Set(copy, "", entry["set"], ctx);
      ctx.path.pop_back();
    }
    if (entry.contains("components")) {
      const Json& more = entry["components"];
      ctx.path.emplace_back("components");
      if (!more.is_array()) ctx.Fail("\"components\" must be an array");
      Json& comps = root["components"];
      if (comps.is_null()) comps = Json::array();
      if (!comps.is_array()) ctx.Fail("the template's \"components\" is not an array");
      for (const Json& c : more) comps.push_back(c);
    }
    for (Json& o : copy.objects) out.push_back(std::move(o));
    for (const auto& inner : copy.origins) {
      std::string origin = path;
      if (!inner.empty()) origin.append(" > ").append(inner);
      origins.push_back(std::move(origin));
    }
  }

  // The template's root takes the entry's id, every other object "<entry id>/<its name>": its id
  // in the template, less the root's id where the root itself uses a template ("button/label" of
  // a root "button" is "label"). Parents and references inside the template follow; an object
  // without a name keeps its id in the template as its name.
  static void Rename(Copy& copy, const std::string& id) {
    ReadContext ctx;
    ctx.file = copy.path;
    std::unordered_map<std::string, std::string> names;
    std::string root;
    for (size_t i = 0; i < copy.objects.size(); ++i) {
      const Json& o = copy.objects[i];
      ctx.path = {"objects[" + std::to_string(i) + "]"};
      if (!o.is_object()) ctx.Fail("expected an object");
      const auto at = o.find("id");
      if (at == o.end() || !at->is_string()) ctx.Fail("an object needs an \"id\" text");
      const std::string& local = at->get_ref<const std::string&>();
      if (names.count(local) > 0) ctx.Fail("duplicate object id '" + Excerpt(local) + "'");
      if (i == 0) root = local;
      std::string name = local;
      if (i == 0) {
        name.clear();
      } else if (name.rfind(root + "/", 0) == 0) {
        name.erase(0, root.size() + 1);
      }
      if (!copy.byName.emplace(name, i).second)
        ctx.Fail("two objects of the copy would be named '" + Excerpt(name) + "'");
      std::string renamed = id;
      if (!name.empty()) renamed.append("/").append(name);
      names[local] = std::move(renamed);
    }
    for (Json& o : copy.objects) {
      const std::string local = o["id"].get<std::string>();
      ctx.path = {"object '" + Excerpt(local) + "'"};
      if (!o.contains("name")) o["name"] = local;  // as a copy made while the game runs
      o["id"] = names[local];
      if (o.contains("parent") && o["parent"].is_string()) {
        ctx.path.emplace_back("parent");
        const auto parent = names.find(o["parent"].get<std::string>());
        if (parent == names.end()) {
          ctx.Fail("dangling parent: no object with id '" +
                   Excerpt(o["parent"].get<std::string>()) + "'");
        }
        o["parent"] = parent->second;
        ctx.path.pop_back();
      }
      if (o.contains("components")) RenameRefs(o["components"], names, ctx);
    }
  }

  // Changes one object of a copy: its own members, the fields of its components (by type) and,
  // by their ids in the template, the objects below it.
  void Set(Copy& copy, const std::string& name, const Json& changes, ReadContext& ctx) {
    if (!changes.is_object()) ctx.Fail("expected an object of changes, got " + Describe(changes));
    Json& target = copy.objects[copy.byName.at(name)];
    for (auto it = changes.begin(); it != changes.end(); ++it) {
      const std::string& key = it.key();
      ctx.path.push_back(Excerpt(key));
      if (Contains(kSettableKeys, key)) {
        target[key] = *it;
        ctx.path.pop_back();
        continue;
      }
      Json* component = nullptr;
      int matches = 0;
      if (target.contains("components") && target["components"].is_array()) {
        for (Json& c : target["components"]) {
          if (c.is_object() && c.value("type", Json()) == key) {
            component = &c;
            ++matches;
          }
        }
      }
      if (matches > 1)
        ctx.Fail("the object has " + std::to_string(matches) + " components of this type");
      if (component != nullptr) {
        if (!it->is_object()) ctx.Fail("expected an object of fields, got " + Describe(*it));
        Json& fields = (*component)["fields"];
        if (fields.is_null()) fields = Json::object();
        if (!fields.is_object()) ctx.Fail("the template's \"fields\" is not an object");
        for (auto f = it->begin(); f != it->end(); ++f) fields[f.key()] = *f;
      } else {
        std::string child = name;
        if (!child.empty()) child += '/';
        child += key;
        if (copy.byName.count(child) == 0) {
          ctx.Fail("'" + Excerpt(key) + "' is no member, component or object of " + copy.path);
        }
        Set(copy, child, *it, ctx);
      }
      ctx.path.pop_back();
    }
  }

  SceneLibrary& library_;
  std::vector<std::string> using_;  // templates being expanded, outermost first
};

}  // namespace

Json ExpandTemplates(SceneLibrary& library, const Json& description, const std::string& file) {
  if (!UsesTemplates(description)) return description;
  Json out = description;
  std::vector<std::string> origins;
  out["objects"] = TemplateExpander(library).Objects(description, file, origins);
  return out;
}

std::vector<Object*> BuildObjects(Engine& engine, const Json& description,
                                  const std::string& file) {
  std::vector<Object*> built;
  std::vector<std::string> objectIds;  // by position in "objects"
  std::unordered_map<std::string, Object*> ids;
  ReadContext ctx;
  ctx.file = file;
  ctx.strict = true;
  ctx.ids = &ids;
  struct Pending {
    Component* component;
    const Json* fields;
    std::string object;  // as messages name it
    std::string type;
  };
  std::vector<Pending> pending;
  try {
    if (!description.is_object() || !description.contains("objects") ||
        !description["objects"].is_array()) {
      ctx.Fail("a description is an object with an \"objects\" array");
    }
    // Entries that use a template become its objects first; messages still count entries.
    Json expanded;
    std::vector<size_t> sources;
    std::vector<std::string> origins;
    const bool uses = UsesTemplates(description);
    if (uses) {
      TemplateExpander expander(engine.Scenes());
      expanded = expander.Objects(description, file, origins);
      sources = std::move(expander.sources);
    }
    const Json& objects = uses ? expanded : description["objects"];
    auto entry = [&](size_t i) { return uses ? sources[i] : i; };
    // How messages name an object: by its id, and the templates it was made from.
    std::vector<std::string> labels;
    // Objects first, so references and parents may point forward.
    for (size_t i = 0; i < objects.size(); ++i) {
      const Json& o = objects[i];
      ctx.path = {"objects[" + std::to_string(entry(i)) + "]"};
      if (!o.is_object()) ctx.Fail("expected an object");
      CheckKeys(o, kObjectKeys, ctx);
      const auto idAt = o.find("id");
      if (idAt == o.end()) ctx.Fail("an object needs an \"id\"");
      ctx.path.emplace_back("id");
      if (!idAt->is_string()) ctx.Fail("an object id is a text, got " + Describe(*idAt));
      ctx.path.pop_back();
      const std::string& id = idAt->get_ref<const std::string&>();
      if (ids.count(id) > 0) ctx.Fail("duplicate object id '" + Excerpt(id) + "'");
      labels.push_back("object '" + Excerpt(id) + "'" +
                       (uses && !origins[i].empty() ? " (from " + origins[i] + ")" : ""));
      ctx.path = {labels.back()};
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
      objectIds.push_back(id);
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
      const std::string& id = objectIds[i];
      ctx.path = {labels[i]};
      Object* obj = ids[id];
      if (o.contains("parent") && !o["parent"].is_null()) {
        ctx.path.emplace_back("parent");
        std::string parentId;
        ReadValue(o["parent"], parentId, ctx);
        auto it = ids.find(parentId);
        if (it == ids.end())
          ctx.Fail("dangling parent: no object with id '" + Excerpt(parentId) + "'");
        obj->SetParent(it->second, false);
        if (obj->Parent() != it->second)
          ctx.Fail("parent '" + Excerpt(parentId) + "' would make a cycle");
        ctx.path.pop_back();
      }
      if (!o.contains("components")) continue;
      const Json& comps = o["components"];
      if (!comps.is_array()) ctx.Fail("\"components\" must be an array");
      for (size_t k = 0; k < comps.size(); ++k) {
        const Json& c = comps[k];
        ctx.path = {labels[i], "components[" + std::to_string(k) + "]"};
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          ctx.Fail("a component needs a \"type\"");
        }
        CheckKeys(c, kComponentKeys, ctx);
        const std::string type = c["type"].get<std::string>();
        auto made = ComponentRegistry::Get().Create(type);
        if (!made) ctx.Fail("unknown component type '" + Excerpt(type) + "'");
        bool enabled = true;
        if (c.contains("enabled")) ReadValue(c["enabled"], enabled, ctx);
        made->SetEnabled(enabled);
        Component* added = obj->AddComponent(std::move(made));
        const Json* fields = c.contains("fields") ? &c["fields"] : nullptr;
        if (fields != nullptr && !fields->is_object()) ctx.Fail("\"fields\" must be an object");
        pending.push_back({added, fields, labels[i], type});
      }
    }
    // Fields last: every object and component exists now.
    for (const Pending& p : pending) {
      if (p.fields == nullptr) continue;
      ctx.path = {p.object, p.type};
      JsonReadVisitor reader(*p.fields, ctx);
      p.component->Visit(reader);
      reader.Finish();
    }
  } catch (const Json::exception& e) {
    engine.DiscardStaged(built);
    ctx.Fail(LibraryMessage(e));
  } catch (...) {
    engine.DiscardStaged(built);
    throw;
  }
  return built;
}

}  // namespace engine
