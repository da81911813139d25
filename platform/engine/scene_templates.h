#pragma once
// Objects made from templates: the "use" entries of a description (scene.h) replaced by the
// objects of their templates before anything is built. Internal to the scene loader.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/fields.h"

namespace engine {

class SceneLibrary;

struct ExpandedObjects {
  Json objects;                      // the description's objects, each "use" entry replaced
  std::vector<size_t> entries;       // for each, the position of its entry as written
  std::vector<std::string> origins;  // for each, the templates it came from ("" for none)
};

bool UsesTemplates(const Json& description);
ExpandedObjects ExpandObjects(SceneLibrary& library, const Json& description,
                              const std::string& file);

// A DataError naming the first member of `j` that `allowed` does not list.
void CheckKeys(const Json& j, const std::vector<std::string>& allowed, ReadContext& ctx);

}  // namespace engine
