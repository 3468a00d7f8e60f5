// Gives a model one shared occlusion material: on waking it collects the
// renderers of its object and of the object's children (inactive ones too, so
// a part shown later matches), makes a material with the shader
// "Custom/PlayerStandardOcclusion" (lit, and still drawn where something stands
// in front of the model) carrying the first renderer's main texture, and
// assigns it to all of them. An object without renderers loses the component
// at once. When the component goes, the material goes with it and every
// renderer that still uses it gets its own material back, so nothing is left
// drawing with a material that no longer has an owner.
#pragma once

#include <vector>

#include "engine/core/WeakRef.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/core/MonoExtension.h"

namespace TamberGameFramework {

class ObjectOcclusionEffect : public MonoExtension {
 public:
  static constexpr const char* kShaderName = "Custom/PlayerStandardOcclusion";

  const engine::MaterialPtr& TargetMaterial() const { return targetMaterial; }

 protected:
  void OnAwake() override;
  void OnRelease() override;

 private:
  struct Replaced {
    engine::WeakRef<engine::Renderer> renderer;
    engine::MaterialPtr original;
  };

  engine::MaterialPtr targetMaterial;
  std::vector<Replaced> replaced;
};

}  // namespace TamberGameFramework
