// A world service that takes part in the frame (input, physics, tweens,
// rendering, audio). Systems run in the order of their Order() value.
#pragma once

#include "engine/core/WorldService.h"

namespace engine {

class EngineSystem : public WorldService {
 public:
  virtual int Order() const { return 0; }
  virtual void OnFrameBegin() {}             // before any fixed step: input
  virtual void OnFixedStep(float /*dt*/) {}  // after the components' FixedUpdate: physics
  virtual void OnAfterUpdate() {}            // after Update and frame routines: tweens, timers
  virtual void OnRender() {}                 // after LateUpdate
  virtual void OnEndOfFrame() {}             // after end-of-frame routines
};

}  // namespace engine
