// The engine component that shows one package component on the logical
// screen: it builds the UI from a package and component name, keeps it on
// the stage while its scene object is active, draws it at its sorting order
// (higher on top, applied at once), and disposes it when destroyed.
// World-space panels are kept off the screen root; the renderer draws them
// where their object stands, with their render camera.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/UIComponent.h"

namespace engine::ui {

enum class RenderMode { ScreenSpace, WorldSpace };

class UIPanel : public Component {
 public:
  const std::string& PackageName() const { return packageName; }
  void SetPackageName(std::string value) { packageName = std::move(value); }
  const std::string& ComponentName() const { return componentName; }
  void SetComponentName(std::string value) { componentName = std::move(value); }

  // Builds the UI once (a second call keeps the first); never leaves it null.
  void CreateUI();
  const UIComponentPtr& UI() const { return ui; }

  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int value, bool apply = true);

  RenderMode GetRenderMode() const { return renderMode; }
  void SetRenderMode(RenderMode value);
  SceneObject* RenderCamera() const { return renderCamera.Get(); }
  void SetRenderCamera(SceneObject* camera) { renderCamera = camera; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Attach();
  void Detach();

  std::string packageName;
  std::string componentName;
  UIComponentPtr ui;
  int sortingOrder = 0;
  RenderMode renderMode = RenderMode::ScreenSpace;
  WeakRef<SceneObject> renderCamera;
};

}  // namespace engine::ui
