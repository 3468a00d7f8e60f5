// A state of the state machine (FSM): an id, a transition table and the hooks
// the machine calls. The base hooks log the state's entering, leaving, pause
// and resume; a subclass that overrides a hook calls the base first to keep
// its log line.
#pragma once

#include <map>
#include <string>

#include "framework/core/Base.h"
#include "framework/core/FSMStateParameters.h"
#include "framework/core/Operation.h"

namespace TamberGameFramework {

class FSMState : public Base {
 public:
  // Label of the state's log lines.
  std::string TAG = "UNKNOWN";

  int ID() const { return id; }
  // The state's class name without its namespace.
  std::string ClassName() const;

  // Adds transition -> stateID; both must be above zero and the transition new
  // (warnings otherwise).
  void RegisterTransition(int transition, int stateID);
  void UnregisterTransition(int transition);
  // The target of transition, or 0 when it is not registered.
  int GetOutputState(int transition) const;

  virtual void DoBeforeEntering(FSMStateParameters* parameters);
  virtual void DoBeforeLeaving();
  virtual void DoBeforePaused();
  virtual void DoBeforeResume(FSMStateParameters* parameters);
  virtual void Reason() {}
  virtual void Act(float /*deltaTime*/) {}
  virtual bool AcceptOperation(Operation* /*op*/) { return true; }

 protected:
  FSMState() = default;
  explicit FSMState(int id) : id(id) {}

  void DisposeManaged() override { transitionStateIds.clear(); }

  std::map<int, int> transitionStateIds;

 private:
  int id = 0;
};

}  // namespace TamberGameFramework
