/*
 * Plays one state of a controller at a time and keeps the data that belongs to this object alone:
 * parameter values by name hash, the state index and the state's time. Advance ties it together:
 * it takes at most one transition, moves the time, fires the events in the span just covered and
 * then samples the clip. A state index of -1 means that nothing plays, and Advance then returns at
 * once.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// The play head starts just before 0, so an event at time 0 fires on entry.
constexpr double kBeforeStart = -1e-9;

bool Satisfied(const AnimatorCondition& c, float v) {
  switch (c.mode) {
    case ConditionMode::If: return v != 0.0f;
    case ConditionMode::IfNot: return v == 0.0f;
    case ConditionMode::Greater: return v > c.threshold;
    case ConditionMode::Less: return v < c.threshold;
    case ConditionMode::Equals: return v == c.threshold;
    case ConditionMode::NotEqual: return v != c.threshold;
  }
  return false;
}
}  // namespace

void Animator::SetRuntimeAnimatorController(AnimatorControllerPtr value) {
  controller = std::move(value);
  values.clear();
  // Reset before the null check, so that removing the controller leaves no index into the old
  // one's states.
  currentState = -1;
  if (!controller) return;
  for (const auto& p : controller->Parameters()) values[p.nameHash] = {p.type, p.defaultValue};
  if (!controller->States().empty()) Enter(controller->DefaultState());
}

std::vector<AnimationClipPtr> Animator::AnimationClips() const {
  return controller ? controller->AnimationClips() : std::vector<AnimationClipPtr>{};
}

void Animator::SetValue(int id, AnimatorParameterType type, float value) {
  const auto it = values.find(id);
  // The type must match as well: SetBool with a trigger's id changes nothing and logs the warning.
  if (it == values.end() || it->second.type != type) {
    Debug::LogWarning(
        fmt::format("Animator on '{}': no parameter of that kind with id {}", GetSceneObject().Name(), id));
    return;
  }
  it->second.value = value;
}

float Animator::GetValue(int id) const {
  const auto it = values.find(id);
  return it == values.end() ? 0.0f : it->second.value;
}

std::string Animator::CurrentStateName() const {
  if (!controller || currentState < 0) return {};
  return controller->States()[std::size_t(currentState)].name;
}

void Animator::Enter(int state) {
  currentState = state;
  stateTime = kBeforeStart;
}

bool Animator::Holds(const AnimatorTransition& transition) const {
  if (transition.from >= 0 && transition.from != currentState) return false;
  if (transition.from < 0 && transition.to == currentState) return false;  // "any" does not re-enter itself
  if (transition.hasExitTime) {
    // stateTime is not wrapped by loops, so exit times above 1 work: with a 2-second clip and an
    // exitTime of 1.5 the transition waits until stateTime reaches 3. A state without a clip
    // counts as one second long.
    const auto& clip = controller->States()[std::size_t(currentState)].clip;
    const double length = clip ? clip->Length() : 1.0;
    if (stateTime / length < transition.exitTime) return false;
  }
  for (const auto& c : transition.conditions) {
    const auto it = values.find(c.parameterHash);
    if (it == values.end()) return false;
    if (!Satisfied(c, it->second.value)) return false;
  }
  return true;
}

void Animator::TakeTransitions() {
  for (const auto& transition : controller->Transitions()) {
    if (!Holds(transition)) continue;
    // Only the triggers this transition tested are reset; others stay set for a later transition.
    for (const auto& c : transition.conditions) {
      auto it = values.find(c.parameterHash);
      if (it != values.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0.0f;
    }
    Enter(transition.to);
    return;
  }
}

void Animator::FireEvents(double previous, double current) {
  const auto& clip = controller->States()[std::size_t(currentState)].clip;
  if (!clip) return;
  // A copy: receivers may add or clear events of the clip while they run.
  std::vector<AnimationEvent> crossed = clip->EventsCrossed(previous, current);
  std::vector<IAnimationEventReceiver*> receivers = GetSceneObject().GetComponents<IAnimationEventReceiver>();
  for (AnimationEvent& evt : crossed) {
    bool answered = false;
    // The call stands left of the || so that every receiver gets the event, even after one has
    // answered.
    for (IAnimationEventReceiver* receiver : receivers) answered = receiver->ReceiveAnimationEvent(evt) || answered;
    if (!answered && evt.messageRequiresReceiver) {
      Debug::LogWarning(fmt::format("The animation event '{}' of clip '{}' on '{}' has no receiver", evt.functionName,
                                    clip->Name(), GetSceneObject().Name()));
    }
  }
}

void Animator::Advance(float dt) {
  if (!controller || currentState < 0) return;
  TakeTransitions();
  const AnimatorState& state = controller->States()[std::size_t(currentState)];
  const double previous = stateTime;
  // max lifts the just-before-0 start to exactly 0, so a first step of 0.02 s at speed 1 ends at
  // 0.02, while previous keeps the tiny negative value that lets an event at 0 count as crossed.
  stateTime = std::max(0.0, stateTime) + double(dt) * double(state.speed) * double(speed);
  const int playing = currentState;
  FireEvents(previous, stateTime);
  if (playing != currentState || !state.clip) return;  // a receiver changed the state
  const double length = state.clip->Length();
  // At stateTime 5 a looping 2-second clip is sampled at 1, and one that does not loop stays on
  // its end at 2.
  const double t = state.clip->Loop() ? std::fmod(stateTime, length) : std::min(stateTime, length);
  state.clip->SampleInto(GetSceneObject(), float(t));
}

void Animator::Update() { Advance(Time::DeltaTime()); }

void Animator::Deserialize(const nlohmann::json& properties) {
  Component::Deserialize(properties);
  speed = properties.value("speed", speed);
  // Without a string here the present controller stays; a null from a failed Load is passed on and
  // clears it.
  if (const auto c = properties.find("controller"); c != properties.end() && c->is_string()) {
    SetRuntimeAnimatorController(AnimatorController::Load(c->get<std::string>()));
  }
}

}  // namespace engine
