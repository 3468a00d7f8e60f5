// The level bot's planner: from a board and the cube's place it chooses the
// next move, a route of cells that walks over claimed ground to a launch
// cell, draws a short trail (a straight run, or one with one or two turns)
// back to claimed ground or into a wall, and walks on to a wall where the
// cube comes to rest. It predicts each enemy's place on its patrol for the
// whole time the trail stays open and keeps only trails that no enemy comes
// near; among those it prefers the ones that claim most per second and that
// cut enemies off. It is pure: the same board gives the same plan.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/WorkerPool.h"
#include "game/bot/Board.h"
#include "game/bot/CubeMotion.h"
#include "game/bot/Plan.h"
#include "game/bot/PlannerSettings.h"
#include "game/bot/RouteSearch.h"
#include "game/bot/TrailEnumerator.h"

namespace huebox {

class TrailPlanner {
 public:
  explicit TrailPlanner(PlannerSettings settings = {});
  ~TrailPlanner();
  TrailPlanner(const TrailPlanner&) = delete;
  TrailPlanner& operator=(const TrailPlanner&) = delete;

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
  // Sets the pool's helpers on the trails of a board the planner will likely
  // be asked about next, while the caller goes on; Next uses them if that
  // board comes, and drops them otherwise.
  // `rest`: where the cube will likely rest on it.
  void Prefetch(const Board& next, glm::ivec2 rest);

  RouteTimes Times(const Plan& plan) const;
  // The earliest wait before setting off after which no predicted enemy
  // comes near the plan's trail while it is open; none within the horizon.
  std::optional<float> SafeDelay(const Board& board, const Plan& plan);

 private:
  // Shared out among the workers: so many that a worker is never idle long,
  // few enough that waking them pays.
  static constexpr int kMostWorkers = 4;
  struct Launch {
    glm::ivec2 cell;
    Direction direction;
  };
  // Where one launch's trails are in a worker's list.
  struct LaunchPiece {
    int worker = 0;
    int shapeBegin = 0;
    int shapeEnd = 0;
  };

  struct Candidate {
    const TrailShape* shape;
    const glm::ivec2* cells;  // the list the shape's cells are in
    float value;
    float duration;
    float rate;  // with no wait before setting off: the most the shape can be worth
  };
  // From one cell: the walks over claimed ground to every launch, and the
  // trails in the order of what they are worth from there.
  struct Ranking {
    bool valid = false;
    glm::ivec2 from{0, 0};
    std::vector<int> walkCost;    // per cell, -1 where unreachable
    std::vector<int> walkParent;  // per state (cell * 4 + heading)
    std::vector<int> walkBest;    // per cell: its best state
    std::vector<int> stateCost;   // per state, while searching
    std::vector<Candidate> candidates;
  };
  // The trails of one board: per worker a list, and per launch (in launch
  // order) where its trails are.
  struct BoardTrails {
    Board board;
    std::uint64_t serial = 0;
    bool valid = false;  // made, or being made, for `board`
    std::vector<Launch> launches;
    std::vector<TrailShapes> parts;
    std::vector<LaunchPiece> pieces;
    Ranking ranking;
  };

  bool Holds(const BoardTrails& trails, const Board& board) const;
  // With `rankFrom`, the worker that finishes the last launch ranks the trails from there.
  void StartShapes(BoardTrails& trails, const Board& board, std::optional<glm::ivec2> rankFrom = std::nullopt);
  void Rank(BoardTrails& trails, glm::ivec2 from) const;
  void WalkFrom(const Board& board, glm::ivec2 cube, Ranking& ranking) const;
  const std::vector<TimeSpan>& DangerAt(const Board& board, int cell);

  PlannerSettings settings;
  CubeMotion motion;
  engine::WorkerPool pool;
  std::vector<TrailEnumerator> enumerators;  // one per worker
  mutable RouteSearch parkRoutes;
  // The trails of the board last planned on, and of the board the helpers
  // are trying ahead (the pool's one job, when there is one).
  BoardTrails current;
  BoardTrails ahead;
  std::uint64_t serials = 0;
  std::atomic<int> launchesLeft{0};  // of the pool's job
  std::vector<std::vector<TimeSpan>> danger;
  std::vector<std::uint8_t> dangerKnown;
};

}  // namespace huebox
