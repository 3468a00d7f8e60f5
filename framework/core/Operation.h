// A request handed to the current state of a state machine
// (FSMState::AcceptOperation): an operation id and two integer arguments.
#pragma once

#include "framework/core/PoolableClass.h"

namespace TamberGameFramework {

class Operation : public PoolableClass {
 public:
  int OpId = 0;
  int Argument1 = 0;
  int Argument2 = 0;
};

}  // namespace TamberGameFramework
