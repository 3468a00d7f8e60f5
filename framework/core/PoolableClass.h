// A plain object that the PoolManager recycles: OnReuse runs every time it is
// handed out (also when just created), OnRecycle when it is handed back.
#pragma once

#include "framework/core/Base.h"

namespace TamberGameFramework {

class PoolableClass : public Base {
 public:
  virtual void OnRecycle() {}
  virtual void OnReuse() {}
};

}  // namespace TamberGameFramework
