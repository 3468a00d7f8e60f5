// One capability of an actor, as a plain object that can subscribe to events
// and find its sibling agents.
#pragma once

#include "framework/core/EventReceiver.h"

namespace TamberGameFramework {

class Actor;

class Agent : public EventReceiver {
 public:
  Actor* GetActor() const { return actor; }

  virtual void OnCreate() {}
  virtual void ChangeActor(Actor* target) { actor = target; }
  virtual void Tick(float /*deltaTime*/) {}

  // The actor's first agent of exact class T (defined with Actor).
  template <class T>
  T* GetNeighbourAgent() const;

 protected:
  Actor* actor = nullptr;
};

}  // namespace TamberGameFramework
