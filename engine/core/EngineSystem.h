// A world service that takes part in the frame (input, physics, tweens,
// rendering, audio). Systems run in the order of their Order() value.
#pragma once

#include "engine/core/WorldService.h"

namespace engine {

class EngineSystem : public WorldService {
 public:
  virtual int Order() const { return 0; }
  // The base's hooks do nothing and note so: the world's passes leave a
  // system out of a hook once it has been seen not to have its own.
  virtual void OnFrameBegin() { emptyHooks |= kFrameBegin; }           // before any fixed step: input
  virtual void OnFixedStep(float /*dt*/) { emptyHooks |= kFixedStep; }  // after the components' FixedUpdate: physics
  virtual void OnAfterUpdate() { emptyHooks |= kAfterUpdate; }  // after Update and frame routines: tweens, timers
  virtual void OnRender() { emptyHooks |= kRender; }            // after LateUpdate
  virtual void OnEndOfFrame() { emptyHooks |= kEndOfFrame; }    // after end-of-frame routines

  // The hooks, as bits.
  static constexpr unsigned char kFrameBegin = 1, kFixedStep = 2, kAfterUpdate = 4, kRender = 8, kEndOfFrame = 16;

 private:
  friend class World;
  unsigned char emptyHooks = 0;  // the hooks found to be the base's empty ones
};

}  // namespace engine
