/*
 * Drives registered states through their hooks and keeps the current state and the paused ones.
 * Transitions only translate an id through the current state's table and then use the same change
 * or push as a direct call. States are held by shared pointers, and the methods copy them locally
 * so that a hook can switch states while its own object stays alive.
 */
#include "framework/core/FSM.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace TamberGameFramework {

void FSM::RegisterState(std::shared_ptr<FSMState> state) {
  if (!state) {
    engine::Debug::LogError("#FSM::RegisterState, parameter is null!");
    return;
  }
  if (Find(state->ID())) {
    engine::Debug::LogError(fmt::format("#FSM::RegisterState, {0} is already registered!", state->ID()));
    return;
  }
  // The first state is entered before it joins the list.
  if (states.empty()) {
    // A current state can exist with an empty list, because disposal clears the list and the stack
    // but not currentState.
    if (auto leaving = currentState) leaving->DoBeforeLeaving();
    currentState = state;
    state->DoBeforeEntering(nullptr);
  }
  engine::Debug::Log(fmt::format("#FSM::RegisterState, register state: {0}, id: {1}", state->ClassName(), state->ID()));
  states.push_back(std::move(state));
}

FSMState* FSM::GetState(int stateID) const { return Find(stateID).get(); }

std::shared_ptr<FSMState> FSM::Find(int stateID) const {
  for (const auto& state : states) {
    if (state->ID() == stateID) return state;
  }
  return nullptr;
}

void FSM::ChangeState(int stateID, FSMStateParameters* parameters) {
  auto next = Find(stateID);
  if (!next) return;
  if (auto leaving = currentState) leaving->DoBeforeLeaving();
  // Set before the entering hook, so the new state already finds itself current and may change
  // state again from there.
  currentState = next;
  next->DoBeforeEntering(parameters);
}

void FSM::PushState(int stateID, FSMStateParameters* parameters, bool transitionToSelf) {
  auto next = Find(stateID);
  if (!next) return;
  // Without transitionToSelf, pushing the current state does nothing; with it, the state is paused
  // and entered again on top of itself.
  if (next == currentState && !transitionToSelf) return;
  // The paused state stays current while the new one's entering hook runs.
  if (auto paused = currentState) {
    paused->DoBeforePaused();
    stackedStates.push_back(paused);
  }
  next->DoBeforeEntering(parameters);
  currentState = next;
}

void FSM::PopState(FSMStateParameters* parameters) {
  if (stackedStates.empty()) return;
  auto resumed = stackedStates.back();
  // Taken off the stack before the hooks run. With A paused under B, a pop calls B's leaving hook,
  // makes A current, then calls A's resume hook.
  stackedStates.pop_back();
  if (auto leaving = currentState) leaving->DoBeforeLeaving();
  currentState = resumed;
  resumed->DoBeforeResume(parameters);
}

void FSM::PerformTransition(int transitionID, FSMStateParameters* parameters) {
  if (!currentState) return;
  // Zero means that the table has no entry, so a state whose id is 0 cannot be reached by a
  // transition.
  const int id = currentState->GetOutputState(transitionID);
  if (id != 0) ChangeState(id, parameters);
}

void FSM::PushTransition(int transitionID, FSMStateParameters* parameters) {
  if (!currentState) return;
  const int id = currentState->GetOutputState(transitionID);
  if (id != 0) PushState(id, parameters, false);
}

void FSM::Tick(float deltaTime) {
  auto reasoning = currentState;
  if (!reasoning) return;
  reasoning->Reason();
  if (auto acting = currentState) acting->Act(deltaTime);
}

void FSM::DisposeManaged() {
  stackedStates.clear();
  states.clear();
}

}  // namespace TamberGameFramework
