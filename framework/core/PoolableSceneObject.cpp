/*
 * Answers deactivation by asking the pool to take the scene object back one end-of-frame later.
 */
#include "framework/core/PoolableSceneObject.h"

#include "framework/core/PoolManager.h"

namespace TamberGameFramework {

void PoolableSceneObject::OnBecameDisable() {
  if (PoolManager* pool = PoolManager::Get()) pool->DespawnFrameDelay(&GetSceneObject(), 1);
  MonoExtension::OnBecameDisable();
}

}  // namespace TamberGameFramework
