/*
 * Small direction arithmetic for a grid whose y grows towards Top.
 */
#include "game/level/grid/GridSteps.h"

namespace huebox {

glm::ivec2 Step(Direction direction) {
  switch (direction) {
    case Direction::Top: return {0, 1};
    case Direction::Bottom: return {0, -1};
    case Direction::Right: return {1, 0};
    default: return {-1, 0};
  }
}

Direction Opposite(Direction direction) {
  switch (direction) {
    case Direction::Top: return Direction::Bottom;
    case Direction::Bottom: return Direction::Top;
    case Direction::Left: return Direction::Right;
    default: return Direction::Left;
  }
}

// The product is taken per component: Top and Bottom give (0, -1), so one axis, while Top and
// Right give (0, 0).
bool SameAxis(Direction a, Direction b) { return Step(a) * Step(b) != glm::ivec2(0); }

}  // namespace huebox
