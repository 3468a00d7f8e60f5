// What one cell of an edited stage holds: a monster with its patrol, an
// obstacle or nothing, and whether it carries a light.
#pragma once

#include <cstdint>

#include "game/level/SharedTypes.h"

namespace huebox {

struct CellProfile {
  eActorTypes ActorType = eActorTypes::NONE;
  MoveDirections MoveDirection = MoveDirections::NONE;
  float Speed = 0.0f;
  std::int32_t FirstOffset = 0;
  std::int32_t SecondOffset = 0;
  bool LightSource = false;

  friend bool operator==(const CellProfile&, const CellProfile&) = default;
};

}  // namespace huebox
