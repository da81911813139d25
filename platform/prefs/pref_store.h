#pragma once
// The persistent key/value preference store.
//
// A key is a case-sensitive text holding either a 32-bit signed integer or a text. Reading an
// absent key, or a key that holds the other kind, gives the caller's default. Every write is
// durable when it returns: it survives the process being killed right afterwards.
//
// Errors: a write or read that the storage refuses (disk full, locked by another process, I/O
// error) throws PrefStoreError naming the file and the key. Opening never throws: a file that is
// not a usable database is moved aside and the store starts empty; a file that can be read but
// not written (a read-only file or folder, a full disk) is copied into memory, so its values are
// read and this run's changes are kept in memory only; a file that cannot be opened at all
// leaves the store working in memory for this run. Each case logs one error line.
//
// Main thread only; the store has no locks of its own.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PrefStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One stored key with its value.
struct PrefEntry {
  std::string key;
  bool isText = false;
  int32_t intValue = 0;   // when not text
  std::string textValue;  // when text
};

// What the game needs of a preference store. SqlitePrefStore is the real one; tests may derive
// from it to inject failures.
class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual int32_t GetInt(std::string_view key, int32_t def = 0) = 0;
  virtual void SetText(std::string_view key, std::string_view value) = 0;
  virtual std::string GetText(std::string_view key, std::string_view def = {}) = 0;
  // True when the key holds a value of either kind.
  virtual bool Has(std::string_view key) = 0;
  virtual void Delete(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every stored key with its value, in key order.
  virtual std::vector<PrefEntry> Entries() = 0;
};

struct SqlitePrefStoreOptions {
  // How long a write waits for another process that holds the database, in milliseconds.
  int busyTimeoutMs = 1000;
  // The SQLite file system (VFS) the file is opened through, by name; nullptr for the default.
  const char* vfs = nullptr;
};

// The store over one SQLite database file (WAL journal, synchronous=FULL, one autocommitted
// statement per write).
class SqlitePrefStore : public PrefStore {
 public:
  explicit SqlitePrefStore(std::filesystem::path file, SqlitePrefStoreOptions options = {});
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  void SetInt(std::string_view key, int32_t value) override;
  int32_t GetInt(std::string_view key, int32_t def = 0) override;
  void SetText(std::string_view key, std::string_view value) override;
  std::string GetText(std::string_view key, std::string_view def = {}) override;
  bool Has(std::string_view key) override;
  void Delete(std::string_view key) override;
  void DeleteAll() override;
  std::vector<PrefEntry> Entries() override;

  const std::filesystem::path& File() const { return file_; }
  // False when the store lives in memory for this run (its file could not be opened or
  // written): nothing written is saved.
  bool Persistent() const;
  // The database's own consistency check: "ok", or the first problem it found.
  std::string IntegrityCheck();

 private:
  struct Db;
  Db& Ready();

  std::filesystem::path file_;
  std::unique_ptr<Db> db_;
};

// The platform's store kept at `file`: a SqlitePrefStore on the desktop; in the browser a store
// over the page's local storage under that name (platform/web/web_prefs.h). Never throws.
std::unique_ptr<PrefStore> OpenStoreAt(const std::filesystem::path& file);

// The store's file in the data folder: DataDir()/prefs.sqlite3.
std::filesystem::path DefaultPrefsFile();

// The store of the current game run (the engine's, see services.h), opened at DefaultPrefsFile()
// on first use and closed with the engine.
PrefStore& Prefs();
// Closes the current store and opens `file` in its place (tests, tools).
PrefStore& OpenPrefs(const std::filesystem::path& file);
// Puts `store` in place of the current one; nullptr closes it (the next Prefs() reopens).
void SetPrefs(std::unique_ptr<PrefStore> store);
void ClosePrefs();

}  // namespace engine
