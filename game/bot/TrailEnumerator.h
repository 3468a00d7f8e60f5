// The trails the level bot's planner tries on one board: from a launch cell
// on claimed ground a straight run, or one with a turn or two, back to
// claimed ground or into a wall, within the limits of the planner's
// settings. For each it predicts what closing it claims, which patrolling
// enemies that cuts off, whether it wins the level, and where the cube rests
// after it. Each enumerator keeps its own buffers, so several can work on
// one board at once.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/ext/vector_int2_sized.hpp>
#include <glm/glm.hpp>

#include "game/bot/Board.h"
#include "game/bot/CubeMotion.h"
#include "game/bot/PlannerSettings.h"
#include "game/bot/RouteSearch.h"
#include "game/level/grid/CapturePredictor.h"

namespace huebox {

// A cell's position in a trail list: two bytes a coordinate, since a board
// that many trails are made for holds at most kMostTrailPositions positions.
using TrailCell = glm::i16vec2;
inline constexpr int kMostTrailPositions = 32767;

// A trail from a launch cell, with what it claims and where the cube rests
// after it. The trail is up to three straight runs from the launch (a turn
// between each); the claimed cells after it to the resting cell (the post)
// are in the list's `cells`. Packed small: a board has thousands of them,
// made afresh for each board, and few are ever walked.
struct TrailShape {
  static constexpr int kMostRuns = 3;  // a trail turns at most twice

  TrailCell launch{0, 0};
  int postBegin = 0;
  std::int16_t trailLength = 0;
  std::int16_t postLength = 0;
  std::int16_t runLength[kMostRuns] = {};
  std::uint8_t runDirection[kMostRuns] = {};  // Direction values
  bool endsAtWall = false;
  bool wins = false;
  Direction rest = Direction::Bottom;
  int gain = 0;
  int kills = 0;
  float afterOpen = 0.0f;  // seconds from the trail opening to the route's end
};

// Appends the cells of the shape's trail, the launch not among them, in the
// order the cube enters them.
void AppendTrail(const TrailShape& shape, std::vector<glm::ivec2>& route);

// Each worker fills its own list: a cache line apart, so that workers adding
// shapes at once do not fight over the lists' ends.
struct alignas(64) TrailShapes {
  std::vector<TrailShape> shapes;
  std::vector<TrailCell> cells;
};

// Cache-line aligned like TrailShapes: each worker's enumerator is written on every step.
class alignas(64) TrailEnumerator {
 public:
  explicit TrailEnumerator(const PlannerSettings& settings);

  // A trail can set off from `launch` in direction `d`.
  static bool CanLaunch(const Board& board, glm::ivec2 launch, Direction d);
  // The cells of the straight run a trail from `launch` in direction `d`
  // starts with: each is a step of From, and the steps together make all of
  // its trails.
  int RunSteps(const Board& board, glm::ivec2 launch, Direction d) const;
  // Appends to `into` every trail launched from `launch` in direction `d`, in
  // a fixed order; with `step` (1 to RunSteps), only those that end or turn
  // off at that cell of the first run, so the steps in turn give them all in
  // the same order. `serial` names the board: the enumerator learns a board's
  // regions the first time it sees its serial.
  void From(const Board& board, std::uint64_t serial, glm::ivec2 launch, Direction d, TrailShapes& into,
            int step = 0);

 private:
  void Prepare(const Board& board);
  // A shape of the trail walked so far, which ends at `end` in its `runs`-th straight run.
  void AddShape(const Board& board, glm::ivec2 launch, glm::ivec2 end, Direction endDirection, int runs);
  // CubeMotion::AfterOpen, kept for the short posts once worked out.
  float AfterOpen(int trailLength, bool endsAtWall, int post);

  PlannerSettings settings;
  CubeMotion motion;
  CapturePredictor capture;
  RouteSearch routes;
  std::vector<float> turnSpeedAt;  // per trail length: the cube's speed at the last cell's centre
  std::vector<std::uint8_t> inTrail;
  std::vector<int> trail;
  // The straight runs of the trail walked so far.
  std::int16_t runLength[TrailShape::kMostRuns] = {};
  std::uint8_t runDirection[TrailShape::kMostRuns] = {};
  static constexpr int kKnownPosts = 64;
  std::vector<float> afterOpen;  // per trail length, wall end and post; negative until worked out
  TrailShapes* out = nullptr;
  std::uint64_t preparedFor = 0;  // the serial of the board learnt, 0 for none
};

}  // namespace huebox
