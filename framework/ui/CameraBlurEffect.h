// The UI blur over a camera's whole image: the image is down-sampled by
// DownSample and blurred with a spread of BlurSize; below 0.01 it is copied
// unchanged.
#pragma once

#include "engine/render/CameraImageEffect.h"
#include "engine/render/Material.h"
#include "framework/core/MonoExtension.h"

namespace TamberGameFramework {

class CameraBlurEffect : public MonoExtension, public engine::ICameraImageEffect {
 public:
  float BlurSize = 1.0f;
  int DownSample = 8;

  bool ImageEffectActive() const override { return IsActiveAndEnabled(); }
  void OnRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                     const std::shared_ptr<engine::RenderTexture>& destination) override;
  // "blurSize", "downSample".
  void Deserialize(const nlohmann::json& properties) override;

 protected:
  void OnAwake() override;

 private:
  engine::MaterialPtr _blitMaterial;
};

}  // namespace TamberGameFramework
