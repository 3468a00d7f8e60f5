/*
 * Finds the grid cell under a screen point by meeting the camera's ray with a fixed plane, and
 * projects cells back to the screen.
 */
#include "game/editor/CellPicker.h"

#include <cmath>

namespace huebox {

std::optional<GridPosition> PickCell(const engine::Camera& camera, glm::vec2 screenPoint) {
  const engine::Ray ray = camera.ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
  if (std::abs(ray.direction.z) < 1e-6f) return std::nullopt;
  const float distance = (kPickPlaneZ - ray.origin.z) / ray.direction.z;
  if (distance < 0.0f) return std::nullopt;
  const glm::vec3 hit = ray.GetPoint(distance);
  // Cells are centred on whole numbers, and floor also suits negatives: 2.5 gives 3, -0.7 gives
  // -1.
  return GridPosition{int(std::floor(hit.x + 0.5f)), int(std::floor(hit.y + 0.5f))};
}

glm::vec2 CellOnScreen(const engine::Camera& camera, GridPosition cell, float z) {
  const glm::vec3 p = camera.WorldToScreenPoint({float(cell.x), float(cell.y), z});
  return {p.x, p.y};
}

}  // namespace huebox
