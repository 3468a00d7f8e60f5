// The agent that spawns effect actors from templates at its actor's place.
#pragma once

#include <string>

#include "engine/animation/AnimationEvent.h"
#include "framework/actors/Agent.h"

namespace TamberGameFramework {

class EffectActor;

class EffectAgent : public Agent {
 public:
  // Null for an empty name or a template that cannot be loaded.
  EffectActor* CreateEffect(const std::string& effectName, const std::string& assetBundleName);
  void RecycleEffect(EffectActor* effect);
  void OnAnimationEvent(engine::AnimationEvent& evt);
};

}  // namespace TamberGameFramework
