// The store over a key/value area (the web build's, over the browser's local storage) keeps the
// SQLite store's meaning: the same operations give the same reads and the same listing.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/prefs/kv_pref_store.h"
#include "platform/prefs/pref_store.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValuePrefStore;
using engine::MemoryArea;

// One area seen by several stores, or refusing writes while `full` is set.
class SharedArea : public engine::KeyValueArea {
 public:
  SharedArea(std::shared_ptr<MemoryArea> area, const bool* full = nullptr)
      : area_(std::move(area)), full_(full) {}
  std::optional<std::string> Get(const std::string& key) override { return area_->Get(key); }
  void Set(const std::string& key, const std::string& value) override {
    if (full_ != nullptr && *full_) throw std::runtime_error("the storage is full");
    area_->Set(key, value);
  }
  void Remove(const std::string& key) override { area_->Remove(key); }
  std::vector<std::string> Keys(const std::string& prefix) override { return area_->Keys(prefix); }

 private:
  std::shared_ptr<MemoryArea> area_;
  const bool* full_;
};

std::string Listing(engine::PrefStore& s) {
  std::string out;
  for (const auto& e : s.Entries())
    out += e.key + (e.isText ? "=t:" + e.textValue : "=i:" + std::to_string(e.intValue)) + "\n";
  return out;
}

TEST(KeyValuePrefStoreTest, GivesTheSameReadsAndListingAsTheSqliteStore) {
  const fs::path file =
      fs::path(::testing::TempDir()) / fmt::format("zorvan_kv_{}.sqlite3", getpid());
  fs::remove(file);
  engine::SqlitePrefStore sqlite(file);
  KeyValuePrefStore kv("prefs", std::make_unique<MemoryArea>());
  engine::PrefStore* stores[] = {&sqlite, &kv};

  enum Op { SetInt, SetText, Delete, DeleteAll };
  const struct {
    Op op;
    std::string key;
    std::string text;
    int32_t value;
  } steps[] = {
      {SetInt, "Coins", "", 100},
      {SetInt, "coins", "", -1},
      {SetInt, "min", "", std::numeric_limits<int32_t>::min()},
      {SetInt, "max", "", std::numeric_limits<int32_t>::max()},
      {SetInt, "", "", 42},
      {SetText, "empty", "", 0},
      {SetText, "unicode", "Grüße 🎈 颜色", 0},
      {SetText, "with/slash:and colon", "a\nb", 0},
      {SetText, "digits", "i12", 0},  // a text that reads like a stored integer stays a text
      {SetInt, "kind", "", 5},
      {SetText, "kind", "5", 0},  // the other kind replaces it
      {Delete, "coins", "", 0},
      {Delete, "absent", "", 0},
      {SetText, "Coins", "", 0},
  };
  const std::vector<std::string> keys = {"Coins",  "coins", "min",     "max",
                                         "",       "empty", "unicode", "with/slash:and colon",
                                         "digits", "kind",  "absent"};
  for (size_t i = 0; i <= std::size(steps); ++i) {
    for (const auto& key : keys) {
      SCOPED_TRACE(fmt::format("after step {}, key '{}'", i, key));
      EXPECT_EQ(kv.GetInt(key, -7), sqlite.GetInt(key, -7));
      EXPECT_EQ(kv.GetText(key, "def"), sqlite.GetText(key, "def"));
      EXPECT_EQ(kv.Has(key), sqlite.Has(key));
    }
    EXPECT_EQ(Listing(kv), Listing(sqlite)) << "after step " << i;
    if (i == std::size(steps)) break;
    for (engine::PrefStore* s : stores) {
      const auto& st = steps[i];
      if (st.op == SetInt) s->SetInt(st.key, st.value);
      if (st.op == SetText) s->SetText(st.key, st.text);
      if (st.op == Delete) s->Delete(st.key);
      if (st.op == DeleteAll) s->DeleteAll();
    }
  }
  for (engine::PrefStore* s : stores) s->DeleteAll();
  EXPECT_EQ(Listing(kv), "");
  fs::remove(file);
}

// Stores of different names share an area without meeting; a value of a shape the store does
// not write counts as absent; a refused write names the store and the key.
TEST(KeyValuePrefStoreTest, KeepsToItsOwnKeysAndReportsARefusedWrite) {
  auto area = std::make_shared<MemoryArea>();
  bool full = false;
  KeyValuePrefStore a("prefs", std::make_unique<SharedArea>(area, &full));
  KeyValuePrefStore b("prefs2", std::make_unique<SharedArea>(area));
  a.SetInt("Coins", 5);
  b.SetInt("Coins", 9);
  b.SetText("Name", "b");
  a.DeleteAll();
  EXPECT_FALSE(a.Has("Coins"));
  EXPECT_EQ(b.GetInt("Coins"), 9);
  EXPECT_EQ(Listing(b), "Coins=i:9\nName=t:b\n");

  for (const char* foreign : {"", "x", "i", "i12x", "i99999999999", "i 1", "i+1"}) {
    area->Set("zorvan:prefs/Odd", foreign);
    EXPECT_FALSE(a.Has("Odd")) << foreign;
    EXPECT_EQ(a.GetInt("Odd", 3), 3) << foreign;
    EXPECT_EQ(Listing(a), "") << foreign;
  }

  full = true;
  try {
    a.SetInt("Coins", 6);
    FAIL() << "the write was not refused";
  } catch (const engine::PrefStoreError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Preferences: cannot write Coins in prefs: the storage is full");
  }
  EXPECT_FALSE(a.Has("Coins"));
}

// An area that dies at its `dieAt`-th change, as a page closed at that moment: that change and
// every later one never happen.
class DyingArea : public engine::KeyValueArea {
 public:
  DyingArea(std::shared_ptr<MemoryArea> area, int dieAt) : area_(std::move(area)), left_(dieAt) {}
  std::optional<std::string> Get(const std::string& key) override { return area_->Get(key); }
  void Set(const std::string& key, const std::string& value) override {
    Change();
    area_->Set(key, value);
  }
  void Remove(const std::string& key) override {
    Change();
    area_->Remove(key);
  }
  std::vector<std::string> Keys(const std::string& prefix) override { return area_->Keys(prefix); }

 private:
  void Change() {
    if (--left_ <= 0) throw std::runtime_error("the page is gone");
  }
  std::shared_ptr<MemoryArea> area_;
  int left_;
};

// A batch's writes land whole or not at all, however early the page goes while they land: the
// next store over the area finishes what the batch listed. One that the area refuses leaves
// what was there, and the store goes on.
TEST(KeyValuePrefStoreTest, ABatchLandsWholeOrNotAtAll) {
  bool sawNone = false, sawAll = false;
  for (int dieAt = 1; dieAt <= 8; ++dieAt) {
    SCOPED_TRACE(fmt::format("the page goes at change {}", dieAt));
    auto area = std::make_shared<MemoryArea>();
    {
      KeyValuePrefStore before("prefs", std::make_unique<SharedArea>(area));
      before.SetInt("Coins", 50);
      before.SetText("Gone", "g");
    }
    try {
      KeyValuePrefStore s("prefs", std::make_unique<DyingArea>(area, dieAt));
      engine::PrefBatch batch(s);
      s.SetInt("Coins", 0);
      s.SetText("Easy_Level_1_Moves", "x");
      s.Delete("Gone");
      EXPECT_EQ(s.GetInt("Coins"), 0) << "the batch reads its own writes";
      EXPECT_EQ(Listing(s), "Coins=i:0\nEasy_Level_1_Moves=t:x\n");
      batch.Commit();
    } catch (const engine::PrefStoreError&) {
    }
    KeyValuePrefStore after("prefs", std::make_unique<SharedArea>(area));
    const std::string listing = Listing(after);
    if (listing == "Coins=i:50\nGone=t:g\n") {
      sawNone = true;
    } else {
      EXPECT_EQ(listing, "Coins=i:0\nEasy_Level_1_Moves=t:x\n");
      sawAll = true;
    }
    EXPECT_EQ(area->Keys("zorvan-batch:"), std::vector<std::string>{}) << "no list is left";
  }
  EXPECT_TRUE(sawNone);
  EXPECT_TRUE(sawAll);

  auto area = std::make_shared<MemoryArea>();
  bool full = false;
  KeyValuePrefStore s("prefs", std::make_unique<SharedArea>(area, &full));
  s.SetInt("Coins", 50);
  full = true;
  {
    engine::PrefBatch batch(s);
    s.SetInt("Coins", 0);
    s.SetText("Easy_Level_1_Moves", "x");
    EXPECT_THROW(batch.Commit(), engine::PrefStoreError);
  }
  EXPECT_EQ(Listing(s), "Coins=i:50\n");
  full = false;
  s.SetInt("Coins", 7);
  EXPECT_EQ(s.GetInt("Coins"), 7);
}

}  // namespace
