#include "game/level/SharedTypes.h"

namespace Huebox::Extensions {

glm::vec2 GetNormal(Direction direction) {
  switch (direction) {
    case Direction::Top: return {0.0f, 1.0f};
    case Direction::Bottom: return {0.0f, -1.0f};
    case Direction::Right: return {1.0f, 0.0f};
    default: return {-1.0f, 0.0f};
  }
}

}  // namespace Huebox::Extensions
