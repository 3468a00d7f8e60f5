// Identifiers of the game's entries in the publisher's game-services account.
// They belong to the account, not to the code, so they are build settings
// ("leaderboard.level_rank" in Settings/Build.json, overridable in the data
// folder's settings.json).
#pragma once

#include <string>

namespace huebox {

class GameServicesIds {
 public:
  static constexpr const char* kLevelRankSetting = "leaderboard.level_rank";

  // The leaderboard of the highest level reached.
  static std::string leaderboard_level_rank();
};

}  // namespace huebox
