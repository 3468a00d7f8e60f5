// Put on pooled particle effects: when the effect has stopped playing, its
// scene object goes back to the pool. It also lets the spawner restyle the
// pieces: their mesh, the renderer's shared material and its own colour.
#pragma once

#include "engine/core/WeakRef.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "framework/core/MonoExtension.h"

namespace TamberGameFramework {

class PoolableParticleEffect : public MonoExtension {
 public:
  void ChangeRenderMesh(engine::MeshPtr mesh);
  void ChangeRenderMaterial(engine::MaterialPtr material);
  // Colours the renderer's own material instance, leaving the shared one alone.
  void ChangeColor(const engine::Color& color);
  engine::ParticleSystemRenderer* CachedRenderer() const { return cachedRenderer.Get(); }

 protected:
  void OnAwake() override;
  void OnParticleSystemStopped() override;

 private:
  engine::WeakRef<engine::ParticleSystemRenderer> cachedRenderer;
};

}  // namespace TamberGameFramework
