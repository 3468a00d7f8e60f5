// The four grid directions as cell steps: the one place that turns a
// direction into a step, for the cube, the cells, the capture and the bot.
#pragma once

#include <glm/vec2.hpp>

#include "game/level/SharedTypes.h"

namespace huebox {

// The order in which the area search looks at a cell's neighbours.
inline constexpr Direction kGridDirections[] = {Direction::Top, Direction::Bottom, Direction::Left, Direction::Right};

// Top (0, 1), Bottom (0, -1), Right (1, 0); Left and any other value (-1, 0).
glm::ivec2 Step(Direction direction);
Direction Opposite(Direction direction);
// The same direction or its reverse.
bool SameAxis(Direction a, Direction b);

}  // namespace huebox
