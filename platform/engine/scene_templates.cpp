#include "platform/engine/scene_templates.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/scene.h"

namespace engine {

namespace {

// Entries that name a template ("use") become the template's objects; see scene.h.
const std::vector<std::string> kUseKeys = {"use",      "set",    "id",    "name",
                                           "parent",   "active", "layer", "position",
                                           "rotation", "scale",  "keep",  "components"};
const std::vector<std::string> kSettableKeys = {"name",     "active", "layer", "position",
                                                "rotation", "scale",  "keep"};

bool Contains(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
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
      if (outermost) entries.resize(out.size(), i);
    }
    return out;
  }

  // For each object of the outermost description, the position of its entry there.
  std::vector<size_t> entries;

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

bool UsesTemplates(const Json& description) {
  if (!description.is_object()) return false;
  const auto objects = description.find("objects");
  if (objects == description.end() || !objects->is_array()) return false;
  return std::any_of(objects->begin(), objects->end(),
                     [](const Json& o) { return o.is_object() && o.contains("use"); });
}

ExpandedObjects ExpandObjects(SceneLibrary& library, const Json& description,
                              const std::string& file) {
  ExpandedObjects out;
  TemplateExpander expander(library);
  out.objects = expander.Objects(description, file, out.origins);
  out.entries = std::move(expander.entries);
  return out;
}

Json ExpandTemplates(SceneLibrary& library, const Json& description, const std::string& file) {
  if (!UsesTemplates(description)) return description;
  Json out = description;
  std::vector<std::string> origins;
  out["objects"] = TemplateExpander(library).Objects(description, file, origins);
  return out;
}

}  // namespace engine
