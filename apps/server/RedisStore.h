// The store for many players: Redis, one sorted set per board. A member is a
// player id; its score packs the level and the order of arrival,
//   level * 2^40 + (2^40 - 1 - arrival),
// so that the highest score is the highest level reached first. Every key of
// one board carries the hash tag "{<board>}", so that in a Redis Cluster a
// board lives in one slot (its scripts touch several keys) while different
// boards spread over the nodes:
//   huebox:{<board>}:scores   sorted set, player id -> packed score
//   huebox:{<board>}:arrival  counter of accepted improvements
//   huebox:{<board>}:players  hash, player id -> name
//   huebox:{<board>}:tokens   hash, player id -> token hash
//   huebox:{<board>}:nextid   counter of player ids
// Connections are pooled, one per request in flight.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "apps/server/LeaderboardStore.h"

struct redisContext;

namespace huebox::server {

class RedisStore final : public LeaderboardStore {
 public:
  RedisStore(std::string host, int port, std::string board = "level_rank");
  ~RedisStore() override;

  std::int64_t AddPlayer(const std::string& name, const std::string& tokenHash) override;
  PostOutcome PostLevel(std::int64_t playerId, const std::string& tokenHash, int level) override;
  std::vector<RankedEntry> Range(std::int64_t firstRank, int count) override;
  std::optional<RankedEntry> Find(std::int64_t playerId) override;
  void Clear() override;

 private:
  class Connection;
  class Lease;
  std::unique_ptr<Connection> Acquire();
  void Release(std::unique_ptr<Connection> connection);
  std::string Key(const char* name) const;

  std::string host;
  int port;
  std::string board;
  std::mutex lock;
  std::vector<std::unique_ptr<Connection>> idle;
};

}  // namespace huebox::server
