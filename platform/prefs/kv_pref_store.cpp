/*
 * Keeps preferences as tagged texts in a KeyValueArea and lands batches of them through a list
 * that can be replayed. Reads decode in Read what Get finds, first in the open batch and then in
 * the area; changes go through Write, into batch_ while a batch is open and straight to the area
 * otherwise. CommitWrites passes the batch to Land, which stores the list, makes the changes and
 * removes the list. The constructor replays a list left behind before the store is used.
 */
#include "platform/prefs/kv_pref_store.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "platform/base/log.h"

namespace engine {

std::optional<std::string> MemoryArea::Get(const std::string& key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemoryArea::Set(const std::string& key, const std::string& value) {
  values_[key] = value;
}

void MemoryArea::Remove(const std::string& key) {
  values_.erase(key);
}

std::vector<std::string> MemoryArea::Keys(const std::string& prefix) {
  std::vector<std::string> out;
  // The map is ordered, so keys with the prefix lie together from here and the first one without
  // it ends the scan.
  for (auto it = values_.lower_bound(prefix); it != values_.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    out.push_back(it->first);
  }
  return out;
}

namespace {

// A batch's changes as one text: a JSON array of [key, value] pairs, null for a removal.
std::string EncodeChanges(const std::map<std::string, std::optional<std::string>>& changes) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [key, value] : changes) {
    list.push_back({key, value ? nlohmann::json(*value) : nlohmann::json()});
  }
  // Values are kept byte for byte, whatever their encoding.
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// prefix_ and batchKey_ are built from name_, so name_ must stay declared before them. The batch
// key does not begin with prefix_, which keeps the list out of Keys and DeleteAll.
KeyValuePrefStore::KeyValuePrefStore(std::string name, std::unique_ptr<KeyValueArea> area)
    : name_(std::move(name)),
      prefix_("zorvan:" + name_ + "/"),
      batchKey_("zorvan-batch:" + name_),
      area_(std::move(area)) {
  FinishLeftBatch();
}

void KeyValuePrefStore::FinishLeftBatch() {
  std::optional<std::string> left;
  try {
    left = area_->Get(batchKey_);
  } catch (const std::exception&) {
    return;
  }
  if (!left) return;
  // The whole list is decoded before anything is written, so one that breaks off halfway changes
  // no preference.
  Changes changes;
  try {
    for (const auto& pair : nlohmann::json::parse(*left)) {
      const std::string key = pair.at(0).get<std::string>();
      // One key outside this store's prefix rejects the whole list, so a replay cannot change
      // another store's values.
      if (key.compare(0, prefix_.size(), prefix_) != 0) throw std::runtime_error("foreign key");
      changes[key] = pair.at(1).is_null()
                         ? std::nullopt
                         : std::optional<std::string>(pair.at(1).get<std::string>());
    }
  } catch (const std::exception& e) {
    LogError(
        fmt::format("Preferences {}: the unfinished batch under {} cannot be read ({}); it "
                    "is left out",
                    name_, batchKey_, e.what()));
    area_->Remove(batchKey_);
    return;
  }
  try {
    // Setting or removing a key again has the same result, so it does not matter how many of the
    // writes landed before. The list goes last, so an interrupted replay can be repeated.
    for (const auto& [key, value] : changes) {
      if (value) {
        area_->Set(key, *value);
      } else {
        area_->Remove(key);
      }
    }
    area_->Remove(batchKey_);
    LogInfo(
        fmt::format("Preferences {}: finished a batch of {} writes that the last run left "
                    "unfinished",
                    name_, changes.size()));
  } catch (const std::exception& e) {
    // Kept for the next start; this run reads what has landed.
    LogError(fmt::format("Preferences {}: cannot finish the batch the last run left: {}", name_,
                         e.what()));
  }
}

std::string KeyValuePrefStore::AreaKey(std::string_view key) const {
  std::string k = prefix_;
  k += key;
  return k;
}

std::optional<std::string> KeyValuePrefStore::Get(const std::string& areaKey) {
  if (batch_) {
    const auto it = batch_->find(areaKey);
    // An entry without a value is a removal in the batch, and it hides the value the area still
    // holds.
    if (it != batch_->end()) return it->second;
  }
  return area_->Get(areaKey);
}

std::vector<std::string> KeyValuePrefStore::Keys() {
  std::vector<std::string> keys = area_->Keys(prefix_);
  if (!batch_) return keys;
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> out;
  // Keys the batch touches are taken from the batch alone, so none appears twice: with a and b in
  // the area, and a batch that removes a and sets b and c, the result is b and c.
  for (const std::string& k : keys) {
    if (batch_->count(k) == 0) out.push_back(k);
  }
  for (const auto& [k, value] : *batch_) {
    if (value) out.push_back(k);
  }
  return out;
}

std::optional<PrefEntry> KeyValuePrefStore::Read(std::string_view key) {
  const std::optional<std::string> value = Get(AreaKey(key));
  // An empty text is stored as "t", so a value with no characters at all is not one of this
  // store's, and the tag below can be read.
  if (!value || value->empty()) return std::nullopt;
  PrefEntry e;
  e.key = std::string(key);
  if ((*value)[0] == 't') {
    e.isText = true;
    e.textValue = value->substr(1);
    return e;
  }
  if ((*value)[0] != 'i') return std::nullopt;
  // The digits must fill the rest of the value and fit 32 bits: "i12x" and "i2147483648" both
  // count as absent.
  const std::optional<int32_t> number = TextAsInt(std::string_view(*value).substr(1));
  if (!number) return std::nullopt;
  e.intValue = *number;
  return e;
}

void KeyValuePrefStore::Write(std::string_view key, std::optional<std::string> value) {
  const std::string areaKey = AreaKey(key);
  // Nothing reaches the area during a batch, so a refusal by the area shows only at the commit.
  if (batch_) {
    (*batch_)[areaKey] = std::move(value);
    return;
  }
  if (!value) {
    area_->Remove(areaKey);
    return;
  }
  try {
    area_->Set(areaKey, *value);
  } catch (const std::exception& e) {
    throw PrefStoreError(
        fmt::format("Preferences: cannot write {} in {}: {}", key, name_, e.what()));
  }
}

void KeyValuePrefStore::Land(const Changes& changes) {
  // The old values are read before any write so that a refusal partway can be undone; a key that
  // was absent is noted without a value, and undoing removes it.
  Changes before;
  for (const auto& [key, value] : changes) before[key] = area_->Get(key);
  try {
    // With two or more changes the list must be stored before the first of them, or an
    // interruption would leave a part that nothing could complete. A single change needs no list.
    if (changes.size() > 1) area_->Set(batchKey_, EncodeChanges(changes));
  } catch (const std::exception& e) {
    throw PrefStoreError(fmt::format("Preferences: cannot write a batch of {} writes in {}: {}",
                                     changes.size(), name_, e.what()));
  }
  auto put = [&](const Changes& values) {
    for (const auto& [key, value] : values) {
      if (value) {
        area_->Set(key, *value);
      } else {
        area_->Remove(key);
      }
    }
  };
  try {
    put(changes);
  } catch (const std::exception& e) {
    try {
      put(before);
    } catch (const std::exception&) {
      // The list stays: the next start finishes the batch.
      throw PrefStoreError(fmt::format("Preferences: cannot write a batch of {} writes in {}: {}",
                                       changes.size(), name_, e.what()));
    }
    const std::string why = e.what();
    try {
      // Removed only after the old values are back: without the list, an interruption during the
      // undoing would leave a mix of old and new.
      area_->Remove(batchKey_);
    } catch (const std::exception&) {
      // The list stays: the next start lands the batch whole.
    }
    throw PrefStoreError(fmt::format("Preferences: cannot write a batch of {} writes in {}: {}",
                                     changes.size(), name_, why));
  }
  if (changes.size() <= 1) return;
  try {
    area_->Remove(batchKey_);
  } catch (const std::exception& e) {
    // The writes have landed; the list, finished again at the next start, repeats them.
    throw PrefStoreError(fmt::format("Preferences: cannot remove the batch list {} in {}: {}",
                                     batchKey_, name_, e.what()));
  }
}

void KeyValuePrefStore::BeginWrites() {
  batch_.emplace();
}

void KeyValuePrefStore::CommitWrites() {
  // The batch is closed before it lands, so when Land throws, the RollbackWrites that CommitBatch
  // then calls finds nothing more to drop.
  Changes changes = std::move(*batch_);
  batch_.reset();
  Land(changes);
}

void KeyValuePrefStore::RollbackWrites() noexcept {
  batch_.reset();
}

void KeyValuePrefStore::SetInt(std::string_view key, int32_t value) {
  Write(key, "i" + std::to_string(value));
}

int32_t KeyValuePrefStore::GetInt(std::string_view key, int32_t def) {
  const auto e = Read(key);
  if (!e) return def;
  if (!e->isText) return e->intValue;
  // A text "12" gives 12 here, while "12a" gives def.
  return NumberKeptAsText("Preferences " + name_, e->key, e->textValue).value_or(def);
}

void KeyValuePrefStore::SetText(std::string_view key, std::string_view value) {
  std::string v = "t";
  v += value;
  Write(key, v);
}

std::string KeyValuePrefStore::GetText(std::string_view key, std::string_view def) {
  auto e = Read(key);
  // An integer under the key gives def, not its digits.
  return e && e->isText ? std::move(e->textValue) : std::string(def);
}

bool KeyValuePrefStore::Has(std::string_view key) {
  return Read(key).has_value();
}

void KeyValuePrefStore::Delete(std::string_view key) {
  Write(key, std::nullopt);
}

void KeyValuePrefStore::DeleteAll() {
  // Keys returns a separate vector, so the loop can change batch_ and the area. It selects by
  // prefix alone, so values Read cannot decode go too.
  for (const std::string& k : Keys()) {
    if (batch_) {
      (*batch_)[k] = std::nullopt;
    } else {
      area_->Remove(k);
    }
  }
}

std::vector<PrefEntry> KeyValuePrefStore::Entries() {
  std::vector<std::string> keys = Keys();
  std::sort(keys.begin(), keys.end());
  std::vector<PrefEntry> out;
  for (const std::string& k : keys) {
    // Read adds the prefix itself, so it is cut off first. Values it cannot decode are left out.
    if (auto e = Read(std::string_view(k).substr(prefix_.size()))) out.push_back(std::move(*e));
  }
  return out;
}

}  // namespace engine
