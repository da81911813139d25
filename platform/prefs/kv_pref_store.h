#pragma once
// A preference store over a flat area of text keys and text values: the browser's local
// storage in the web build (platform/web/local_storage.h), memory in tests and when the browser
// keeps no storage for the page.
//
// The store keeps the meaning of the SQLite store: case-sensitive keys holding a 32-bit integer
// or a text; reading an absent key or one of the other kind gives the default; Entries() in key
// order. Each of its keys lives in the area as "zorvan:<name>/<key>", so stores of different
// names share an area without meeting. A value is "i" and the integer in decimal, or "t" and
// the text; a value of any other shape (written by someone else) counts as absent. An integer
// read of a text that is a whole number gives that number.
//
// A batch is kept aside until it commits; its writes then go to the area after one value under
// "zorvan-batch:<name>" that lists them all, which is removed when they have landed. A store
// that opens beside such a list (the page was closed while a batch landed) finishes it first, so
// a batch lands whole or not at all.
//
// A write the area refuses (storage full) throws PrefStoreError naming the store and the key; a
// batch the area refuses leaves what the area held.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/pref_store.h"

namespace engine {

class KeyValueArea {
 public:
  virtual ~KeyValueArea() = default;
  virtual std::optional<std::string> Get(const std::string& key) = 0;
  // Throws std::runtime_error saying why when the area refuses the value.
  virtual void Set(const std::string& key, const std::string& value) = 0;
  virtual void Remove(const std::string& key) = 0;
  // Every key that starts with `prefix`, in any order.
  virtual std::vector<std::string> Keys(const std::string& prefix) = 0;
};

class MemoryArea : public KeyValueArea {
 public:
  std::optional<std::string> Get(const std::string& key) override;
  void Set(const std::string& key, const std::string& value) override;
  void Remove(const std::string& key) override;
  std::vector<std::string> Keys(const std::string& prefix) override;

 private:
  std::map<std::string, std::string> values_;
};

class KeyValuePrefStore : public PrefStore {
 public:
  KeyValuePrefStore(std::string name, std::unique_ptr<KeyValueArea> area);

  void SetInt(std::string_view key, int32_t value) override;
  int32_t GetInt(std::string_view key, int32_t def = 0) override;
  void SetText(std::string_view key, std::string_view value) override;
  std::string GetText(std::string_view key, std::string_view def = {}) override;
  bool Has(std::string_view key) override;
  void Delete(std::string_view key) override;
  void DeleteAll() override;
  std::vector<PrefEntry> Entries() override;

  const std::string& Name() const { return name_; }

 protected:
  void BeginWrites() override;
  void CommitWrites() override;
  void RollbackWrites() noexcept override;

 private:
  // Area keys to their new values, nothing for a removal.
  using Changes = std::map<std::string, std::optional<std::string>>;

  std::string AreaKey(std::string_view key) const;
  // The area as this store sees it: with the open batch's changes over it.
  std::optional<std::string> Get(const std::string& areaKey);
  std::vector<std::string> Keys();
  std::optional<PrefEntry> Read(std::string_view key);
  void Write(std::string_view key, std::optional<std::string> value);
  // Puts `changes` into the area, each or (when the area refuses one) none.
  void Land(const Changes& changes);
  void FinishLeftBatch();

  std::string name_;
  std::string prefix_;
  std::string batchKey_;
  std::unique_ptr<KeyValueArea> area_;
  std::optional<Changes> batch_;
};

}  // namespace engine
