// The rules every shipped stage keeps, so that it is fair lit and dark and can
// be won: actors inside the playable interior, one actor per cell, the cube's
// start cell and its neighbours free of enemies and patrols, obstacles that
// never cut the grid apart, patrols only in "Move" stages, at most seven lights,
// and a full rectangular block of enemies on picture stages.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/stagegen/StageNames.h"
#include "tools/stagegen/StageSpec.h"

namespace huebox::stagegen {

constexpr int kMaxLights = 7;

using Cell = std::pair<int, int>;

bool InInterior(const StageName& stage, int x, int y);
// The start cell and the cells around it, where no enemy may start or pass.
bool InStartZone(const StageName& stage, int x, int y);
// Every cell an enemy covers: its start cell and the cells its patrol crosses.
std::vector<Cell> PatrolCells(const MonsterSpec& monster);
// Whether every interior cell that is not an obstacle can reach the start cell.
bool KeepsGridConnected(const StageName& stage, const std::vector<ObstacleSpec>& obstacles);

// The broken rules, as readable sentences; empty for a good stage.
std::vector<std::string> CheckStage(const StageName& stage, const StageSpec& spec);

}  // namespace huebox::stagegen
