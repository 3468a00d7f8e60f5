// Which grid cell a point of the screen shows, through the camera the grid
// is seen with: the ray through the point meets the grid's front plane.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "game/level/SharedTypes.h"

namespace huebox {

// The depth of the cells' faces that the camera sees (a cell is 0.94 deep,
// centred at 2.4 when empty and at 1.8 when it holds an actor): between the two.
constexpr float kPickPlaneZ = 1.95f;

// The cell under screen point (render pixels from the lower left), or none
// when the ray misses the plane.
std::optional<GridPosition> PickCell(const engine::Camera& camera, glm::vec2 screenPoint);
// Where a cell's centre on the pick plane shows on the screen.
glm::vec2 CellOnScreen(const engine::Camera& camera, GridPosition cell, float z = kPickPlaneZ);

}  // namespace huebox
