// Fuzz target: one scene description, and the same bytes as a template, through the engine's
// loader with every game component registered (templates and assets it names come from the
// shipped assets folder). Bad input may only give error lines; a crash or a sanitizer report
// is a finding, and so is an exception other than DataError escaping the template loader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Registration.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/engine/scene.h"
#include "platform/prefs/pref_store.h"

namespace {

engine::Engine& FuzzEngine() {
  static engine::Engine* eng = [] {
    engine::SetLogToStderr(false);
    engine::SetPrefs(std::make_unique<engine::SqlitePrefStore>(":memory:"));
    RegisterCoreComponents();
    return new engine::Engine();
  }();
  return *eng;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& eng = FuzzEngine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::LogCapture quiet;
  eng.Scenes().RegisterText(engine::SceneLibrary::ScenePath("Fuzz"), text);
  eng.Scenes().RegisterText("templates/Fuzz.json", text);
  eng.LoadSceneNow("Fuzz");
  try {
    eng.Instantiate(eng.Scenes().LoadTemplate("templates/Fuzz.json"));
  } catch (const engine::DataError&) {
  } catch (const std::exception& e) {
    std::fprintf(stderr, "template loader let through: %s\n", e.what());
    std::abort();
  }
  eng.Step();
  // Nothing outlives the input, survivors included.
  for (engine::Object* root : eng.Roots()) eng.DestroyNow(root);
  eng.Step();
  return 0;
}
