// The application's state machine: registered states (ids unique), one current
// state and a stack of paused states. Change replaces the current state, push
// pauses it under a new one, pop returns to the last paused one; transitions
// follow the current state's table. Tick lets the current state reason, then
// lets the (possibly new) current state act. The first state registered is
// entered at once. Unknown ids are ignored silently. Main thread only.
#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "framework/core/Base.h"
#include "framework/core/FSMState.h"

namespace TamberGameFramework {

class FSM : public Base {
 public:
  void RegisterState(std::shared_ptr<FSMState> state);
  // The first registered state with that id, or null.
  FSMState* GetState(int stateID) const;
  // The first registered state whose exact class is T, or null.
  template <class T>
  T* GetState() const {
    for (const auto& state : states) {
      if (typeid(*state) == typeid(T)) return static_cast<T*>(state.get());
    }
    return nullptr;
  }
  // A current state exists and its exact class is T.
  template <class T>
  bool IsInState() const {
    return currentState && typeid(*currentState) == typeid(T);
  }

  void ChangeState(int stateID, FSMStateParameters* parameters = nullptr);
  void PushState(int stateID, FSMStateParameters* parameters = nullptr, bool transitionToSelf = false);
  void PopState(FSMStateParameters* parameters = nullptr);
  void PerformTransition(int transitionID, FSMStateParameters* parameters = nullptr);
  void PushTransition(int transitionID, FSMStateParameters* parameters = nullptr);
  void Tick(float deltaTime);

  FSMState* CurrentState() const { return currentState.get(); }
  std::size_t StateCount() const { return states.size(); }
  std::size_t StackedCount() const { return stackedStates.size(); }

 protected:
  // Drops the stack and the list; the states are not disposed.
  void DisposeManaged() override;

 private:
  std::shared_ptr<FSMState> Find(int stateID) const;

  std::vector<std::shared_ptr<FSMState>> states;
  std::vector<std::shared_ptr<FSMState>> stackedStates;  // newest at the back
  std::shared_ptr<FSMState> currentState;
};

}  // namespace TamberGameFramework
