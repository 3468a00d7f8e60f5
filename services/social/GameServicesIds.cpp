/*
 * Looks up the leaderboard's identifier in the build settings on each call.
 */
#include "services/social/GameServicesIds.h"

#include "engine/core/BuildSettings.h"

namespace huebox {

std::string GameServicesIds::leaderboard_level_rank() { return engine::BuildSettings::GetString(kLevelRankSetting); }

}  // namespace huebox
