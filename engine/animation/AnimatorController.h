// A controller asset: parameters (trigger, bool, int, float), states that each
// play a clip, and transitions between states (or from any state) taken when
// all their conditions hold and, optionally, the state has played to its exit
// time. It holds no play state; each Animator keeps its own.
//
// JSON form:
//   { "parameters": [ { "name": "Jump", "type": "trigger" }, { "name": "Speed", "type": "float", "default": 0 } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "Animations/Idle", "speed": 1 } ],
//     "transitions": [ { "from": "Idle", "to": "Jump",          // "from": "any" for any state
//                        "conditions": [ { "parameter": "Jump", "mode": "if" } ],
//                        "hasExitTime": false, "exitTime": 1 } ] }
// Condition modes: "if", "ifNot" (bools and triggers), "greater", "less",
// "equals", "notEqual" (numbers, against "threshold").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

struct AnimatorParameter {
  std::string name;
  int nameHash = 0;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultValue = 0.0f;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameterHash = 0;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  int from = -1;  // state index; -1 for any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // in loops of the source state's clip
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  AnimationClipPtr clip;
  float speed = 1.0f;
};

class AnimatorController {
 public:
  // Cached per path; null with a warning when missing or malformed.
  static std::shared_ptr<AnimatorController> Load(const std::string& path);
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, const std::string& sourceName);

  const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
  const std::vector<AnimatorState>& States() const { return states; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions; }
  int DefaultState() const { return defaultState; }
  int FindState(const std::string& name) const;
  // Every state's clip, once each, in state order.
  std::vector<AnimationClipPtr> AnimationClips() const;

  void AddParameter(const std::string& name, AnimatorParameterType type, float defaultValue = 0.0f);
  int AddState(const std::string& name, AnimationClipPtr clip, float speed = 1.0f);
  void AddTransition(AnimatorTransition transition) { transitions.push_back(std::move(transition)); }
  void SetDefaultState(int state) { defaultState = state; }

 private:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

// The 32-bit hash that names parameters and states (FNV-1a).
int AnimatorStringToHash(const std::string& name);

}  // namespace engine
