/*
 * Recycles plain objects through lists keyed by run-time class, and passes scene-object clones on
 * to the pool of the manager's own world. Delayed returns by frame count run as a routine on the
 * manager and end in the same Despawn as direct ones.
 */
#include "framework/core/PoolManager.h"

#include "engine/core/ObjectPool.h"

namespace TamberGameFramework {
namespace {

engine::Routine DespawnFrameDelayRoutine(PoolManager* pool, engine::WeakRef<engine::SceneObject> clone, int frames) {
  // With frames at 0 or below nothing is awaited, and the clone goes back at once.
  while (frames > 0) {
    --frames;
    co_await engine::WaitForEndOfFrame{};
  }
  // The weak reference yields null if the clone was destroyed during the wait, and Despawn ignores
  // null.
  pool->Despawn(clone.Get(), 0.0f);
}

}  // namespace

void PoolManager::Despawn(std::unique_ptr<PoolableClass> obj) {
  if (!obj) return;
  obj->OnRecycle();
  // Read before the move empties obj. Spawn casts by this key, so it must be the exact class.
  const std::type_index type = typeid(*obj);
  cachedClasses[type].push_back(std::move(obj));
}

std::size_t PoolManager::IdleCount(const std::type_info& type) const {
  const auto it = cachedClasses.find(type);
  return it == cachedClasses.end() ? 0 : it->second.size();
}

engine::SceneObject* PoolManager::Spawn(const engine::PrefabPtr& prefab, engine::Transform* parent,
                                        bool worldPositionStays) {
  return GetSceneObject().GetWorld().Pool().Spawn(prefab, parent, worldPositionStays);
}

engine::SceneObject* PoolManager::Spawn(const engine::PrefabPtr& prefab, const glm::vec3& position,
                                        const glm::quat& rotation, engine::Transform* parent,
                                        bool worldPositionStays) {
  return GetSceneObject().GetWorld().Pool().Spawn(prefab, position, rotation, parent, worldPositionStays);
}

void PoolManager::Despawn(engine::SceneObject* clone, float delay) {
  if (clone) GetSceneObject().GetWorld().Pool().Despawn(clone, delay);
}

void PoolManager::Despawn(engine::Component* clone, float delay) {
  if (clone && !clone->IsDestroyed()) Despawn(&clone->GetSceneObject(), delay);
}

void PoolManager::DespawnFrameDelay(engine::SceneObject* clone, int frames) {
  StartRoutine(DespawnFrameDelayRoutine(this, clone, frames));
}

}  // namespace TamberGameFramework
