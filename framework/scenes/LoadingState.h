// The application state shown while a scene is prepared: it unloads the
// bundles nobody needs and swaps in the lightweight loading scene.
#pragma once

#include "framework/core/ClientState.h"
#include "framework/core/NameHash.h"

namespace TamberGameFramework {

class LoadingState : public ClientState {
 public:
  static constexpr const char* StateName = "LOADING";
  static int StateId() { return NameHash(StateName); }
  LoadingState() : ClientState(StateId()) {}
  void DoBeforeEntering(FSMStateParameters* parameters) override;
};

}  // namespace TamberGameFramework
