/*
 * Reads directions off a route by the sign of each step, y before x; equal cells give Right.
 */
#include "game/bot/Plan.h"

namespace huebox {

Direction DirectionBetween(glm::ivec2 from, glm::ivec2 to) {
  const glm::ivec2 d = to - from;
  if (d.y > 0) return Direction::Top;
  if (d.y < 0) return Direction::Bottom;
  if (d.x < 0) return Direction::Left;
  return Direction::Right;
}

Direction Plan::DirectionAt(std::size_t i) const {
  // Adding to i avoids size() - 1, which would wrap on an empty route.
  if (i + 1 < route.size()) return DirectionBetween(route[i], route[i + 1]);
  return finalDirection;
}

}  // namespace huebox
