// The rules a stage keeps so that it is fair lit and dark and can be won:
// actors inside the playable interior, one actor per cell, the cube's start
// cell and its neighbours free of actors and patrols, obstacles that never cut
// the grid apart, patrols inside the interior that go somewhere (and only
// where the stage's shape wants patrols), at most seven lights, and a full
// rectangular block of enemies on picture stages. The stage generator, the
// editor and the stage checks all judge stages by these.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/level/SharedTypes.h"
#include "game/level/StageConfig.h"
#include "game/level/stage/StageShape.h"

namespace huebox {

constexpr int kMaxLights = 7;
// PatrolCells follows a leg this many cells at most (beyond any grid).
constexpr int kMaxPatrolLeg = 256;

// One broken rule: its name, the cell it concerns (when it concerns one) and
// a readable sentence that names that cell.
struct StageProblem {
  std::string rule;
  std::optional<GridPosition> cell;
  std::string text;

  // "rule at x,y: text" or "rule: text".
  std::string ToString() const;
};

// The rules' names, as StageProblem::rule reads.
namespace StageRuleNames {
inline constexpr const char* kInside = "inside";
inline constexpr const char* kOnePerCell = "one-actor-per-cell";
inline constexpr const char* kStartZone = "start-zone";
inline constexpr const char* kConnected = "grid-connected";
inline constexpr const char* kPatrolInside = "patrol-inside";
inline constexpr const char* kPatrolKind = "patrol-kind";
inline constexpr const char* kPatrolMoves = "patrol-moves";
inline constexpr const char* kPatrolObstacle = "patrol-obstacle";
inline constexpr const char* kLights = "lights";
inline constexpr const char* kPicture = "picture-block";
inline constexpr const char* kNeedsEnemy = "needs-enemy";
}  // namespace StageRuleNames

bool InInterior(const StageShape& shape, int x, int y);
// The start cell and the cells around it, where no actor may stand or pass.
bool InStartZone(const StageShape& shape, int x, int y);
// Every cell an enemy covers: its start cell and the cells its patrol crosses
// (each leg followed kMaxPatrolLeg cells at most).
std::vector<GridPosition> PatrolCells(const MonsterConfig& monster);
// Whether every interior cell that is not an obstacle can reach the start cell.
bool KeepsGridConnected(const StageShape& shape, const std::vector<ObstacleConfig>& obstacles);

// The broken rules; empty for a good stage.
std::vector<StageProblem> CheckStage(const StageShape& shape, const StageConfig& stage);

}  // namespace huebox
