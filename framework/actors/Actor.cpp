/*
 * Ticks an actor's state machine before its agents, and handles its return to the pool.
 */
#include "framework/actors/Actor.h"

#include "framework/core/PoolManager.h"
#include "framework/core/PoolableSceneObject.h"

namespace TamberGameFramework {

void Actor::Tick(float deltaTime) {
  if (stateMachine->CurrentState()) {
    stateMachine->CurrentState()->Reason();
    // Reason may switch or clear the state, so it is read again before Act.
    if (FSMState* current = stateMachine->CurrentState()) current->Act(deltaTime);
  }
  // A copy: an agent may add agents while it ticks.
  const auto agents = agentList;
  for (const auto& agent : agents) agent->Tick(deltaTime);
}

void Actor::SetAutoRecycle() {
  if (!GetSceneObject().GetComponent<PoolableSceneObject>()) GetSceneObject().AddComponent<PoolableSceneObject>();
}

void Actor::Recycle() {
  if (PoolManager* pool = PoolManager::Get()) pool->Despawn(&GetSceneObject());
}

void Actor::OnRelease() {
  // The actor's hold on its agents ends before the base class releases.
  agentList.clear();
  MonoExtension::OnRelease();
}

}  // namespace TamberGameFramework
