// A blur on the GPU: the source is down-sampled with four taps into a smaller
// texture, blurred twice with four diagonal taps (a 2 x 2 box, separable into
// two 1-D passes, done in one at half-texel offsets so bilinear filtering
// widens it), the second pass with a spread of blurSize texels, and copied
// into the destination. The shader is "Hidden/UIBlur"; its material is the
// caller's, so its uniforms are set here before each pass.
#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderSystem;

class BlurPass {
 public:
  static constexpr const char* kShaderName = "Hidden/UIBlur";

  // A material for Apply; null (logged) when the shader is missing.
  static MaterialPtr CreateMaterial();
  // destination null: the frame. width, height: the working size (at least 1).
  static void Apply(RenderSystem& renderer, Material& material, const TexturePtr& source,
                    const std::shared_ptr<RenderTexture>& destination, int width, int height, float blurSize);
};

}  // namespace engine
