#include "platform/prefs/pref_store.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/base/services.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The kind column of a row.
constexpr int kIntKind = 0;
constexpr int kTextKind = 1;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT"
    ") WITHOUT ROWID";
constexpr const char* kReadSql = "SELECT kind, int_value, text_value FROM prefs WHERE key = ?1";
constexpr const char* kWriteSql =
    "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4)";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kEntriesSql =
    "SELECT key, kind, int_value, text_value FROM prefs ORDER BY key";

// How an attempt to open a file ended. Only a file that SQLite itself calls damaged, or one
// holding someone else's tables, is Unusable and may be moved aside; anything else (locked,
// unreadable folder, disk full) leaves the file alone, since it may well hold good data.
enum class Outcome { Ok, Unusable, Failed };

Outcome Classify(int rc) {
  const int primary = rc & 0xff;
  return (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) ? Outcome::Unusable
                                                                 : Outcome::Failed;
}

// A failure of the storage under the file (a full disk, an I/O error, a file taken away or made
// read-only): the store survives it in memory. Another process holding the file, or a mistake in
// a statement, is no such failure and reaches the caller.
bool StorageFailed(int rc) {
  switch (rc & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
      return true;
    default:
      return false;
  }
}

// A refusal from SQLite with its result code.
class SqliteFailure : public PrefStoreError {
 public:
  SqliteFailure(const std::string& what, int rc) : PrefStoreError(what), code(rc) {}
  int code;
};

std::string Message(sqlite3* conn, int rc) {
  return conn != nullptr ? sqlite3_errmsg(conn) : sqlite3_errstr(rc);
}

// Runs one statement and returns the first column of its first row ("" when it has none).
int FirstText(sqlite3* conn, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(conn, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(stmt, 0);
      out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

// What a file holds besides the store's own table, and whether that table has the store's shape.
struct Shape {
  std::vector<std::string> foreign;  // tables, views and triggers that are not the store's
  bool hasPrefs = false;
  bool ownColumns = false;  // exactly key, kind, int_value and text_value
  bool keyIsPrimary = false;
};

int ReadShape(sqlite3* conn, Shape& shape) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(conn,
                              "SELECT type, name, tbl_name FROM sqlite_schema "
                              "WHERE substr(name, 1, 7) <> 'sqlite_' ORDER BY name",
                              -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
    if (type == "table" && name == "prefs") {
      shape.hasPrefs = true;
    } else if (!(type == "index" && table == "prefs")) {
      shape.foreign.push_back(fmt::format("{} {}", type, name));
    }
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_OK) return rc;
  if (!shape.hasPrefs) return SQLITE_OK;
  rc = sqlite3_prepare_v2(conn, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1,
                          &stmt, nullptr);
  std::vector<std::string> columns;
  int primary = 0;
  bool keyPrimary = false;
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    if (sqlite3_column_int(stmt, 1) > 0) {
      ++primary;
      keyPrimary = columns.back() == "key";
    }
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_OK) return rc;
  std::sort(columns.begin(), columns.end());
  shape.ownColumns = columns == std::vector<std::string>{"int_value", "key", "kind", "text_value"};
  shape.keyIsPrimary = primary == 1 && keyPrimary;
  return SQLITE_OK;
}

// Rebuilds a store table that lost its primary key, in one transaction: each key keeps the value
// written last (the newest row), as it would have replaced the older ones. `dropped` is how many
// older rows went.
int RebuildWithPrimaryKey(sqlite3* conn, int64_t& dropped) {
  std::string count;
  int rc = FirstText(conn, "SELECT count(*) - count(DISTINCT key) FROM prefs", count);
  if (rc != SQLITE_OK) return rc;
  dropped = std::strtoll(count.c_str(), nullptr, 10);
  rc = sqlite3_exec(conn,
                    "BEGIN IMMEDIATE;"
                    "CREATE TABLE prefs_rebuilt(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                    "NULL, int_value INTEGER, text_value TEXT) WITHOUT ROWID;"
                    "INSERT INTO prefs_rebuilt SELECT key, coalesce(kind, 0), int_value, "
                    "text_value FROM prefs WHERE rowid IN "
                    "(SELECT max(rowid) FROM prefs WHERE key IS NOT NULL GROUP BY key);"
                    "DROP TABLE prefs;"
                    "ALTER TABLE prefs_rebuilt RENAME TO prefs;"
                    "COMMIT",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && sqlite3_get_autocommit(conn) == 0) {
    sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return rc;
}

// Copies every table of `from` into `to`.
int Copy(sqlite3* from, sqlite3* to) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (backup == nullptr) return sqlite3_errcode(to);
  const int rc = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  return rc == SQLITE_DONE ? finished : rc;
}

// `file` as an SQLite file name URI with the query `query`.
std::string Uri(const fs::path& file, std::string_view query) {
  std::string uri = "file:";
  for (const char c : fs::absolute(file).string()) {
    if (c == '?' || c == '#' || c == '%') {
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      uri += c;
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

// Opens `file` for reading only and checks that it can be read; nullptr when it cannot. A file
// whose journal files cannot be made or read is read as it lies on disk.
sqlite3* OpenReadOnly(const fs::path& file, const char* vfs, std::string& why) {
  for (const char* query : {"mode=ro", "immutable=1"}) {
    sqlite3* conn = nullptr;
    int rc = sqlite3_open_v2(Uri(file, query).c_str(), &conn,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
    std::string check;
    if (rc == SQLITE_OK) rc = FirstText(conn, "PRAGMA quick_check(1)", check);
    if (rc == SQLITE_OK && check == "ok") return conn;
    why = rc != SQLITE_OK ? Message(conn, rc) : check;
    sqlite3_close_v2(conn);
  }
  return nullptr;
}

fs::path WithSuffix(fs::path file, std::string_view suffix) {
  file += std::string(suffix);
  return file;
}

// "<file>.corrupt-YYYYMMDD-HHMMSS" in UTC, with "-2", "-3"... when that name is taken.
fs::path AsideName(const fs::path& file) {
  const std::time_t now = std::chrono::system_clock::to_time_t(NowUtc());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const fs::path base = WithSuffix(file, std::string(".corrupt-") + stamp);
  fs::path name = base;
  std::error_code ec;
  for (int n = 2; fs::exists(name, ec) || fs::exists(WithSuffix(name, "-wal"), ec); ++n) {
    name = WithSuffix(base, fmt::format("-{}", n));
  }
  return name;
}

// Moves the file and its -wal/-shm companions to `aside`. A companion that cannot be moved is
// removed: a stale journal beside a fresh database would be replayed into it.
bool MoveAside(const fs::path& file, const fs::path& aside, std::string& why) {
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path companion = WithSuffix(file, suffix);
    if (!fs::exists(companion, ec)) continue;
    fs::rename(companion, WithSuffix(aside, suffix), ec);
    if (ec && !fs::remove(companion, ec)) {
      why = fmt::format("cannot move or remove {}: {}", companion.string(), ec.message());
      return false;
    }
  }
  return true;
}

}  // namespace

struct SqlitePrefStore::Db {
  sqlite3* conn = nullptr;
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* write = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  bool persistent = true;

  Db() = default;
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db() {
    for (sqlite3_stmt* stmt : {read, write, remove, removeAll}) sqlite3_finalize(stmt);
    sqlite3_close_v2(conn);
  }

  // Opens `name` (a path or ":memory:") and readies the table and statements. A memory store
  // may start as a copy of `seed`.
  Outcome Open(const std::string& name, const SqlitePrefStoreOptions& options, std::string& why,
               sqlite3* seed = nullptr) {
    int rc = sqlite3_open_v2(name.c_str(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             name == ":memory:" ? nullptr : options.vfs);
    auto failed = [&](int code) {
      why = Message(conn, code);
      return Classify(code);
    };
    if (rc == SQLITE_OK && seed != nullptr) rc = Copy(seed, conn);
    // A plain SQL error while setting up the table means the file holds tables of another shape.
    auto setupFailed = [&](int code) {
      if (code != SQLITE_ERROR) return failed(code);
      why = fmt::format("its tables are not the store's own ({})", sqlite3_errmsg(conn));
      return Outcome::Unusable;
    };
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_busy_timeout(conn, options.busyTimeoutMs);
    // Until the file has proved to be ours, closing must not remove a journal lying beside it.
    int keepJournal = 1;
    sqlite3_file_control(conn, "main", SQLITE_FCNTL_PERSIST_WAL, &keepJournal);

    std::string check;
    if ((rc = FirstText(conn, "PRAGMA quick_check(1)", check)) != SQLITE_OK) return failed(rc);
    if (check != "ok") {
      why = check;
      return Outcome::Unusable;
    }
    // Someone else's database is not taken over, and a store table of another shape not used.
    Shape shape;
    if ((rc = ReadShape(conn, shape)) != SQLITE_OK) return failed(rc);
    if (!shape.foreign.empty()) {
      why = fmt::format("it holds what is not the store's own: {}", fmt::join(shape.foreign, ", "));
      return Outcome::Unusable;
    }
    if (shape.hasPrefs && !shape.ownColumns) {
      why = "its prefs table has columns that are not the store's own";
      return Outcome::Unusable;
    }
    if (shape.hasPrefs && !shape.keyIsPrimary) {
      int64_t dropped = 0;
      if ((rc = RebuildWithPrimaryKey(conn, dropped)) != SQLITE_OK) return setupFailed(rc);
      LogWarning(fmt::format(
          "Preferences file {}: its prefs table had no primary key; rebuilt it keeping the newest "
          "value of each key ({} older {} dropped)",
          name, dropped, dropped == 1 ? "row" : "rows"));
    }
    // Nothing is written to a file that may not be ours; the journal mode changes last.
    if ((rc = sqlite3_exec(conn, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
      return setupFailed(rc);
    }
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&read, kReadSql}, {&write, kWriteSql}, {&remove, kDeleteSql}, {&removeAll, kDeleteAllSql}};
    for (const auto& [stmt, sql] : statements) {
      rc = sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
      if (rc != SQLITE_OK) return setupFailed(rc);
    }
    std::string mode;
    if ((rc = FirstText(conn, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return failed(rc);
    persistent = name != ":memory:";
    if (persistent && mode != "wal") {
      LogWarning(fmt::format("Preferences file {} runs without a write-ahead log (journal mode {})",
                             name, mode));
    }
    if ((rc = sqlite3_exec(conn, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) !=
        SQLITE_OK) {
      return failed(rc);
    }
    keepJournal = 0;
    sqlite3_file_control(conn, "main", SQLITE_FCNTL_PERSIST_WAL, &keepJournal);
    return Outcome::Ok;
  }
};

namespace {

// One use of a prepared statement: binds, steps, and resets it on the way out. A refusal from
// SQLite becomes a PrefStoreError that names the operation, the key and the file.
class Step {
 public:
  // `verb` is what the statement does ("write", "read", "delete").
  Step(sqlite3_stmt* stmt, const char* verb, const fs::path& file)
      : stmt_(stmt), verb_(verb), file_(file) {}
  ~Step() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;

  // Binds the key as the first parameter.
  Step& Key(std::string_view key) {
    key_ = key;
    hasKey_ = true;
    return Text(1, key);
  }
  Step& Text(int index, std::string_view text) {
    const char* data = text.data() != nullptr ? text.data() : "";
    Check(sqlite3_bind_text64(stmt_, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8));
    return *this;
  }
  Step& Int(int index, int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
  }
  // True on a row, false when the statement has finished.
  bool Row() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Check(rc);
    return false;
  }
  void Run() { Row(); }

 private:
  void Check(int rc) const {
    if (rc == SQLITE_OK) return;
    const std::string what = hasKey_ ? fmt::format("\"{}\"", key_) : std::string("every key");
    throw SqliteFailure(fmt::format("Preferences: cannot {} {} in {}: {}", verb_, what,
                                    file_.string(), sqlite3_errmsg(sqlite3_db_handle(stmt_))),
                        rc);
  }

  sqlite3_stmt* stmt_;
  const char* verb_;
  const fs::path& file_;
  std::string_view key_;
  bool hasKey_ = false;
};

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::filesystem::path file, SqlitePrefStoreOptions options)
    : file_(std::move(file)), options_(options) {
  auto attempt = [&](const std::string& name, std::string& why, sqlite3* seed = nullptr) {
    db_ = std::make_unique<Db>();
    const Outcome outcome = db_->Open(name, options, why, seed);
    if (outcome != Outcome::Ok) db_.reset();
    return outcome;
  };
  // Saved preferences that cannot be written are still the player's: the store starts as a copy
  // of them in memory, so they are read and this run goes on, but nothing reaches the file.
  auto keepInMemory = [&](sqlite3* saved, const std::string& unwritable) {
    std::string copyWhy;
    if (attempt(":memory:", copyWhy, saved) != Outcome::Ok) return false;
    LogError(fmt::format(
        "Preferences file {} cannot be written ({}); its saved preferences are read, but "
        "progress will not be saved in this run",
        file_.string(), unwritable));
    return true;
  };
  std::string why;
  Outcome outcome = attempt(file_.string(), why);
  if (outcome == Outcome::Ok) {
    if (sqlite3_db_readonly(db_->conn, "main") != 1) return;
    // The file opened for reading only (a read-only file).
    const std::unique_ptr<Db> readOnly = std::move(db_);
    if (keepInMemory(readOnly->conn, "the file is read-only")) return;
    why = "it opens for reading only and cannot be copied";
    outcome = Outcome::Failed;
  }

  std::string problem;
  if (outcome == Outcome::Unusable) {
    const fs::path aside = AsideName(file_);
    std::string moveWhy;
    if (MoveAside(file_, aside, moveWhy)) {
      std::string reopenWhy;
      if (attempt(file_.string(), reopenWhy) == Outcome::Ok) {
        LogError(fmt::format(
            "Preferences file {} is not a usable database ({}); moved it to {} and started "
            "with empty preferences",
            file_.string(), why, aside.filename().string()));
        return;
      }
      problem = fmt::format(
          "is not a usable database ({}); moved it to {} but cannot create a new one ({})", why,
          aside.filename().string(), reopenWhy);
    } else {
      problem =
          fmt::format("is not a usable database ({}) and cannot be moved aside ({})", why, moveWhy);
    }
  } else {
    // Writing is refused (a read-only folder, a full disk): what the file holds is read.
    std::error_code ec;
    std::string readWhy;
    if (fs::exists(file_, ec)) {
      if (sqlite3* saved = OpenReadOnly(file_, options.vfs, readWhy)) {
        const bool kept = keepInMemory(saved, why);
        sqlite3_close_v2(saved);
        if (kept) return;
      }
    }
    problem = readWhy.empty() ? fmt::format("cannot be opened ({})", why)
                              : fmt::format("cannot be opened ({}) nor read ({})", why, readWhy);
  }
  std::string memoryWhy;
  attempt(":memory:", memoryWhy);
  LogError(fmt::format(
      "Preferences file {} {}; preferences are kept in memory for this run only, and progress "
      "will not be saved",
      file_.string(), problem));
}

SqlitePrefStore::~SqlitePrefStore() = default;

bool SqlitePrefStore::Persistent() const {
  return db_ != nullptr && db_->persistent;
}

SqlitePrefStore::Db& SqlitePrefStore::Ready() {
  if (db_ == nullptr) {
    throw PrefStoreError(fmt::format("Preferences: the store {} is not open", file_.string()));
  }
  return *db_;
}

void SqlitePrefStore::Op::Run(Db& db, const fs::path& file) const {
  switch (kind) {
    case SetInt:
      Step(db.write, "write", file).Key(key).Int(2, kIntKind).Int(3, intValue).Run();
      break;
    case SetText:
      Step(db.write, "write", file).Key(key).Int(2, kTextKind).Text(4, textValue).Run();
      break;
    case Delete:
      Step(db.remove, "delete", file).Key(key).Run();
      break;
    case DeleteAll:
      Step(db.removeAll, "delete", file).Run();
      break;
  }
}

namespace {

void Exec(sqlite3* conn, const char* sql, const char* what, const fs::path& file) {
  const int rc = sqlite3_exec(conn, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    throw SqliteFailure(
        fmt::format("Preferences: cannot {} in {}: {}", what, file.string(), sqlite3_errmsg(conn)),
        rc);
  }
}

}  // namespace

template <class F>
auto SqlitePrefStore::Guarded(F&& op) -> decltype(op(std::declval<Db&>())) {
  Db& db = Ready();
  try {
    return op(db);
  } catch (const SqliteFailure& e) {
    if (!db.persistent || !StorageFailed(e.code)) throw;
    MoveIntoMemory(e.what());
  }
  return op(Ready());
}

void SqlitePrefStore::MoveIntoMemory(const std::string& why) {
  std::unique_ptr<Db> failed = std::move(db_);
  // An open batch is given up on the file, which keeps its last commit.
  if (sqlite3_get_autocommit(failed->conn) == 0) {
    sqlite3_exec(failed->conn, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  auto copyOf = [&](sqlite3* saved) {
    auto memory = std::make_unique<Db>();
    std::string copyWhy;
    if (memory->Open(":memory:", options_, copyWhy, saved) != Outcome::Ok) memory.reset();
    return memory;
  };
  // What the open connection still reads; else the file read afresh, or as it lies on disk.
  db_ = copyOf(failed->conn);
  failed.reset();
  std::string readWhy;
  if (db_ == nullptr) {
    if (sqlite3* saved = OpenReadOnly(file_, options_.vfs, readWhy)) {
      db_ = copyOf(saved);
      sqlite3_close_v2(saved);
    }
  }
  const bool kept = db_ != nullptr;
  if (!kept) db_ = copyOf(nullptr);
  LogError(fmt::format(
      "Preferences file {} failed in use ({}); {}, and progress will not be saved in this run",
      file_.string(), why,
      kept ? "its saved preferences are read from memory"
           : "its saved preferences cannot be read either; this run starts from empty "
             "preferences in memory"));
  if (db_ == nullptr) return;
  if (InBatch()) {
    Exec(db_->conn, "BEGIN", "begin a batch", file_);
    for (const Op& op : batch_) op.Run(*db_, file_);
  }
}

void SqlitePrefStore::Write(Op op) {
  Guarded([&](Db& db) { op.Run(db, file_); });
  if (InBatch()) batch_.push_back(std::move(op));
}

void SqlitePrefStore::SetInt(std::string_view key, int32_t value) {
  Write({Op::SetInt, std::string(key), value, {}});
}

void SqlitePrefStore::SetText(std::string_view key, std::string_view value) {
  Write({Op::SetText, std::string(key), 0, std::string(value)});
}

int32_t SqlitePrefStore::GetInt(std::string_view key, int32_t def) {
  std::optional<std::string> text;
  const int32_t value = Guarded([&](Db& db) -> int32_t {
    Step step(db.read, "read", file_);
    if (!step.Key(key).Row()) return def;
    if (sqlite3_column_int(db.read, 0) == kTextKind) {
      const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(db.read, 2));
      if (chars == nullptr) return def;
      text.emplace(chars, static_cast<size_t>(sqlite3_column_bytes(db.read, 2)));
      return def;
    }
    const int64_t stored = sqlite3_column_int64(db.read, 1);
    const bool fits = stored >= std::numeric_limits<int32_t>::min() &&
                      stored <= std::numeric_limits<int32_t>::max();
    return fits ? static_cast<int32_t>(stored) : def;
  });
  if (!text) return value;
  return NumberKeptAsText("Preferences file " + file_.string(), key, *text).value_or(def);
}

std::string SqlitePrefStore::GetText(std::string_view key, std::string_view def) {
  return Guarded([&](Db& db) {
    Step step(db.read, "read", file_);
    if (!step.Key(key).Row() || sqlite3_column_int(db.read, 0) != kTextKind) {
      return std::string(def);
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(db.read, 2));
    return text != nullptr
               ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(db.read, 2)))
               : std::string(def);
  });
}

bool SqlitePrefStore::Has(std::string_view key) {
  return Guarded([&](Db& db) { return Step(db.read, "read", file_).Key(key).Row(); });
}

void SqlitePrefStore::Delete(std::string_view key) {
  Write({Op::Delete, std::string(key), 0, {}});
}

void SqlitePrefStore::DeleteAll() {
  Write({Op::DeleteAll, {}, 0, {}});
}

std::vector<PrefEntry> SqlitePrefStore::Entries() {
  return Guarded([&](Db& db) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db.conn, kEntriesSql, -1, &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) {
      throw SqliteFailure(fmt::format("Preferences: cannot read every key in {}: {}",
                                      file_.string(), sqlite3_errmsg(db.conn)),
                          rc);
    }
    std::vector<PrefEntry> out;
    Step step(stmt.get(), "read", file_);
    while (step.Row()) {
      PrefEntry e;
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
      e.key = key != nullptr ? key : "";
      e.isText = sqlite3_column_int(raw, 1) == kTextKind;
      if (e.isText) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 3));
        if (text != nullptr)
          e.textValue.assign(text, static_cast<size_t>(sqlite3_column_bytes(raw, 3)));
      } else {
        e.intValue = static_cast<int32_t>(sqlite3_column_int64(raw, 2));
      }
      out.push_back(std::move(e));
    }
    return out;
  });
}

void SqlitePrefStore::BeginWrites() {
  batch_.clear();
  Guarded([&](Db& db) { Exec(db.conn, "BEGIN IMMEDIATE", "begin a batch", file_); });
}

void SqlitePrefStore::CommitWrites() {
  Guarded([&](Db& db) { Exec(db.conn, "COMMIT", "commit a batch", file_); });
  batch_.clear();
}

void SqlitePrefStore::RollbackWrites() noexcept {
  batch_.clear();
  if (db_ != nullptr && sqlite3_get_autocommit(db_->conn) == 0) {
    sqlite3_exec(db_->conn, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

std::string SqlitePrefStore::IntegrityCheck() {
  std::string result;
  const int rc = FirstText(Ready().conn, "PRAGMA integrity_check", result);
  return rc == SQLITE_OK ? result : Message(db_->conn, rc);
}

std::unique_ptr<PrefStore> OpenStoreAt(const std::filesystem::path& file) {
  return std::make_unique<SqlitePrefStore>(file);
}

}  // namespace engine
