#include "platform/prefs/kv_pref_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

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
  for (auto it = values_.lower_bound(prefix); it != values_.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    out.push_back(it->first);
  }
  return out;
}

KeyValuePrefStore::KeyValuePrefStore(std::string name, std::unique_ptr<KeyValueArea> area)
    : name_(std::move(name)), prefix_("zorvan:" + name_ + "/"), area_(std::move(area)) {}

std::string KeyValuePrefStore::AreaKey(std::string_view key) const {
  std::string k = prefix_;
  k += key;
  return k;
}

std::optional<PrefEntry> KeyValuePrefStore::Read(std::string_view key) {
  const std::optional<std::string> value = area_->Get(AreaKey(key));
  if (!value || value->empty()) return std::nullopt;
  PrefEntry e;
  e.key = std::string(key);
  if ((*value)[0] == 't') {
    e.isText = true;
    e.textValue = value->substr(1);
    return e;
  }
  if ((*value)[0] != 'i') return std::nullopt;
  const char* first = value->data() + 1;
  const char* last = value->data() + value->size();
  const auto [end, ec] = std::from_chars(first, last, e.intValue);
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  return e;
}

void KeyValuePrefStore::Write(std::string_view key, const std::string& value) {
  try {
    area_->Set(AreaKey(key), value);
  } catch (const std::exception& e) {
    throw PrefStoreError(
        fmt::format("Preferences: cannot write {} in {}: {}", key, name_, e.what()));
  }
}

void KeyValuePrefStore::SetInt(std::string_view key, int32_t value) {
  Write(key, "i" + std::to_string(value));
}

int32_t KeyValuePrefStore::GetInt(std::string_view key, int32_t def) {
  const auto e = Read(key);
  return e && !e->isText ? e->intValue : def;
}

void KeyValuePrefStore::SetText(std::string_view key, std::string_view value) {
  std::string v = "t";
  v += value;
  Write(key, v);
}

std::string KeyValuePrefStore::GetText(std::string_view key, std::string_view def) {
  auto e = Read(key);
  return e && e->isText ? std::move(e->textValue) : std::string(def);
}

bool KeyValuePrefStore::Has(std::string_view key) {
  return Read(key).has_value();
}

void KeyValuePrefStore::Delete(std::string_view key) {
  area_->Remove(AreaKey(key));
}

void KeyValuePrefStore::DeleteAll() {
  for (const std::string& k : area_->Keys(prefix_)) area_->Remove(k);
}

std::vector<PrefEntry> KeyValuePrefStore::Entries() {
  std::vector<std::string> keys = area_->Keys(prefix_);
  std::sort(keys.begin(), keys.end());
  std::vector<PrefEntry> out;
  for (const std::string& k : keys) {
    if (auto e = Read(std::string_view(k).substr(prefix_.size()))) out.push_back(std::move(*e));
  }
  return out;
}

}  // namespace engine
