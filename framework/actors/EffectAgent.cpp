/*
 * Turns a named template into a pooled scene object carrying an EffectActor, and gives it back
 * through the effect's own Recycle.
 */
#include "framework/actors/EffectAgent.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/actors/Actor.h"
#include "framework/assets/AssetManager.h"
#include "framework/core/PoolManager.h"

namespace TamberGameFramework {

EffectActor* EffectAgent::CreateEffect(const std::string& effectName, const std::string& assetBundleName) {
  if (effectName.empty()) return nullptr;
  AssetManager* assets = AssetManager::Get();
  const auto prefab = assets ? assets->LoadAsset<engine::Prefab>(effectName, assetBundleName) : nullptr;
  PoolManager* pool = PoolManager::Get();
  if (!prefab || !pool) return nullptr;
  engine::SceneObject* clone = pool->Spawn(prefab);
  if (!clone) return nullptr;
  // The position is copied once, at spawn; without an actor the clone stays where the pool put it.
  if (actor) clone->GetTransform().SetPosition(actor->GetTransform().Position());
  // A clone that already has the component keeps it, so a second EffectActor is not stacked on
  // top.
  auto* effect = clone->GetComponent<EffectActor>();
  return effect ? effect : clone->AddComponent<EffectActor>();
}

void EffectAgent::RecycleEffect(EffectActor* effect) {
  if (effect) effect->Recycle();
}

void EffectAgent::OnAnimationEvent(engine::AnimationEvent& /*evt*/) {
  engine::Debug::Log("#EffectAgent::OnAnimationEvent, 触发特效事件");
}

}  // namespace TamberGameFramework
