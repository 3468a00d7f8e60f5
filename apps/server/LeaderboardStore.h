// Where the leaderboard keeps its players and their best levels. Ranks count
// from 1: a higher level ranks first, and of equal levels the one reached
// first. Every operation may throw StoreError when the store is unreachable.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace huebox::server {

struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RankedEntry {
  std::int64_t rank = 0;
  std::int64_t playerId = 0;
  std::string name;
  int level = 0;
};

struct PostOutcome {
  bool accepted = false;  // false: unknown player or a token that is not the player's
  int best = 0;
  std::int64_t rank = 0;
};

class LeaderboardStore {
 public:
  virtual ~LeaderboardStore() = default;
  // Answers the new player's id.
  virtual std::int64_t AddPlayer(const std::string& name, const std::string& tokenHash) = 0;
  // Keeps the player's best: a level not above the best changes nothing.
  virtual PostOutcome PostLevel(std::int64_t playerId, const std::string& tokenHash, int level) = 0;
  virtual std::vector<RankedEntry> Range(std::int64_t firstRank, int count) = 0;
  virtual std::optional<RankedEntry> Find(std::int64_t playerId) = 0;
  // Drops every player and level (tests, benchmarks).
  virtual void Clear() = 0;
};

}  // namespace huebox::server
