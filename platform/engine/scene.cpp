/*
 * Turns JSON descriptions into staged engine objects and keeps the texts, parsed descriptions and
 * expanded templates they come from. Text is taken from the registered entries or from a file
 * inside the assets folder, then parsed once per path; templates are kept a second time with the
 * templates they use filled in. BuildObjects works in three passes that share one table of ids:
 * create the objects, link parents and add components, read fields. A ReadContext goes along and
 * holds the place that error messages name.
 */
#include "platform/engine/scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_templates.h"

namespace engine {

SceneLibrary& SceneLibrary::Current() {
  return Engine::Get().Scenes();
}

// Checks the path twice: first as written, then as the file system resolves it. The first check is
// strict, so "a/../b.json" is refused although it would stay inside. A file that does not exist
// can pass, as weakly_canonical accepts missing parts; ReadText then fails on opening it.
std::filesystem::path ResolveAssetPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::string shown = Excerpt(path, 200);
  // A zero character would cut the message short wherever it is read as a C string.
  std::replace(shown.begin(), shown.end(), '\0', '?');
  const fs::path relative(path);
  bool climbs = false;
  for (const auto& part : relative) climbs = climbs || part == "..";
  if (path.empty() || relative.has_root_path() || climbs || path.find('\0') != std::string::npos)
    throw DataError(shown + ": an asset path is relative to the assets folder and stays inside it");
  // Symbolic links are followed: the file itself must lie inside the assets folder.
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(AssetsDir(), ec);
  // Skipped when the root already failed, since a second call would overwrite the first error in
  // ec.
  fs::path full = ec ? fs::path() : fs::weakly_canonical(root / relative, ec);
  if (ec) throw DataError(shown + ": cannot read it: " + ec.message());
  auto r = root.begin();
  auto f = full.begin();
  // Compares whole path parts, not characters: with the root /data/assets, the file
  // /data/assets2/x.json differs at the third name and is refused, where a plain text prefix test
  // would accept it. A root ending in a separator has an empty last part, which ends the loop.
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
  // Has to come before the last line, which moves the path away. Descriptions already handed out
  // live on through their shared pointers and keep the old content.
  parsed_.erase(path);
  expanded_.clear();  // any template may use this one
  texts_[std::move(path)] = std::move(text);
}

std::shared_ptr<const Json> SceneLibrary::Description(const std::string& path) {
  if (auto it = parsed_.find(path); it != parsed_.end()) return it->second;
  // When reading or parsing throws, nothing is stored, so the next call tries again.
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
    // When expansion changed nothing, d stays the parsed description, so both caches share one
    // document instead of holding two equal ones.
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
  // Even a null parent is refused here, while BuildObjects takes null as having no parent.
  if (root.contains("parent"))
    ctx.Fail("the first object of a template is its root and has no parent");
  return d;
}

// The paths being copied form a stack. With a and then b in progress, a request for a fails with
// the chain "a > b > a". The check comes before the push, so a refused request leaves the stack as
// it was.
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
  // Removes the newest entry whatever its path, so nested scopes must end innermost first. A scope
  // that was moved from has no library and removes nothing.
  if (library_ != nullptr) library_->copying_.pop_back();
}

namespace {

const std::vector<std::string> kObjectKeys = {"id",    "name",      "parent",   "active",
                                              "layer", "position",  "rotation", "scale",
                                              "keep",  "components"};
const std::vector<std::string> kComponentKeys = {"type", "enabled", "fields"};

}  // namespace

// Stops at the first member not allowed, so a misspelt "postion" is an error instead of being
// ignored.
void CheckKeys(const Json& j, const std::vector<std::string>& allowed, ReadContext& ctx) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
      ctx.Fail("unknown member '" + Excerpt(it.key()) + "'");
    }
  }
}

std::vector<Object*> BuildObjects(Engine& engine, const Json& description,
                                  const std::string& file) {
  // Each object is added as soon as it is created, so the handlers at the end can discard just
  // what exists at the time of a failure.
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
    const bool uses = UsesTemplates(description);
    // Declared outside the branch because objects, and the field pointers kept in pending, refer
    // into it until the last pass is done.
    ExpandedObjects expanded;
    if (uses) expanded = ExpandObjects(engine.Scenes(), description, file);
    const Json& objects = uses ? expanded.objects : description["objects"];
    const std::vector<std::string>& origins = expanded.origins;
    // Maps an object back to the entry it came from. If entry 0 is plain and entry 1 uses a
    // template of three objects, entries is {0, 1, 1, 1}, and object 3 is reported as objects[1].
    auto entry = [&](size_t i) { return uses ? expanded.entries[i] : i; };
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
      // An absent member leaves the default set above, so an object without a name is called by
      // its id. All members are read before the object is created, so a bad value creates nothing
      // for this entry.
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
        // The parent is read back to learn whether the link was made; a different one is reported
        // as a cycle. If a names b as parent and b names a, the first link holds and the error
        // comes at b.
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
        // The object takes over the component here; the returned pointer serves the field pass.
        Component* added = obj->AddComponent(std::move(made));
        const Json* fields = c.contains("fields") ? &c["fields"] : nullptr;
        if (fields != nullptr && !fields->is_object()) ctx.Fail("\"fields\" must be an object");
        pending.push_back({added, fields, labels[i], type});
      }
    }
    // Fields last: every object and component exists now.
    for (const Pending& p : pending) {
      // Without "fields" the component is not visited at all; with an empty object it is.
      if (p.fields == nullptr) continue;
      ctx.path = {p.object, p.type};
      JsonReadVisitor reader(*p.fields, ctx);
      p.component->Visit(reader);
      reader.Finish();
    }
  } catch (const Json::exception& e) {
    // Both handlers must discard, because what Fail throws from this one does not reach the
    // handler below it.
    engine.DiscardStaged(built);
    // Nothing takes path parts off when an exception passes, so ctx still names the place where
    // reading stopped.
    ctx.Fail(LibraryMessage(e));
  } catch (...) {
    engine.DiscardStaged(built);
    throw;
  }
  return built;
}

}  // namespace engine
