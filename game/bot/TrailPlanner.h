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
#include "game/level/grid/CapturePredictor.h"

namespace huebox {

struct PlannerSettings {
  // The cube's motion (the level controller's values).
  float walkSpeed = 7.0f;
  float speedMaxMultiplier = 2.0f;
  float speedMaxTime = 4.0f;
  // From a swipe to the cube taking it: the touch reaches the game a frame
  // later and the cube turns at its next physics step.
  float latency = 0.05f;
  // An enemy touches a cell when their centres are closer than this on the
  // patrol axis (half the enemy's size plus half the cell's).
  float touchDistance = 0.95f;
  // Safety kept between any trail cell and any enemy, in cells along the
  // patrol and in seconds.
  float spaceMargin = 0.25f;
  float timeMargin = 0.25f;
  // The longest wait before setting off that is considered.
  float horizon = 6.0f;
  // Above this speed the cube may pass a cell centre between two physics
  // steps and miss a turn, so no trail turns faster.
  float maxTurnSpeed = 9.8f;
  // Turning in the cell before an enemy that stands still overshoots the
  // centre by up to (speed x physics step - 0.1) cells; the cube touches the
  // enemy past 0.07, so such turns stay below this speed.
  float maxTurnSpeedFacingEnemy = 8.0f;
  int maxTrail = 30;
  // The most turns a trail takes (0: straight runs only).
  int maxTurns = 2;
  // A player's limits: the shortest wait before the first swipe lands (the
  // reaction), and how much later than planned it may land (the jitter).
  // Every trail is kept safe for any departure in [wait, wait + jitter].
  float reaction = 0.0f;
  float jitter = 0.0f;
  // The longest straight run before a turn.
  int maxTurnRun = 9;
  // The shortest straight run before a turn that goes on over open ground. A
  // late swipe turns a cell or more past its corner; with runs this long the
  // next turn's swipe cannot land before the cube has taken the one before.
  int minTurnRun = 1;
  // How many cells past its corner a turn may land. Each such cell, and the
  // cell beside it the late turn leads into, must be free ground or close
  // the trail, never an enemy that stands still or the trail itself.
  int lateTurnCells = 0;
  // Cells kept free around an enemy that stands still (0: only its own cell).
  int standingClearance = 0;
  // What cutting off one patrolling enemy is worth, in cells.
  float killValue = 12.0f;
};

struct Plan {
  float delay = 0.0f;                  // seconds to wait before the first swipe
  std::vector<glm::ivec2> route;       // route[0] is the cube's cell; each next one beside the last
  Direction finalDirection = Direction::Bottom;  // held at the route's end, into a wall
  int trailBegin = -1;                 // route index of the first trail cell; -1 without a trail
  int trailEnd = -1;                   // route index of the last trail cell
  bool trailEndsAtWall = false;        // the trail closes against a wall, not on claimed ground
  int gain = 0;                        // cells claimed for sure
  int kills = 0;                       // patrolling enemies cut off
  bool wins = false;
  float duration = 0.0f;               // seconds from the first swipe to the route's end

  // The direction from route[i] to route[i + 1], or the final one at the end.
  Direction DirectionAt(std::size_t i) const;
};

// When the cube is where along a plan, in seconds after the first swipe.
struct RouteTimes {
  std::vector<float> enter;  // the cube crosses into route[i] (0 for the first cell)
  float trailOpen = 0.0f;
  float trailClose = 0.0f;
  float end = 0.0f;
  float fastestTurn = 0.0f;  // the highest speed at which the trail turns
};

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

  RouteTimes Times(const Plan& plan) const;
  // The earliest wait before setting off after which no predicted enemy
  // comes near the plan's trail while it is open; none within the horizon.
  std::optional<float> SafeDelay(const Board& board, const Plan& plan);

 private:
  // A trail from a launch cell, with what it claims and where the cube rests
  // after it. Its cells are in shapeCells: the trail, then the claimed cells
  // after it to the resting cell (the post).
  struct Shape {
    glm::ivec2 launch{0, 0};
    int trailBegin = 0;
    int trailLength = 0;
    int postBegin = 0;
    int postLength = 0;
    bool endsAtWall = false;
    Direction rest = Direction::Bottom;
    int gain = 0;
    int kills = 0;
    bool wins = false;
    float afterOpen = 0.0f;  // seconds from the trail opening to the route's end
  };

  void EnumerateShapes(const Board& board);
  void AddShape(const Board& board, glm::ivec2 launch, const std::vector<int>& trail, Direction endDirection);
  float AfterOpen(int trailLength, bool endsAtWall, int post) const;
  void WalkFrom(const Board& board, glm::ivec2 cube);
  // A route over the cells `walkable` says from `start` (heading, when under
  // way) to a cell beside a wall, ending with the direction into the wall.
  using Walkable = std::function<bool(int index)>;
  std::optional<Plan> RouteToWall(const Board& board, const Walkable& walkable, glm::ivec2 start,
                                  std::optional<Direction> heading, bool mayReverse) const;
  const std::vector<TimeSpan>& DangerAt(const Board& board, int cell);
  float TrailDistanceTime(float distance) const;
  float SpeedAfter(float seconds) const;

  PlannerSettings settings;
  // What each tried trail claims, from the board's regions learnt once per board.
  CapturePredictor capture;
  // The route search's buffers, kept from call to call.
  mutable std::vector<int> routeCost;
  mutable std::vector<int> routeParent;
  std::vector<Shape> shapes;
  std::vector<glm::ivec2> shapeCells;
  std::uint64_t shapesKey = 0;
  bool haveShapes = false;
  std::vector<int> walkCost;     // per cell, -1 where unreachable
  std::vector<int> walkParent;   // per state (cell * 4 + heading)
  std::vector<int> walkBest;     // per cell: its best state
  std::vector<std::vector<TimeSpan>> danger;
  std::vector<std::uint8_t> dangerKnown;
};

}  // namespace huebox
