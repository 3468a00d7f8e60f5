// Put on pooled scene objects: deactivating one hands it back to the pool at
// the end of that frame.
#pragma once

#include "framework/core/MonoExtension.h"

namespace TamberGameFramework {

class PoolableSceneObject : public MonoExtension {
 protected:
  void OnBecameDisable() override;
};

}  // namespace TamberGameFramework
