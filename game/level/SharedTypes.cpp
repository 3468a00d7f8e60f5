/*
 * Converts a direction's grid step into a float vector.
 */
#include "game/level/SharedTypes.h"

#include "game/level/grid/GridSteps.h"

namespace huebox::Extensions {

glm::vec2 GetNormal(Direction direction) { return glm::vec2(Step(direction)); }

}  // namespace huebox::Extensions
