/*
 * Looks up the particle renderer once on awake, applies mesh, material and colour changes to it,
 * and returns the scene object to the pool when the particles stop.
 */
#include "framework/core/PoolableParticleEffect.h"

#include "framework/core/PoolManager.h"

namespace TamberGameFramework {

void PoolableParticleEffect::OnAwake() {
  MonoExtension::OnAwake();
  cachedRenderer = GetSceneObject().GetComponent<engine::ParticleSystemRenderer>();
}

void PoolableParticleEffect::ChangeRenderMesh(engine::MeshPtr mesh) {
  // Without a live renderer the change is silently dropped, as in the other two setters.
  if (auto* renderer = cachedRenderer.Get()) renderer->SetMesh(std::move(mesh));
}

void PoolableParticleEffect::ChangeRenderMaterial(engine::MaterialPtr material) {
  if (auto* renderer = cachedRenderer.Get()) renderer->SetSharedMaterial(std::move(material));
}

void PoolableParticleEffect::ChangeColor(const engine::Color& color) {
  auto* renderer = cachedRenderer.Get();
  if (!renderer) return;
  if (auto material = renderer->GetMaterial()) material->SetColor(color);
}

void PoolableParticleEffect::OnParticleSystemStopped() {
  // Pool is null outside any world; the object then stays as it is.
  if (PoolManager* pool = PoolManager::Get()) pool->Despawn(&GetSceneObject(), 0.0f);
}

}  // namespace TamberGameFramework
