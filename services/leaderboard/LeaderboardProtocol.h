// The leaderboard's messages over the message protocol: ids, answer codes
// ("appcode") and the limits both sides keep. Bodies are JSON objects.
//
//   Register  {"name"}                      -> {"playerId", "token"}
//   PostLevel {"playerId", "token", "level"} -> {"level" (best), "rank"}
//   Top       {"count"}                      -> {"entries": [{"rank", "playerId", "name", "level"}]}
//   Around    {"playerId", "radius"}         -> {"rank", "level", "entries": [...]}
#pragma once

#include <cstddef>
#include <cstdint>

namespace huebox::LeaderboardProtocol {

enum MsgId : int {
  Register = 1001,
  PostLevel = 1002,
  Top = 1003,
  Around = 1004,
};

enum AppCode : std::int32_t {
  Ok = 0,
  BadBody = 1,        // not a JSON object of the expected shape, or too large
  BadLevel = 2,       // outside 1 .. the last level
  BadToken = 3,       // unknown player, or a token that is not the player's
  RateLimited = 4,    // too many posts from one player
  UnknownMessage = 5,
  StoreUnavailable = 6,
  Unauthorized = 7,   // the server requires an authorization code
  NotRanked = 8,      // the player has posted no level yet
};

constexpr std::size_t kMaxBodyBytes = 4096;
constexpr std::size_t kMaxNameBytes = 48;
constexpr int kMaxTopCount = 100;
constexpr int kMaxRadius = 25;
constexpr int kLastLevel = 606;

}  // namespace huebox::LeaderboardProtocol
