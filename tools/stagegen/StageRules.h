// The generator's view of the shared stage rules (game/level/stage): the
// same rules, taking the generator's stage names and specs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/level/stage/StageRules.h"
#include "tools/stagegen/StageNames.h"
#include "tools/stagegen/StageSpec.h"

namespace huebox::stagegen {

using huebox::kMaxLights;

using Cell = std::pair<int, int>;

huebox::StageShape ShapeOf(const StageName& stage);
huebox::StageConfig ToStageConfig(const StageSpec& spec);

bool InInterior(const StageName& stage, int x, int y);
bool InStartZone(const StageName& stage, int x, int y);
std::vector<Cell> PatrolCells(const MonsterSpec& monster);
bool KeepsGridConnected(const StageName& stage, const std::vector<ObstacleSpec>& obstacles);

// The broken rules, as readable sentences; empty for a good stage.
std::vector<std::string> CheckStage(const StageName& stage, const StageSpec& spec);

}  // namespace huebox::stagegen
