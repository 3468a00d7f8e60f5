// The private camera of a model viewer: far from the scene, seeing only the
// UI layer, disabled (it draws when its viewer asks), surviving scene loads.
// Its subtree is on the UI layer only while it draws, so no other camera
// sees the viewer's object and it sees nothing else.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace TamberGameFramework {

struct ModelViewerCamera {
  static engine::SceneObject* Create(const std::string& name, const glm::vec3& position,
                                     engine::CameraClearFlags clearFlags);
  // Draws camera with its subtree on the UI layer, then puts it back.
  static void RenderIsolated(engine::SceneObject& cameraObject, engine::SceneObject& subtree);
};

}  // namespace TamberGameFramework
