// The level bot's planner: from a board and the cube's place it chooses the
// next move, a route of cells that walks over claimed ground to a launch
// cell, draws a short trail (a straight run, or one with one or two turns)
// back to claimed ground or into a wall, and walks on to a wall where the
// cube comes to rest. It predicts each enemy's place on its patrol for the
// whole time the trail stays open and keeps only trails that no enemy comes
// near; among those it prefers the ones that claim most per second and that
// cut enemies off. It is pure: the same board gives the same plan.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "game/bot/Board.h"
#include "game/bot/CubeMotion.h"
#include "game/bot/Plan.h"
#include "game/bot/PlannerSettings.h"
#include "game/bot/RouteSearch.h"
#include "game/bot/TrailCatalog.h"
#include "game/level/grid/CapturePredictor.h"

namespace huebox {

class TrailPlanner {
 public:
  explicit TrailPlanner(PlannerSettings settings = {});

  const PlannerSettings& Settings() const { return settings; }
  void SetSettings(const PlannerSettings& value);

  // The best next move for a cube at rest on claimed ground, or none when no
  // trail is safe to start within the horizon.
  std::optional<Plan> Next(const Board& board, glm::ivec2 cube);
  // A way off an open trail the cube is drawing off its plan: the shortest
  // run over open cells back to claimed ground or into a wall. `cell` is the
  // next cell centre the cube reaches, `heading` its direction.
  std::optional<Plan> Escape(const Board& board, const std::vector<glm::ivec2>& trail, glm::ivec2 cell,
                             Direction heading) const;
  // A route over claimed ground to a wall, where the cube comes to rest.
  std::optional<Plan> Park(const Board& board, glm::ivec2 cell, std::optional<Direction> heading) const;

  // The board once the plan's trail has closed, as far as it can be told
  // ahead: the trail and what it surely claims are claimed, and enemies that
  // claimed ground reaches are gone.
  Board BoardAfter(const Board& board, const Plan& plan) const;
  // Has the trails of a board the planner will likely be asked about next
  // (with the cube resting at `rest`) made while the caller goes on; Next
  // uses them if that board comes, and drops them otherwise.
  void Prefetch(const Board& next, glm::ivec2 rest);

  RouteTimes Times(const Plan& plan) const;
  // The earliest wait before setting off after which no predicted enemy
  // comes near the plan's trail while it is open; none within the horizon.
  std::optional<float> SafeDelay(const Board& board, const Plan& plan);

 private:
  const std::vector<TimeSpan>& DangerAt(const Board& board, int cell);

  PlannerSettings settings;
  CubeMotion motion;
  TrailCatalog catalog;
  mutable RouteSearch parkRoutes;
  mutable CapturePredictor afterCapture;  // what a planned trail claims, for the board after it
  std::vector<std::vector<TimeSpan>> danger;
  std::vector<std::uint8_t> dangerKnown;
};

}  // namespace huebox
