/*
 * Draws the model straight into the UI with a camera of its own. PlaceModel makes the camera and
 * an embedded view on first need, hangs the model under the camera and gives the view a draw
 * callback; Draw then fits the camera to the view's screen rectangle and renders that one model.
 * Camera and view are reused from load to load, until Release destroys the camera.
 */
#include "framework/ui/UIWidgetModelViewerGoWrapper.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UIGraph.h"
#include "framework/ui/ModelViewerCamera.h"

namespace TamberGameFramework {

namespace {
// Each wrapper's camera stands apart, so no two see each other's objects.
struct WrapperCount final : engine::WorldService {
  int made = 0;
};

glm::vec3 NextCameraPosition() {
  // Counts up from 1 within a world, so cameras stand at x = 1000, 2000 and so on. The count never
  // goes down, so a released camera's place is not used again.
  const int count = ++engine::CurrentWorldService<WrapperCount>().made;
  return {1000.0f * float(count), 20000.0f, 0.0f};
}
}  // namespace

engine::Camera* UIWidgetModelViewerGoWrapper::WrapperCamera() const {
  engine::SceneObject* object = cameraObject.Get();
  return object ? object->GetComponent<engine::Camera>() : nullptr;
}

void UIWidgetModelViewerGoWrapper::LoadModel(const std::string& modelName, const std::string& packageName) {
  UIWidgetModelViewer::LoadModel(modelName, packageName);
  // Comes after the base load and thus after OnModelLoaded, so a position set in that callback is
  // replaced by the default one.
  SetPosition(glm::vec3(0.0f));
}

void UIWidgetModelViewerGoWrapper::PlaceModel(engine::SceneObject& model) {
  if (!cameraObject) {
    cameraObject = ModelViewerCamera::Create("GoWrapperCamera", NextCameraPosition(), engine::CameraClearFlags::Depth);
  }
  // The model's local position is now relative to the camera, which is why SetPosition adds a
  // depth along z.
  model.GetTransform().SetParent(&cameraObject->GetTransform(), false);
  if (!wrapper) {
    wrapper = std::make_shared<engine::ui::UIEmbeddedView>();
    wrapper->SetName("GoWrapper");
    AddChild(wrapper);
  }
  // The holder's rectangle is read only here, so a later change of its layout shows at the next
  // load.
  const glm::vec4 rect = HolderRect();
  wrapper->SetXY(rect.x, rect.y);
  wrapper->SetSize(rect.z, rect.w);
  // Set again for each model, because ClearHolder removes the callback on unloading.
  wrapper->SetDraw([this](const engine::ui::Rect& screenRect) { Draw(screenRect); });
  if (auto* graph = dynamic_cast<engine::ui::UIGraph*>(modelGraph)) graph->SetNativeObject(&model);
}

void UIWidgetModelViewerGoWrapper::ClearHolder() {
  if (wrapper) wrapper->SetDraw(nullptr);
  if (auto* graph = dynamic_cast<engine::ui::UIGraph*>(modelGraph)) graph->SetNativeObject(nullptr);
}

void UIWidgetModelViewerGoWrapper::SetPosition(const glm::vec3& pos) {
  SetPositionWithOutDefaultOffset(pos + glm::vec3(0.0f, 0.0f, 1.0f) * kDefaultDepth);
}

void UIWidgetModelViewerGoWrapper::Draw(const engine::ui::Rect& screenRect) {
  engine::SceneObject* model = modelObject.Get();
  engine::SceneObject* object = cameraObject.Get();
  engine::Camera* camera = WrapperCamera();
  // At least 1, so that the divisions below cannot be by zero.
  const float w = float(std::max(1, engine::Screen::Width())), h = float(std::max(1, engine::Screen::Height()));
  if (!model || !object || !camera || screenRect.width <= 0 || screenRect.height <= 0) return;
  // Screen pixels (y down) to the camera's normalised rect (y up).
  camera->SetRect(
      {screenRect.x / w, 1.0f - (screenRect.y + screenRect.height) / h, screenRect.width / w, screenRect.height / h});
  ModelViewerCamera::RenderIsolated(*object, *model);
}

void UIWidgetModelViewerGoWrapper::Release() {
  // The base Release does not call ClearHolder, so the callback, which captured this object, is
  // dropped here before the model and camera go.
  if (wrapper) wrapper->SetDraw(nullptr);
  UIWidgetModelViewer::Release();
  if (engine::SceneObject* object = cameraObject.Get()) engine::SceneObject::Destroy(object);
  cameraObject.Reset();
}

}  // namespace TamberGameFramework
