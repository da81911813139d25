// The store of the current game run, whichever kind the platform keeps (pref_store.h).
#include <utility>

#include "platform/base/paths.h"
#include "platform/base/services.h"
#include "platform/prefs/pref_store.h"

namespace engine {
namespace {
// Each game run has its own store (see services.h).
struct RunPrefs {
  std::unique_ptr<PrefStore> store;
};

std::unique_ptr<PrefStore>& Current() {
  return CurrentServices().Get<RunPrefs>().store;
}
}  // namespace

std::filesystem::path DefaultPrefsFile() {
  return DataDir() / "prefs.sqlite3";
}

PrefStore& Prefs() {
  auto& store = Current();
  if (store == nullptr) store = OpenStoreAt(DefaultPrefsFile());
  return *store;
}

PrefStore& OpenPrefs(const std::filesystem::path& file) {
  auto& store = Current();
  store.reset();
  store = OpenStoreAt(file);
  return *store;
}

void SetPrefs(std::unique_ptr<PrefStore> store) {
  Current() = std::move(store);
}

void ClosePrefs() {
  Current().reset();
}

}  // namespace engine
