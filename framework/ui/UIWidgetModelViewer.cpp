/*
 * Keeps at most one model, a copy instantiated from a loaded prefab, and passes transform changes
 * on to it. The model is held by a weak reference, so the setters do nothing once it is gone or
 * before one is loaded. Subclasses show the model through PlaceModel and undo that in ClearHolder.
 */
#include "framework/ui/UIWidgetModelViewer.h"

#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/assets/AssetManager.h"

namespace TamberGameFramework {

void UIWidgetModelViewer::OnConstructed() { modelGraph = GetChild(kHolderName); }

glm::vec4 UIWidgetModelViewer::HolderRect() const {
  // The vec4 holds x, y, width and height in that order.
  if (!modelGraph) return {0, 0, Width(), Height()};
  return {modelGraph->X(), modelGraph->Y(), modelGraph->Width(), modelGraph->Height()};
}

void UIWidgetModelViewer::LoadModel(const std::string& modelName, const std::string& packageName) {
  // Runs before the new asset is looked up, so a failed load leaves the viewer empty and not
  // showing the old model.
  UnloadModel();
  AssetManager* assets = AssetManager::Get();
  const auto prefab = assets ? assets->LoadAsset<engine::Prefab>(modelName, packageName) : nullptr;
  engine::World* world = engine::World::CurrentOrNull();
  if (!prefab || !world) return;
  engine::SceneObject* model = world->Instantiate(prefab);
  if (!model) return;
  modelObject = model;
  // Placed before the callback, so a listener finds the model already set up in the viewer.
  PlaceModel(*model);
  if (OnModelLoaded) OnModelLoaded(model);
}

void UIWidgetModelViewer::UnloadModel() {
  engine::SceneObject* model = modelObject.Get();
  // Told before the destruction, while the object can still be used.
  if (model && OnModelUnloaded) OnModelUnloaded(model);
  if (model) engine::SceneObject::Destroy(model);
  modelObject.Reset();
  ClearHolder();
}

// Unlike UnloadModel, this calls neither OnModelUnloaded nor ClearHolder.
void UIWidgetModelViewer::Release() {
  if (engine::SceneObject* model = modelObject.Get()) engine::SceneObject::Destroy(model);
  modelObject.Reset();
}

void UIWidgetModelViewer::RotateY(float angle) {
  if (engine::SceneObject* model = modelObject.Get()) {
    engine::Transform& t = model->GetTransform();
    // Adds to the present angle, where SetRotation replaces it: 30 after 90 gives 120.
    t.SetLocalEulerAngles(t.LocalEulerAngles() + glm::vec3(0.0f, angle, 0.0f));
  }
}

void UIWidgetModelViewer::SetPosition(const glm::vec3& pos) { SetPositionWithOutDefaultOffset(pos); }

void UIWidgetModelViewer::SetPositionWithOutDefaultOffset(const glm::vec3& pos) {
  if (engine::SceneObject* model = modelObject.Get()) model->GetTransform().SetLocalPosition(pos);
}

void UIWidgetModelViewer::SetRotation(const glm::vec3& eulerAngles) {
  if (engine::SceneObject* model = modelObject.Get()) model->GetTransform().SetLocalEulerAngles(eulerAngles);
}

void UIWidgetModelViewer::SetScale(const glm::vec3& scale) {
  if (engine::SceneObject* model = modelObject.Get()) model->GetTransform().SetLocalScale(scale);
}

void UIWidgetModelViewer::Dispose() {
  // Release is virtual, so a subclass frees its own objects here too, once only and before the
  // base is disposed.
  if (!IsDisposed()) Release();
  UIWidgetComponentExtension::Dispose();
}

}  // namespace TamberGameFramework
