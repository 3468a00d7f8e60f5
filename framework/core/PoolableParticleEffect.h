// Put on pooled particle effects: when the effect has stopped playing, its
// scene object goes back to the pool.
#pragma once

#include "framework/core/MonoExtension.h"

namespace TamberGameFramework {

class PoolableParticleEffect : public MonoExtension {
 protected:
  void OnParticleSystemStopped() override;
};

}  // namespace TamberGameFramework
