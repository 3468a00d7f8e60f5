// The component that takes an animator's events named "OnAnimationEvent" and
// hands them to its listener.
#pragma once

#include <functional>

#include "engine/animation/AnimationEvent.h"
#include "framework/core/MonoExtension.h"

namespace TamberGameFramework {

class AnimationEventReceiver : public MonoExtension, public engine::IAnimationEventReceiver {
 public:
  static constexpr const char* kFunctionName = "OnAnimationEvent";

  std::function<void(engine::AnimationEvent&)> Listener;

  void OnAnimationEvent(engine::AnimationEvent& evt) {
    if (Listener) Listener(evt);
  }
  bool ReceiveAnimationEvent(engine::AnimationEvent& evt) override {
    if (evt.functionName != kFunctionName) return false;
    OnAnimationEvent(evt);
    return true;
  }
};

}  // namespace TamberGameFramework
