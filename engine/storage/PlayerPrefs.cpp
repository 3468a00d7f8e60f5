// The preference store on SQLite. One table holds (key, type, value); every
// statement is prepared once with bound parameters, and every write is its own
// transaction, committed to the write-ahead log before the call returns.
#include "engine/storage/PlayerPrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/storage/DurableFiles.h"

namespace engine {
namespace {

enum class ValueType { Int = 0, Float = 1, Text = 2 };

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Why a database could not be opened, and whether the file itself is to blame.
struct OpenFailure {
  std::string reason;
  bool fileIsBad = false;
};

bool IsBadFileCode(int code) {
  switch (code & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_CANTOPEN:
    case SQLITE_ERROR:  // a table of ours with another shape
    case SQLITE_MISMATCH: return true;
    default: return false;  // busy, locked, full, read-only, I/O: the file may be fine
  }
}

// Resets a statement when it goes out of scope, so it never holds a read lock
// or a half-done step after an early return or a throw.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt(stmt) {}
  ~StatementUse() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return stmt; }

 private:
  sqlite3_stmt* stmt;
};

struct StoredValue {
  ValueType type = ValueType::Int;
  int columnType = SQLITE_NULL;
  sqlite3_int64 integer = 0;
  double real = 0.0;
  std::string text;
};

class Store {
 public:
  // A store on a database file, or why there is none.
  static Result<std::unique_ptr<Store>, OpenFailure> OpenFile(const std::filesystem::path& path) {
    auto store = std::unique_ptr<Store>(new Store());
    store->path = path;
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    store->db.reset(raw);
    if (code != SQLITE_OK) {
      return tl::unexpected(OpenFailure{raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code), IsBadFileCode(code)});
    }
    sqlite3_busy_timeout(raw, 2000);
    sqlite3_extended_result_codes(raw, 1);
    if (auto prepared = store->Prepare(true); !prepared) return tl::unexpected(prepared.error());
    return store;
  }

  // An in-memory store filled with a copy of the database file, for a file that
  // can be read but not written; null when it cannot be read either.
  static std::unique_ptr<Store> OpenSnapshot(const std::filesystem::path& path) {
    // The file may be in WAL mode with side files that cannot be made; then it
    // is read as it stands on disk.
    for (const char* options : {"mode=ro", "immutable=1"}) {
      sqlite3* raw = nullptr;
      const std::string uri = "file:" + UriPath(path) + "?" + options;
      DbHandle source;
      const int code = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      source.reset(raw);
      if (code != SQLITE_OK) continue;
      auto store = OpenMemory();
      sqlite3_backup* backup = sqlite3_backup_init(store->db.get(), "main", source.get(), "main");
      if (!backup) continue;
      const int step = sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
      if (step == SQLITE_DONE && store->PrepareStatements()) {
        store->snapshotOf = path;
        return store;
      }
    }
    return nullptr;
  }

  // The path with the characters that a URI reserves escaped.
  static std::string UriPath(const std::filesystem::path& path) {
    std::string escaped;
    for (const char c : path.string()) {
      if (c == '%' || c == '?' || c == '#') {
        escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
      } else {
        escaped += c;
      }
    }
    return escaped;
  }

  const std::filesystem::path& SnapshotOf() const { return snapshotOf; }

  static std::unique_ptr<Store> OpenMemory() {
    auto store = std::unique_ptr<Store>(new Store());
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    store->db.reset(raw);
    if (code != SQLITE_OK) {
      throw EnvironmentError(std::string("PlayerPrefs: the in-memory store cannot be created: ") +
                             sqlite3_errstr(code));
    }
    if (auto prepared = store->Prepare(false); !prepared) {
      throw EnvironmentError("PlayerPrefs: the in-memory store cannot be created: " + prepared.error().reason);
    }
    return store;
  }

  const std::filesystem::path& Path() const { return path; }

  // The store is this process's own: a value read once is answered from
  // memory until a write or delete of this store changes it.
  const std::optional<StoredValue>& Read(const std::string& key) {
    if (const auto known = readValues.find(key); known != readValues.end()) return known->second;
    return readValues.emplace(key, ReadStored(key)).first->second;
  }

  bool Has(const std::string& key) {
    if (const auto known = readValues.find(key); known != readValues.end()) return known->second.has_value();
    StatementUse use(hasStmt.get());
    BindKey(use.get(), key);
    const int code = sqlite3_step(use.get());
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) Fail("cannot look up '" + key + "'");
    return false;
  }

  template <class Bind>
  void Write(const std::string& key, ValueType type, Bind&& bindValue) {
    readValues.erase(key);
    StatementUse use(upsertStmt.get());
    BindKey(use.get(), key);
    sqlite3_bind_int(use.get(), 2, int(type));
    bindValue(use.get(), 3);
    if (sqlite3_step(use.get()) != SQLITE_DONE) return Fail("cannot store '" + key + "'");
    Persisted();
  }

  void Delete(const std::string& key) {
    readValues.erase(key);
    StatementUse use(deleteStmt.get());
    BindKey(use.get(), key);
    if (sqlite3_step(use.get()) != SQLITE_DONE) return Fail("cannot delete '" + key + "'");
    Persisted();
  }

  void DeleteAll() {
    readValues.clear();
    StatementUse use(deleteAllStmt.get());
    if (sqlite3_step(use.get()) != SQLITE_DONE) return Fail("cannot delete all keys");
    Persisted();
  }

  void Checkpoint() {
    if (!path.empty()) sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }

 private:
  Store() = default;

  std::optional<StoredValue> ReadStored(const std::string& key) {
    StatementUse use(selectStmt.get());
    BindKey(use.get(), key);
    const int code = sqlite3_step(use.get());
    if (code == SQLITE_DONE) return std::nullopt;
    if (code != SQLITE_ROW) Fail("cannot read '" + key + "'");
    StoredValue value;
    value.type = ValueType(sqlite3_column_int(use.get(), 0));
    value.columnType = sqlite3_column_type(use.get(), 1);
    switch (value.columnType) {
      case SQLITE_INTEGER: value.integer = sqlite3_column_int64(use.get(), 1); break;
      case SQLITE_FLOAT: value.real = sqlite3_column_double(use.get(), 1); break;
      case SQLITE_NULL: break;
      default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 1));
        value.text.assign(text ? text : "", std::size_t(sqlite3_column_bytes(use.get(), 1)));
        break;
      }
    }
    return value;
  }

  void Persisted() const {
    if (!path.empty()) DurableFiles::Persist();
  }

  // Sets the journal up, checks the file and prepares the statements.
  Result<void, OpenFailure> Prepare(bool onDisk) {
    auto fail = [&](const std::string& what) {
      return tl::unexpected(
          OpenFailure{what + ": " + sqlite3_errmsg(db.get()), IsBadFileCode(sqlite3_extended_errcode(db.get()))});
    };
    if (onDisk) {
      // Everything is checked before anything is written, so a file that is set
      // aside keeps the bytes it had. The first statement is where a file that
      // is not a database shows.
      const auto check = QueryText("PRAGMA quick_check");
      if (!check) return fail("cannot read the database");
      if (*check != "ok") return tl::unexpected(OpenFailure{"the database is damaged (" + *check + ")", true});
      const auto existing = QueryText("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
      if (!existing) return fail("cannot read the schema");
      if (!existing->empty() && !PrepareStatements()) return fail("the table has an unexpected shape");
      const auto mode = QueryText("PRAGMA journal_mode=WAL");
      if (!mode) return fail("cannot set the journal mode");
      if (*mode != "wal") {
        return tl::unexpected(
            OpenFailure{"the database refuses the write-ahead log (journal mode '" + *mode + "')", false});
      }
      if (sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail("cannot set the sync mode");
      }
    }
    if (sqlite3_exec(db.get(),
                     "CREATE TABLE IF NOT EXISTS prefs ("
                     "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
      return fail("cannot create the table");
    }
    if (!PrepareStatements()) return fail("the table has an unexpected shape");
    // Reading every row once proves the table's pages can be read at all.
    Statement scan;
    if (!PrepareOne("SELECT count(*), total(length(key)) FROM prefs", scan)) return fail("cannot read the table");
    if (sqlite3_step(scan.get()) != SQLITE_ROW) return fail("cannot read the table");
    return {};
  }

  bool PrepareStatements() {
    return PrepareOne("SELECT type, value FROM prefs WHERE key = ?1", selectStmt) &&
           PrepareOne("SELECT 1 FROM prefs WHERE key = ?1", hasStmt) &&
           PrepareOne(
               "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
               upsertStmt) &&
           PrepareOne("DELETE FROM prefs WHERE key = ?1", deleteStmt) && PrepareOne("DELETE FROM prefs", deleteAllStmt);
  }

  bool PrepareOne(const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return code == SQLITE_OK;
  }

  // The first column of the first row ("" for no row); nothing when the query fails.
  std::optional<std::string> QueryText(const char* sql) {
    Statement stmt;
    if (!PrepareOne(sql, stmt)) return std::nullopt;
    const int code = sqlite3_step(stmt.get());
    if (code == SQLITE_DONE) return std::string();
    if (code != SQLITE_ROW) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    return std::string(text ? text : "");
  }

  static void BindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw EnvironmentError(fmt::format("PlayerPrefs: {}: {}", what, sqlite3_errmsg(db.get())));
  }

  std::filesystem::path path;
  std::filesystem::path snapshotOf;  // the read-only file this in-memory store was copied from
  DbHandle db;  // declared before the statements, so they are finalized before it closes
  Statement selectStmt, hasStmt, upsertStmt, deleteStmt, deleteAllStmt;
  std::unordered_map<std::string, std::optional<StoredValue>> readValues;
};

// Both live for the whole process and are never destroyed, so a preference
// call from another static object's destructor at exit is still safe. The
// database needs no closing for its data: every write is already committed.
std::recursive_mutex& StoreMutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

std::unique_ptr<Store>& CurrentStore() {
  static auto* store = new std::unique_ptr<Store>;
  return *store;
}

Store& TheStore() {
  auto& store = CurrentStore();
  if (!store) store = Store::OpenMemory();
  return *store;
}

std::string TimeSuffix() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

// Moves the database and its side files out of the way; answers where the
// database went, or an empty path when it could not be moved.
std::filesystem::path SetAside(const std::filesystem::path& file) {
  const std::string base = file.string() + ".corrupt-" + TimeSuffix();
  std::string target = base;
  std::error_code error;
  for (int n = 2; std::filesystem::exists(target, error) || std::filesystem::exists(target + "-wal", error); ++n) {
    target = base + "-" + std::to_string(n);
  }
  std::filesystem::rename(file, target, error);
  if (error) return {};
  for (const char* side : {"-wal", "-shm"}) {
    const std::filesystem::path sideFile = file.string() + side;
    if (std::filesystem::exists(sideFile, error)) {
      std::filesystem::rename(sideFile, target + side, error);
      if (error) std::filesystem::remove(sideFile, error);
    }
  }
  return target;
}

// Whether a file can be made in folder (permissions, a read-only mount).
bool CanWriteIn(const std::filesystem::path& folder) {
  const std::filesystem::path probe = folder / (std::string(PlayerPrefs::kFileName) + ".probe");
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& folder) {
  std::lock_guard lock(StoreMutex());
  CurrentStore().reset();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    Debug::LogError(fmt::format("PlayerPrefs: cannot create the folder '{}' ({}); preferences are kept in memory",
                                folder.string(), error.message()));
    return;
  }
  const std::filesystem::path file = folder / kFileName;
  if (std::filesystem::exists(file, error) && !CanWriteIn(folder)) {
    if (auto snapshot = Store::OpenSnapshot(file)) {
      Debug::LogError(fmt::format(
          "PlayerPrefs: the data folder '{}' is read-only; the stored preferences are used, but changes will not "
          "be saved",
          folder.string()));
      CurrentStore() = std::move(snapshot);
      return;
    }
  }
  auto opened = Store::OpenFile(file);
  if (opened) {
    CurrentStore() = std::move(*opened);
    return;
  }
  const OpenFailure& failure = opened.error();
  if (!failure.fileIsBad && std::filesystem::exists(file, error)) {
    if (auto snapshot = Store::OpenSnapshot(file)) {
      Debug::LogError(fmt::format(
          "PlayerPrefs: '{}' cannot be written ({}); the stored preferences are used, but changes will not be saved",
          file.string(), failure.reason));
      CurrentStore() = std::move(snapshot);
      return;
    }
  }
  if (!failure.fileIsBad || !std::filesystem::exists(file, error)) {
    Debug::LogError(fmt::format("PlayerPrefs: cannot open '{}' ({}); preferences are kept in memory for this run",
                                file.string(), failure.reason));
    return;
  }
  const auto aside = SetAside(file);
  if (aside.empty()) {
    Debug::LogError(fmt::format(
        "PlayerPrefs: the database '{}' is unreadable ({}) and cannot be moved aside; preferences are kept in "
        "memory for this run",
        file.string(), failure.reason));
    return;
  }
  Debug::LogError(fmt::format(
      "PlayerPrefs: the database '{}' is unreadable ({}); it was kept as '{}' and preferences start from their "
      "defaults",
      file.string(), failure.reason, aside.string()));
  auto reopened = Store::OpenFile(file);
  if (reopened) {
    CurrentStore() = std::move(*reopened);
    return;
  }
  Debug::LogError(fmt::format("PlayerPrefs: cannot create '{}' ({}); preferences are kept in memory for this run",
                              file.string(), reopened.error().reason));
}

void PlayerPrefs::Close() {
  std::lock_guard lock(StoreMutex());
  CurrentStore().reset();
}

bool PlayerPrefs::IsPersistent() {
  std::lock_guard lock(StoreMutex());
  return CurrentStore() && !CurrentStore()->Path().empty();
}

bool PlayerPrefs::IsReadOnly() {
  std::lock_guard lock(StoreMutex());
  return CurrentStore() && !CurrentStore()->SnapshotOf().empty();
}

std::filesystem::path PlayerPrefs::DatabasePath() {
  std::lock_guard lock(StoreMutex());
  return CurrentStore() ? CurrentStore()->Path() : std::filesystem::path();
}

bool PlayerPrefs::HasKey(const std::string& key) {
  std::lock_guard lock(StoreMutex());
  return TheStore().Has(key);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  std::lock_guard lock(StoreMutex());
  const auto& value = TheStore().Read(key);
  if (!value || value->type != ValueType::Int || value->columnType != SQLITE_INTEGER) return defaultValue;
  if (value->integer < std::numeric_limits<int>::min() || value->integer > std::numeric_limits<int>::max()) {
    return defaultValue;
  }
  return int(value->integer);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  std::lock_guard lock(StoreMutex());
  const auto& value = TheStore().Read(key);
  if (!value || value->type != ValueType::Float) return defaultValue;
  switch (value->columnType) {
    case SQLITE_FLOAT: return float(value->real);
    case SQLITE_INTEGER: return float(value->integer);
    case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();  // SQLite keeps a NaN as NULL
    default: return defaultValue;
  }
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  std::lock_guard lock(StoreMutex());
  const auto& value = TheStore().Read(key);
  if (!value || value->type != ValueType::Text) return defaultValue;
  return value->text;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  std::lock_guard lock(StoreMutex());
  TheStore().Write(key, ValueType::Int,
                   [value](sqlite3_stmt* stmt, int index) { sqlite3_bind_int(stmt, index, value); });
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(StoreMutex());
  TheStore().Write(key, ValueType::Float,
                   [value](sqlite3_stmt* stmt, int index) { sqlite3_bind_double(stmt, index, double(value)); });
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(StoreMutex());
  TheStore().Write(key, ValueType::Text, [&value](sqlite3_stmt* stmt, int index) {
    sqlite3_bind_text(stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
  });
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(StoreMutex());
  TheStore().Delete(key);
}

void PlayerPrefs::DeleteAll() {
  std::lock_guard lock(StoreMutex());
  TheStore().DeleteAll();
}

void PlayerPrefs::Save() {
  std::lock_guard lock(StoreMutex());
  if (CurrentStore()) CurrentStore()->Checkpoint();
}

}  // namespace engine
