/*
 * Stores a state's outgoing transitions and supplies the default hooks, which only log.
 * Registration refuses bad or repeated entries with a warning and leaves the table as it was,
 * which lets the lookup use 0 as its answer for no target.
 */
#include "framework/core/FSMState.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/core/TypeName.h"

namespace TamberGameFramework {

std::string FSMState::ClassName() const {
  // typeid on the object gives the class of the actual state, so a subclass is named correctly
  // from this base method.
  std::string name = DemangledTypeName(typeid(*this));
  const auto template_start = name.find('<');
  // Searching backwards from the '<' ignores dots inside template arguments: "A.B<C.D>" gives
  // "B<C.D>". Without a '<' the whole name is searched.
  const auto dot = name.rfind('.', template_start);
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

void FSMState::RegisterTransition(int transition, int stateID) {
  if (transition <= 0) {
    engine::Debug::LogWarning("#FSMState::RegisterTransition, transition id must be larger than zero!");
    return;
  }
  if (stateID <= 0) {
    engine::Debug::LogWarning("#FSMState::RegisterTransition, state id must be larger than zero!");
    return;
  }
  // The first registration wins; to retarget a transition, unregister it first.
  if (transitionStateIds.contains(transition)) {
    engine::Debug::LogWarning(
        fmt::format("FSMState::RegisterTransition, transition id: {0} already registered!", transition));
    return;
  }
  transitionStateIds.emplace(transition, stateID);
}

void FSMState::UnregisterTransition(int transition) {
  const auto it = transitionStateIds.find(transition);
  if (it == transitionStateIds.end()) return;
  engine::Debug::Log(fmt::format("#FSMState::UnregisterTransition, unregister transition: {0}", transition));
  transitionStateIds.erase(it);
}

int FSMState::GetOutputState(int transition) const {
  const auto it = transitionStateIds.find(transition);
  return it == transitionStateIds.end() ? 0 : it->second;
}

void FSMState::DoBeforeEntering(FSMStateParameters* /*parameters*/) {
  // TAG is read at each call, so a label assigned after construction still shows up.
  engine::Debug::Log(fmt::format("#{0}--进入{1}状态", TAG, ClassName()));
}

void FSMState::DoBeforeLeaving() { engine::Debug::Log(fmt::format("#{0}--离开{1}状态", TAG, ClassName())); }

void FSMState::DoBeforePaused() { engine::Debug::Log(fmt::format("#{0}--{1}状态被暂停", TAG, ClassName())); }

void FSMState::DoBeforeResume(FSMStateParameters* /*parameters*/) {
  engine::Debug::Log(fmt::format("#{0}--{1}状态被恢复", TAG, ClassName()));
}

}  // namespace TamberGameFramework
