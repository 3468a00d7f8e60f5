/*
 * Blurs a texture by drawing it through a chain of temporary render textures with the caller's
 * material. Apply first draws the source at the working size, then runs two blur passes, each
 * reading the previous texture and writing a new one, and finally copies the result out. Every
 * temporary texture is released on the way.
 */
#include "engine/render/BlurPass.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {
// Tap offsets in source texels, two per vector.
void SetTaps(Material& material, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
  material.SetVector("_TapsA", {a.x, a.y, b.x, b.y});
  material.SetVector("_TapsB", {c.x, c.y, d.x, d.y});
}
}  // namespace

MaterialPtr BlurPass::CreateMaterial() {
  ShaderPtr shader = Shader::Find(kShaderName);
  if (!shader) {
    Debug::LogError("The blur shader 'Hidden/UIBlur' is missing");
    return nullptr;
  }
  return Material::Create(std::move(shader));
}

void BlurPass::Apply(RenderSystem& renderer, Material& material, const TexturePtr& source,
                     const std::shared_ptr<RenderTexture>& destination, int width, int height, float blurSize) {
  width = std::max(1, width);
  height = std::max(1, height);
  std::shared_ptr<RenderTexture> current = RenderTexture::GetTemporary(width, height, 0);
  SetTaps(material, {1, 1}, {-1, 1}, {1, 1}, {1, -1});
  renderer.Blit(source, current, &material);
  for (int i = 0; i < 2; ++i) {
    // The first pass samples at 0.5 texels and the second at blurSize + 0.5, so a blurSize of 2
    // gives 0.5 and then 2.5.
    const float o = blurSize * float(i) + 0.5f;
    std::shared_ptr<RenderTexture> next = RenderTexture::GetTemporary(width, height, 0);
    SetTaps(material, {-o, -o}, {-o, o}, {o, o}, {o, -o});
    renderer.Blit(current, next, &material);
    // Released only after the pass that reads it; a pass cannot read and write the same texture.
    RenderTexture::ReleaseTemporary(std::move(current));
    current = std::move(next);
  }
  // Copied without the blur material, so this step adds no further taps.
  renderer.Blit(current, destination);
  RenderTexture::ReleaseTemporary(std::move(current));
}

}  // namespace engine
