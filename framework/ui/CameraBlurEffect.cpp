/*
 * Blurs a camera's image through the engine's blur pass, with a material made once on awake. Each
 * frame's image goes either through a plain copy or through the blur at reduced size.
 */
#include "framework/ui/CameraBlurEffect.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/render/BlurPass.h"
#include "engine/render/RenderSystem.h"

namespace TamberGameFramework {

void CameraBlurEffect::OnAwake() { _blitMaterial = engine::BlurPass::CreateMaterial(); }

void CameraBlurEffect::OnRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                                     const std::shared_ptr<engine::RenderTexture>& destination) {
  engine::World* world = engine::World::CurrentOrNull();
  engine::RenderSystem* renderer = world ? world->GetSystem<engine::RenderSystem>() : nullptr;
  if (!renderer || !source) return;
  // Without a material the image is still copied, so the destination gets a picture.
  if (BlurSize < 0.01f || !_blitMaterial) {
    renderer->Blit(source, destination);
    return;
  }
  // With a divisor of 8, a 1920x1080 source is blurred at 240x135.
  const int divisor = std::max(1, DownSample);  // 0 would divide by zero
  engine::BlurPass::Apply(*renderer, *_blitMaterial, source, destination, source->Width() / divisor,
                          source->Height() / divisor, BlurSize);
}

// A missing key keeps the field's present value, so the defaults survive partial data.
void CameraBlurEffect::Deserialize(const nlohmann::json& properties) {
  MonoExtension::Deserialize(properties);
  BlurSize = properties.value("blurSize", BlurSize);
  DownSample = properties.value("downSample", DownSample);
}

}  // namespace TamberGameFramework
