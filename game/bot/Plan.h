// A move the level bot's planner chose: a route of cells with a trail in it,
// and when the cube is where along it.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "game/level/SharedTypes.h"

namespace huebox {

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

// The direction of the step between two cells beside each other.
Direction DirectionBetween(glm::ivec2 from, glm::ivec2 to);

}  // namespace huebox
