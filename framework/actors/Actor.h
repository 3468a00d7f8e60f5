// A game character as a composition: a component with its own state machine
// and a list of agents, each adding one capability (animation, effects,
// sound). Nothing ticks an actor by itself: its owner calls Tick.
#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "framework/actors/Agent.h"
#include "framework/core/FSM.h"
#include "framework/core/MonoExtension.h"

namespace TamberGameFramework {

class Actor : public MonoExtension {
 public:
  template <class T>
  T* AddAgent() {
    auto agent = std::make_shared<T>();
    agent->ChangeActor(this);
    agent->OnCreate();
    agentList.push_back(agent);
    return agent.get();
  }
  // The first agent whose exact class is T, or null.
  template <class T>
  T* GetAgent() const {
    for (const auto& agent : agentList) {
      if (typeid(*agent) == typeid(T)) return static_cast<T*>(agent.get());
    }
    return nullptr;
  }
  const std::vector<std::shared_ptr<Agent>>& Agents() const { return agentList; }
  FSM& StateMachine() { return *stateMachine; }

  virtual void Tick(float deltaTime);
  // Deactivating the actor then hands it back to the pool.
  void SetAutoRecycle();
  // Hands the actor's scene object back to the pool now.
  void Recycle();

 protected:
  void OnRelease() override;

 private:
  std::vector<std::shared_ptr<Agent>> agentList;
  std::unique_ptr<FSM> stateMachine = std::make_unique<FSM>();
};

// An actor spawned as a visual effect; it adds nothing to Actor.
class EffectActor : public Actor {};

template <class T>
T* Agent::GetNeighbourAgent() const {
  return actor ? actor->GetAgent<T>() : nullptr;
}

}  // namespace TamberGameFramework
