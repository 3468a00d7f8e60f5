// The model viewer that draws its object straight into the UI: while the UI
// is drawn, a private camera draws the object over the holder's rectangle,
// 100 units in front of the UI plane (SetPosition adds that offset).
#pragma once

#include <memory>

#include "engine/render/Camera.h"
#include "engine/ui/UIRenderImage.h"
#include "framework/ui/UIWidgetModelViewer.h"

namespace TamberGameFramework {

class UIWidgetModelViewerGoWrapper : public UIWidgetModelViewer {
 public:
  static constexpr float kDefaultDepth = 100.0f;

  void LoadModel(const std::string& modelName, const std::string& packageName) override;
  void SetPosition(const glm::vec3& pos) override;
  void Release() override;
  engine::Camera* WrapperCamera() const;

 protected:
  void PlaceModel(engine::SceneObject& model) override;
  void ClearHolder() override;

 private:
  void Draw(const engine::ui::Rect& screenRect);

  std::shared_ptr<engine::ui::UIEmbeddedView> wrapper;
  engine::WeakRef<engine::SceneObject> cameraObject;
};

}  // namespace TamberGameFramework
