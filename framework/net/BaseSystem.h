// A subsystem the application manager keeps in its registry: created and
// initialised, started, and shut down. The message handling of network
// systems builds on this base.
#pragma once

#include <cstdint>

#include "framework/core/EventReceiver.h"

namespace TamberGameFramework {

class BaseSystem : public EventReceiver {
 public:
  virtual BaseSystem* Init() { return this; }
  virtual void Start() {}
  virtual void Shutdown() {}

  bool IsFlagDirty(int flag) const { return (dirtyFlags >> (flag & 31)) & 1; }
  void MarkFlagDirty(int flag, bool dirty) {
    const std::uint32_t bit = 1u << (flag & 31);
    dirtyFlags = dirty ? (dirtyFlags | bit) : (dirtyFlags & ~bit);
  }
  void ClearDirtyFlags() { dirtyFlags = 0; }

 protected:
  std::uint32_t dirtyFlags = 0;
};

}  // namespace TamberGameFramework
