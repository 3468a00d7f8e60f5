/*
 * Builds a disabled camera that sees only the UI layer and draws a single subtree with it on
 * request.
 */
#include "framework/ui/ModelViewerCamera.h"

#include "engine/core/Layers.h"
#include "framework/utils/EngineUtils.h"

namespace TamberGameFramework {

engine::SceneObject* ModelViewerCamera::Create(const std::string& name, const glm::vec3& position,
                                               engine::CameraClearFlags clearFlags) {
  engine::SceneObject* object = engine::SceneObject::Create(name);
  object->GetTransform().SetPosition(position);
  auto* camera = object->AddComponent<engine::Camera>();
  camera->SetClearFlags(clearFlags);
  camera->SetBackgroundColor({1, 1, 1, 0});
  camera->SetCullingMask(engine::Layers::GetMask({"UI"}));
  camera->SetFieldOfView(30.0f);
  // Disabled, so drawing is left to the explicit Render call in RenderIsolated.
  camera->SetEnabled(false);
  engine::SceneObject::DontDestroyOnLoad(object);
  return object;
}

// The layer changes must enclose the render, as the mask admits only the UI layer. The subtree is
// left on Default, so it should live there between draws. Without a camera nothing is touched.
void ModelViewerCamera::RenderIsolated(engine::SceneObject& cameraObject, engine::SceneObject& subtree) {
  auto* camera = cameraObject.GetComponent<engine::Camera>();
  if (!camera) return;
  EngineUtils::ChangeLayer(&subtree, engine::Layers::NameToLayer("UI"));
  camera->Render();
  EngineUtils::ChangeLayer(&subtree, engine::Layers::NameToLayer("Default"));
}

}  // namespace TamberGameFramework
