// The model viewer that draws its object with a private camera into a render
// texture of the component's size, shown by an image over the holder. It
// draws on every toolkit update while it is on the stage; off the stage its
// texture is freed and its camera deactivated.
#pragma once

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ticker.h"
#include "engine/ui/UIRenderImage.h"
#include "framework/ui/UIWidgetModelViewer.h"

namespace TamberGameFramework {

class UIWidgetModelViewerRTT : public UIWidgetModelViewer, public engine::ui::ITicker {
 public:
  void OnConstructed() override;
  void LoadModel(const std::string& modelName, const std::string& packageName) override;
  void Release() override;

  bool Tick(float dt) override;
  void Render();
  bool OnStage() const { return onStage; }

  const std::shared_ptr<engine::RenderTexture>& RenderTexture() const { return renderTexture; }
  engine::ui::UIRenderImage* RenderImage() const { return renderImage.get(); }
  engine::Camera* RenderCamera() const;
  engine::Transform* ModelRoot() const { return modelRoot.Get() ? &modelRoot->GetTransform() : nullptr; }
  engine::Transform* BackgroundRoot() const { return backgroundRoot.Get() ? &backgroundRoot->GetTransform() : nullptr; }

 private:
  void OnAddedToStage();
  void OnRemovedFromStage();
  bool IsOnStage() const;
  void MakeRenderTexture();

  std::shared_ptr<engine::ui::UIRenderImage> renderImage;
  std::shared_ptr<engine::RenderTexture> renderTexture;
  engine::WeakRef<engine::SceneObject> cameraObject;
  engine::WeakRef<engine::SceneObject> viewRoot;
  engine::WeakRef<engine::SceneObject> modelRoot;
  engine::WeakRef<engine::SceneObject> backgroundRoot;
  bool onStage = false;
  bool released = false;
};

}  // namespace TamberGameFramework
