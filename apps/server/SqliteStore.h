// The embedded store: one SQLite file beside the server, in WAL mode. One
// connection, used by one request at a time.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "apps/server/LeaderboardStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace huebox::server {

class SqliteStore final : public LeaderboardStore {
 public:
  explicit SqliteStore(const std::filesystem::path& file);
  ~SqliteStore() override;

  std::int64_t AddPlayer(const std::string& name, const std::string& tokenHash) override;
  PostOutcome PostLevel(std::int64_t playerId, const std::string& tokenHash, int level) override;
  std::vector<RankedEntry> Range(std::int64_t firstRank, int count) override;
  std::optional<RankedEntry> Find(std::int64_t playerId) override;
  void Clear() override;

 private:
  class Statement;
  class Query;
  Query Prepared(const char* sql);
  void Exec(const char* sql);
  std::int64_t RankOf(int level, std::int64_t seq);
  bool TokenMatches(std::int64_t playerId, const std::string& tokenHash);

  std::mutex lock;
  sqlite3* db = nullptr;
  std::map<const char*, std::unique_ptr<Statement>> statements;
};

}  // namespace huebox::server
