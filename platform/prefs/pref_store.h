#pragma once
// The persistent key/value preference store.
//
// A key is a case-sensitive text holding either a 32-bit signed integer or a text. Reading an
// absent key, or a text key as a text, gives the caller's default; an integer read of a text
// that is a whole number in range gives that number (one warning line per key), any other text
// the default. Every write is durable when it returns: it survives the process being killed
// right afterwards. Writes made inside a batch (PrefBatch) land together when it commits: a kill
// or a failure before that leaves none of them.
//
// Errors: a write that another process holds off (the file locked) throws PrefStoreError naming
// the file and the key. Opening never throws: a file that is not a usable database, or that
// holds tables other than the store's own, is moved aside intact and the store starts empty; a
// store table without its primary key is rebuilt in place keeping the newest value of each key;
// a file that can be read but not written (a read-only file or folder, a full disk) is copied
// into memory, so its values are read and this run's changes are kept in memory only; a file
// that cannot be opened at all leaves the store working in memory for this run. A read or write
// that the storage fails later (a disk that fills up, an I/O error) moves the store into memory
// the same way, as a copy of what the file still gives, and the call goes on there. Each case
// logs one line.
//
// Main thread only; the store has no locks of its own.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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

  // Batches (see PrefBatch): a batch begun inside another joins it, and only the outermost one
  // commits. A batch that ends without committing undoes every write since the outermost began;
  // an outer commit after an inner one was undone throws PrefStoreError and keeps nothing.
  void BeginBatch();
  void CommitBatch();
  void RollbackBatch() noexcept;
  bool InBatch() const { return batchDepth_ > 0; }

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

 protected:
  // The outermost batch's own work. A store without a way to undo may write through; the
  // stores here keep the writes of a batch all or none.
  virtual void BeginWrites() {}
  virtual void CommitWrites() {}
  virtual void RollbackWrites() noexcept {}
  // The number a whole-number text under `key` holds (TextAsInt), or nothing; the first time a
  // key is read so, one warning line names the store (`store`: "Preferences file ...").
  std::optional<int32_t> NumberKeptAsText(std::string_view store, std::string_view key,
                                          std::string_view text);

 private:
  int batchDepth_ = 0;
  bool batchUndone_ = false;
  std::vector<std::string> warnedTextNumbers_;
};

// The writes of one player action, landing together. Begins a batch on `store`; Commit() makes
// its writes durable at once; leaving the scope without Commit() (an exception) undoes them.
class PrefBatch {
 public:
  explicit PrefBatch(PrefStore& store) : store_(&store) { store.BeginBatch(); }
  ~PrefBatch() {
    if (store_ != nullptr) store_->RollbackBatch();
  }
  PrefBatch(const PrefBatch&) = delete;
  PrefBatch& operator=(const PrefBatch&) = delete;
  void Commit() {
    PrefStore* store = std::exchange(store_, nullptr);
    store->CommitBatch();
  }

 private:
  PrefStore* store_;
};

struct SqlitePrefStoreOptions {
  // How long a write waits for another process that holds the database, in milliseconds.
  int busyTimeoutMs = 1000;
  // The SQLite file system (VFS) the file is opened through, by name; nullptr for the default.
  const char* vfs = nullptr;
};

// The store over one SQLite database file (WAL journal, synchronous=FULL, one autocommitted
// statement per write outside a batch, one transaction per batch).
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

 protected:
  void BeginWrites() override;
  void CommitWrites() override;
  void RollbackWrites() noexcept override;

 private:
  struct Db;
  // One write, kept while a batch is open so that it can be carried into memory.
  struct Op {
    enum Kind { SetInt, SetText, Delete, DeleteAll } kind;
    std::string key;
    int32_t intValue = 0;
    std::string textValue;
    void Run(Db& db, const std::filesystem::path& file) const;
  };
  Db& Ready();
  // Runs `op` on the open database; when the storage fails under it, moves the store into
  // memory (what the file still gives, and this batch's writes so far) and runs it there.
  template <class F>
  auto Guarded(F&& op) -> decltype(op(std::declval<Db&>()));
  void MoveIntoMemory(const std::string& why);
  void Write(Op op);

  std::filesystem::path file_;
  SqlitePrefStoreOptions options_;
  std::unique_ptr<Db> db_;
  std::vector<Op> batch_;  // the writes of the open batch, kept to carry them into memory
};

// A text that is a whole decimal number in the 32-bit range ("5", "-12"); nothing otherwise.
std::optional<int32_t> TextAsInt(std::string_view text);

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
