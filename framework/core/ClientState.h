// An application state (splash, loading, game) with StateLeave, which a state
// calls from its own code when it is done with its content: it releases the
// assets that nothing uses any more. The machine itself never calls it.
#pragma once

#include "framework/core/FSMState.h"

namespace TamberGameFramework {

class ClientState : public FSMState {
 public:
  virtual void StateLeave();

 protected:
  explicit ClientState(int id) : FSMState(id) {}
};

}  // namespace TamberGameFramework
