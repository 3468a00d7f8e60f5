/*
 * Places a camera in front of the middle of the grid, backed off along its own view direction
 * until both height and width fit.
 */
#include "game/editor/EditorCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "game/editor/EditorPanel.h"

namespace huebox {

void FrameGridForEditor(engine::Camera& camera, int width, int height) {
  camera.SetRect(EditorLayout::For(engine::Screen::Width(), engine::Screen::Height()).grid);
  engine::Transform& node = camera.GetTransform();
  // The game's tilt, so cells and heights read as they do in play.
  node.SetEulerAngles({-18.778f, 0.0f, 0.0f});
  const glm::vec3 centre{float(width - 1) * 0.5f, float(height - 1) * 0.5f, 2.0f};
  const float halfTan = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
  const float aspect = std::max(0.1f, camera.Aspect());
  // Half the grid plus one cell must fit under half the view angle, so 13 rows need 7.5 / halfTan.
  // The width also divides by the aspect, and the larger distance wins.
  const float fitHeight = (float(height) * 0.5f + 1.0f) / halfTan;
  const float fitWidth = (float(width) * 0.5f + 1.0f) / (halfTan * aspect);
  const float distance = std::max(fitHeight, fitWidth);
  const glm::vec3 forward = node.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  node.SetPosition(centre - forward * distance);
}

}  // namespace huebox
