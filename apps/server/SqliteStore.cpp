/*
 * Keeps the leaderboard in a SQLite file through one connection, which the public operations use
 * in turn under one lock. Statements that take values go through Prepared, which hands out a Query
 * on a cached Statement, to be bound, stepped and reset when it goes out of scope. A post checks
 * the token, then reads the best level, writes a better one and counts the rank in one
 * transaction. The private helpers take no lock of their own; the public methods hold it around
 * them.
 */
#include "apps/server/SqliteStore.h"

#include <sqlite3.h>

namespace huebox::server {

// A prepared statement of the connection, finalized with the object.
class SqliteStore::Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) throw StoreError(sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* stmt = nullptr;
};

// One use of a prepared statement; reset when it goes, so that no read stays open.
class SqliteStore::Query {
 public:
  explicit Query(Statement& statement) : stmt(statement.stmt) {}
  ~Query() {
    // A reset alone keeps the bound values, so they are cleared separately before the next use.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt, index, value);
    return *this;
  }
  Query& Bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not live until
    // Step.
    sqlite3_bind_text(stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // True while there is a row.
  bool Step() {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw StoreError(sqlite3_errmsg(sqlite3_db_handle(stmt)));
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt, column); }
  std::string Text(int column) const {
    // The text is fetched before its length, since fetching may convert the value and the byte
    // count must be that of the result. NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(stmt, column))) : std::string();
  }

 private:
  sqlite3_stmt* stmt;
};

SqliteStore::SqliteStore(const std::filesystem::path& file) {
  // A failed open usually still leaves a handle, which holds the message and has to be closed, so
  // the message is copied first.
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    const std::string message = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    db = nullptr;
    throw StoreError(file.string() + ": " + message);
  }
  sqlite3_busy_timeout(db, 2000);
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=NORMAL");
  Exec("CREATE TABLE IF NOT EXISTS players (id INTEGER PRIMARY KEY, name TEXT NOT NULL, token_hash TEXT NOT NULL)");
  Exec("CREATE TABLE IF NOT EXISTS scores (player_id INTEGER PRIMARY KEY, level INTEGER NOT NULL, seq INTEGER NOT NULL)");
  Exec("CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (level DESC, seq ASC)");
  Exec("CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL)");
  // OR IGNORE keeps the counter of an existing file; starting again from 0 would rank new scores
  // ahead of older ones at the same level.
  Exec("INSERT OR IGNORE INTO counters VALUES ('seq', 0)");
}

SqliteStore::~SqliteStore() {
  statements.clear();  // finalized before the connection closes
  sqlite3_close(db);
}

// Prepared once per text, then reused: every text below is a literal, so its address names it.
SqliteStore::Query SqliteStore::Prepared(const char* sql) {
  auto& slot = statements[sql];
  if (!slot) slot = std::make_unique<Statement>(db, sql);
  // Query cannot be copied; returned like this it is built straight in the caller's variable, so
  // the statement is reset once, when the caller is done.
  return Query(*slot);
}

void SqliteStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "failed";
    sqlite3_free(error);
    throw StoreError(message);
  }
}

std::int64_t SqliteStore::AddPlayer(const std::string& name, const std::string& tokenHash) {
  std::lock_guard guard(lock);
  Query insert = Prepared("INSERT INTO players (name, token_hash) VALUES (?1, ?2)");
  insert.Bind(1, name).Bind(2, tokenHash).Step();
  // The id column is an INTEGER PRIMARY KEY and therefore the rowid. The lock keeps another insert
  // from changing the answer in between.
  return sqlite3_last_insert_rowid(db);
}

// Counts the scores ahead. With levels 9, 7 and 7 on the board, the 7 with the lower seq has one
// ahead and gets rank 2, the other gets rank 3.
std::int64_t SqliteStore::RankOf(int level, std::int64_t seq) {
  Query count = Prepared("SELECT COUNT(*) FROM scores WHERE level > ?1 OR (level = ?1 AND seq < ?2)");
  count.Bind(1, level).Bind(2, seq).Step();
  return count.Int(0) + 1;
}

bool SqliteStore::TokenMatches(std::int64_t playerId, const std::string& tokenHash) {
  Query player = Prepared("SELECT token_hash FROM players WHERE id = ?1");
  return player.Bind(1, playerId).Step() && player.Text(0) == tokenHash;
}

PostOutcome SqliteStore::PostLevel(std::int64_t playerId, const std::string& tokenHash, int level) {
  std::lock_guard guard(lock);
  if (!TokenMatches(playerId, tokenHash)) return {};
  // Takes the write lock at once, so that no other process can change the scores between the read
  // of the best level and the write.
  Exec("BEGIN IMMEDIATE");
  try {
    int best = 0;
    std::int64_t seq = 0;
    {
      Query current = Prepared("SELECT level, seq FROM scores WHERE player_id = ?1");
      if (current.Bind(1, playerId).Step()) {
        best = int(current.Int(0));
        seq = current.Int(1);
      }
    }
    // Only a higher level gets a new seq; posting the same level again keeps the player's earlier
    // place among equals.
    if (level > best) {
      {
        // The update is complete after one step, but the statement still stands on its returned
        // row; the inner scope resets it well before the commit.
        Query next = Prepared("UPDATE counters SET value = value + 1 WHERE name = 'seq' RETURNING value");
        next.Step();
        seq = next.Int(0);
      }
      Query upsert = Prepared(
          "INSERT INTO scores (player_id, level, seq) VALUES (?1, ?2, ?3) "
          "ON CONFLICT (player_id) DO UPDATE SET level = excluded.level, seq = excluded.seq");
      upsert.Bind(1, playerId).Bind(2, level).Bind(3, seq).Step();
      best = level;
    }
    const std::int64_t rank = RankOf(best, seq);
    Exec("COMMIT");
    return {true, best, rank};
  } catch (...) {
    // Called directly and not through Exec, so that a failing rollback cannot replace the error
    // being passed on.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

std::vector<RankedEntry> SqliteStore::Range(std::int64_t firstRank, int count) {
  std::lock_guard guard(lock);
  std::vector<RankedEntry> entries;
  if (firstRank < 1 || count <= 0) return entries;
  Query page = Prepared("SELECT s.player_id, p.name, s.level FROM scores s JOIN players p ON p.id = s.player_id "
                 "ORDER BY s.level DESC, s.seq ASC LIMIT ?1 OFFSET ?2");
  page.Bind(1, count).Bind(2, firstRank - 1);
  for (std::int64_t rank = firstRank; page.Step(); ++rank) {
    entries.push_back({rank, page.Int(0), page.Text(1), int(page.Int(2))});
  }
  return entries;
}

std::optional<RankedEntry> SqliteStore::Find(std::int64_t playerId) {
  std::lock_guard guard(lock);
  Query row = Prepared("SELECT p.name, s.level, s.seq FROM scores s JOIN players p ON p.id = s.player_id "
                "WHERE s.player_id = ?1");
  if (!row.Bind(1, playerId).Step()) return std::nullopt;
  return RankedEntry{RankOf(int(row.Int(1)), row.Int(2)), playerId, row.Text(0), int(row.Int(1))};
}

void SqliteStore::Clear() {
  std::lock_guard guard(lock);
  Exec("DELETE FROM scores; DELETE FROM players; UPDATE counters SET value = 0");
}

}  // namespace huebox::server
