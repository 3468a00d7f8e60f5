#include "framework/core/PoolableParticleEffect.h"

#include "framework/core/PoolManager.h"

namespace TamberGameFramework {

void PoolableParticleEffect::OnParticleSystemStopped() {
  if (PoolManager* pool = PoolManager::Get()) pool->Despawn(&GetSceneObject(), 0.0f);
}

}  // namespace TamberGameFramework
