// The small types that everything on the grid shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>

namespace huebox {

// A cell's column and row.
struct GridPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend bool operator==(const GridPosition&, const GridPosition&) = default;
  std::int32_t GetHashCode() const { return y ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(x) * 397u); }
  std::string ToString() const { return std::to_string(x) + "," + std::to_string(y); }
};

enum class Direction { Top = 0, Bottom = 1, Left = 2, Right = 3 };

// The kind of actor that a stage-editor profile marks.
enum class eActorTypes { INVALID = -1, NONE = 0, MONSTER = 1, OBSTACLE = 2 };

// The axis along which an enemy patrols.
enum class MoveDirections { NONE = 0, LEFT_RIGHT = 1, UP_DOWN = 2 };

// The state of a level attempt, mirrored by the play screen.
enum class GameStates { TITLE = 0, GAME = 1, REVIVE = 2 };

namespace Extensions {
// Top (0, 1), Bottom (0, -1), Right (1, 0); Left and anything else (-1, 0).
glm::vec2 GetNormal(Direction direction);
}  // namespace Extensions

}  // namespace huebox

template <>
struct std::hash<huebox::GridPosition> {
  std::size_t operator()(const huebox::GridPosition& p) const noexcept { return std::size_t(p.GetHashCode()); }
};
