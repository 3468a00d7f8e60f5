// A UI component that shows a 3D object inside its child placeholder
// "Holder": the object is a copy of a template loaded through the asset
// manager, placed, turned and scaled through the viewer. The two kinds differ
// in how the object reaches the screen (drawn straight into the UI, or into a
// texture shown by an image).
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "framework/ui/UIWidgetComponentExtension.h"

namespace TamberGameFramework {

class UIWidgetModelViewer : public UIWidgetComponentExtension {
 public:
  static constexpr const char* kHolderName = "Holder";

  std::function<void(engine::SceneObject*)> OnModelLoaded;
  std::function<void(engine::SceneObject*)> OnModelUnloaded;

  void OnConstructed() override;
  virtual void LoadModel(const std::string& modelName, const std::string& packageName);
  void UnloadModel();
  virtual void Release();

  void RotateY(float angle);
  virtual void SetPosition(const glm::vec3& pos);
  void SetPositionWithOutDefaultOffset(const glm::vec3& pos);
  void SetRotation(const glm::vec3& eulerAngles);
  void SetScale(const glm::vec3& scale);

  engine::SceneObject* ModelObject() const { return modelObject.Get(); }
  engine::ui::UIElement* ModelGraph() const { return modelGraph; }

  void Dispose() override;

 protected:
  // Called once the object exists, before OnModelLoaded.
  virtual void PlaceModel(engine::SceneObject& /*model*/) {}
  virtual void ClearHolder() {}
  // The holder's rectangle in this component (the whole component without one).
  glm::vec4 HolderRect() const;

  engine::WeakRef<engine::SceneObject> modelObject;
  engine::ui::UIElement* modelGraph = nullptr;
};

}  // namespace TamberGameFramework
