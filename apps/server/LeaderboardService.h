// The leaderboard's message handling, apart from HTTP: one message id and
// body in, one answer code and JSON body out. Everything read is checked
// (size, JSON shape, level range, the player's token) before the store sees it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "apps/server/LeaderboardStore.h"
#include "apps/server/RateLimiter.h"

namespace huebox::server {

struct ServiceOptions {
  int lastLevel = 606;
  double postsPerSecond = 2.0;  // per player
  double postBurst = 5.0;
  RateLimiter::Clock clock;     // steady seconds when empty
};

struct Answer {
  std::int32_t appCode = 0;
  std::string body;  // JSON; "{}" for an error
};

class LeaderboardService {
 public:
  LeaderboardService(LeaderboardStore& store, ServiceOptions options);
  Answer Handle(int msgId, std::string_view body);

 private:
  Answer Register(const struct Request& request);
  Answer PostLevel(const struct Request& request);
  Answer Top(const struct Request& request);
  Answer Around(const struct Request& request);

  LeaderboardStore& store;
  ServiceOptions options;
  RateLimiter limiter;
};

std::string HashToken(const std::string& token);

}  // namespace huebox::server
