/*
 * Sign-in and score requests do no work where they are called: each is queued as a closure, and
 * Poll, driven by SocialSystem, runs it and calls back. Activate has to be in effect when a queued
 * sign-in runs, and reports fail until a sign-in has succeeded, since that sets the player name
 * stored with each score. The SQLite store is opened on first need, with read-only access as the
 * fallback. One process-wide client sits behind a mutex, made on demand unless SetClient has put
 * in another.
 */
#include "engine/social/LocalGameServices.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/social/SocialSystem.h"
#include "engine/storage/DurableFiles.h"

namespace engine::social {
namespace {

// The name a player reads on the board: the account's full name where the
// system has one, else the login, and "Player" for administrative accounts
// (a machine where everyone is "root" says nothing about who plays).
std::string SystemUserName() {
  const passwd* entry = getpwuid(getuid());
  std::string login;
  if (const char* user = std::getenv("USER"); user && *user) {
    login = user;
  } else if (entry && entry->pw_name) {
    login = entry->pw_name;
  }
  std::string fullName;
  // The full name counts only if the login matches the account of this user id; with USER set to
  // another name it would belong to someone else. The field is comma-separated, so "Full Name,Room
  // 4" gives "Full Name".
  if (entry && entry->pw_name && login == entry->pw_name && entry->pw_gecos) {
    fullName = entry->pw_gecos;
    fullName = fullName.substr(0, fullName.find(','));
  }
  if (!fullName.empty() && fullName != login) return fullName;
  for (const char* administrative : {"", "root", "admin", "administrator", "user", "guest", "nobody"}) {
    if (login == administrative) return "Player";
  }
  return login;
}

// Zero-padded from year to second, so comparing these texts, as TopScores does on ties, compares
// the times they show.
std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
  ~Statement() { sqlite3_finalize(stmt); }
  explicit operator bool() const { return stmt != nullptr; }
};

}  // namespace

LocalGameServices::LocalGameServices(std::filesystem::path folder) : folder(std::move(folder)) {}

LocalGameServices::~LocalGameServices() {
  if (db) sqlite3_close_v2(db);
}

bool LocalGameServices::OpenStore() {
  if (db) return true;
  const auto path = folder / "leaderboard.db";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; the message is read from it, so
    // the close comes after.
    Debug::LogError(fmt::format("The leaderboard store '{}' cannot be opened: {}", path.string(), sqlite3_errmsg(db)));
    sqlite3_close_v2(db);
    db = nullptr;
    return false;
  }
  // SQLite may open a write-protected file read-only although read-write was asked for, and still
  // report success.
  if (sqlite3_db_readonly(db, "main") == 1) return OpenReadOnly(path);
  const char* schema =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE IF NOT EXISTS scores (leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,"
      " reported_at TEXT NOT NULL, PRIMARY KEY (leaderboard, player));";
  if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    // With the file present and not corrupt, a failed schema may only mean that nothing can be
    // written here, so reading is still tried.
    if (std::filesystem::exists(path) && sqlite3_extended_errcode(db) != SQLITE_CORRUPT &&
        sqlite3_extended_errcode(db) != SQLITE_NOTADB) {
      sqlite3_close_v2(db);
      db = nullptr;
      return OpenReadOnly(path);
    }
    Debug::LogError(fmt::format("The leaderboard store '{}' is unusable: {}", path.string(), sqlite3_errmsg(db)));
    sqlite3_close_v2(db);
    db = nullptr;
    return false;
  }
  return true;
}

// A store that cannot be written (a read-only data folder) still shows its
// scores; reporting new ones fails.
bool LocalGameServices::OpenReadOnly(const std::filesystem::path& path) {
  if (db) sqlite3_close_v2(db);
  db = nullptr;
  // Reading a WAL database may need side files that a read-only folder does not allow; immutable=1
  // reads the file without them. The count query is the real test, because opening alone does not
  // read the table.
  for (const char* options : {"mode=ro", "immutable=1"}) {
    const std::string uri = "file:" + path.string() + "?" + options;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "SELECT count(*) FROM scores", nullptr, nullptr, nullptr) == SQLITE_OK) {
      Debug::LogWarning(fmt::format("The leaderboard store '{}' cannot be written; new scores are not kept",
                                    path.filename().string()));
      return true;
    }
    sqlite3_close_v2(db);
    db = nullptr;
  }
  Debug::LogError(fmt::format("The leaderboard store '{}' cannot be opened", path.string()));
  return false;
}

void LocalGameServices::Later(std::function<void()> answer) {
  answers.push_back(std::move(answer));
  // The system added here is what calls Poll each frame; with no current world the answer waits in
  // the queue.
  if (World* world = World::CurrentOrNull()) world->GetOrAddSystem<SocialSystem>();
}

void LocalGameServices::Activate() { activated = true; }

void LocalGameServices::Authenticate(SignInCallback done) {
  Later([this, done = std::move(done)] {
    if (!activated) {
      if (done) done(false, "the game services are not active");
      return;
    }
    if (!OpenStore()) {
      if (done) done(false, "the leaderboard store cannot be opened");
      return;
    }
    player = SystemUserName();
    signedIn = true;
    if (done) done(true, "");
  });
}

void LocalGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId, ReportCallback done) {
  Later([this, score, leaderboardId, done = std::move(done)] {
    bool ok = false;
    if (signedIn && OpenStore()) {
      // The upsert keeps the best score: with 500 stored, a report of 400 changes no row, yet the
      // step still ends in SQLITE_DONE, so the caller gets true and the revision goes up. On a
      // read-only store the step fails and the caller gets false.
      Statement insert(db,
                       "INSERT INTO scores (leaderboard, player, score, reported_at) VALUES (?1, ?2, ?3, ?4)"
                       " ON CONFLICT (leaderboard, player) DO UPDATE SET score = excluded.score,"
                       " reported_at = excluded.reported_at WHERE excluded.score > scores.score");
      if (insert) {
        const std::string date = Now();
        sqlite3_bind_text(insert.stmt, 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.stmt, 2, player.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert.stmt, 3, score);
        sqlite3_bind_text(insert.stmt, 4, date.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert.stmt) == SQLITE_DONE;
        if (ok) {
          ++scoreRevision;
          DurableFiles::Persist();
        }
      }
    }
    if (done) done(ok);
  });
}

void LocalGameServices::ShowLeaderboardUI() { leaderboardVisible = true; }

void LocalGameServices::Poll() {
  // The queue is emptied first, so an answer that makes a new request adds to a fresh queue, left
  // for the next Poll, and does not disturb this loop.
  auto due = std::exchange(answers, {});
  for (auto& answer : due) answer();
}

// Does not open the store itself, so the list is empty until a sign-in has done so. Equal scores
// list the earlier report first.
std::vector<LeaderboardEntry> LocalGameServices::TopScores(const std::string& leaderboardId, int count) const {
  std::vector<LeaderboardEntry> entries;
  if (!db) return entries;
  Statement query(db,
                  "SELECT player, score, reported_at FROM scores WHERE leaderboard = ?1"
                  " ORDER BY score DESC, reported_at ASC LIMIT ?2");
  if (!query) return entries;
  sqlite3_bind_text(query.stmt, 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(query.stmt, 2, count);
  while (sqlite3_step(query.stmt) == SQLITE_ROW) {
    entries.push_back({reinterpret_cast<const char*>(sqlite3_column_text(query.stmt, 0)),
                       sqlite3_column_int64(query.stmt, 1),
                       reinterpret_cast<const char*>(sqlite3_column_text(query.stmt, 2))});
  }
  return entries;
}

void SocialSystem::OnAfterUpdate() { Client().Poll(); }

namespace {
std::mutex clientLock;
std::shared_ptr<GameServicesClient>& Installed() {
  static std::shared_ptr<GameServicesClient> client;
  return client;
}
}  // namespace

// The local client reads the data folder of the world that made it; it is
// dropped when that world ends, so the next world opens its own.
GameServicesClient& Client() {
  std::lock_guard guard(clientLock);
  if (!Installed()) {
    Installed() = std::make_shared<LocalGameServices>(Application::PersistentDataPath());
    if (World* world = World::CurrentOrNull()) {
      // A weak pointer lets the hook recognise the client made here without keeping it alive; one
      // installed since by SetClient is left in place.
      world->AtEnd([made = std::weak_ptr<GameServicesClient>(Installed())] {
        std::shared_ptr<GameServicesClient> dropped;  // ends outside the lock
        std::lock_guard endGuard(clientLock);
        if (Installed() == made.lock()) dropped = std::move(Installed());
      });
    }
  }
  return *Installed();
}

void SetClient(std::shared_ptr<GameServicesClient> client) {
  std::lock_guard guard(clientLock);
  Installed() = std::move(client);
}

}  // namespace engine::social
