// The store of the current game run, whichever kind the platform keeps (pref_store.h), and what
// every kind shares: batches and numbers kept as texts.
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/base/log.h"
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

void PrefStore::BeginBatch() {
  if (batchDepth_ == 0) {
    BeginWrites();
    batchUndone_ = false;
  }
  ++batchDepth_;
}

void PrefStore::CommitBatch() {
  if (batchDepth_ == 0) throw PrefStoreError("Preferences: no batch to commit");
  if (batchDepth_ > 1) {
    --batchDepth_;
    return;
  }
  // Still in the batch while it commits: a store that moves on commits it there.
  try {
    if (batchUndone_) {
      throw PrefStoreError("Preferences: a batch was undone inside this one; nothing was kept");
    }
    CommitWrites();
  } catch (...) {
    batchDepth_ = 0;
    RollbackWrites();
    throw;
  }
  batchDepth_ = 0;
}

void PrefStore::RollbackBatch() noexcept {
  if (batchDepth_ == 0) return;
  if (--batchDepth_ > 0) {
    batchUndone_ = true;
    return;
  }
  RollbackWrites();
}

std::optional<int32_t> TextAsInt(std::string_view text) {
  int32_t value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

std::optional<int32_t> PrefStore::NumberKeptAsText(std::string_view store, std::string_view key,
                                                   std::string_view text) {
  const std::optional<int32_t> number = TextAsInt(text);
  if (!number) return std::nullopt;
  if (std::find(warnedTextNumbers_.begin(), warnedTextNumbers_.end(), key) ==
      warnedTextNumbers_.end()) {
    warnedTextNumbers_.emplace_back(key);
    LogWarning(fmt::format("{}: \"{}\" holds the number {} as a text; it is read as that number",
                           store, key, *number));
  }
  return number;
}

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
