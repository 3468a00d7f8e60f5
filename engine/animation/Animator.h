// The component that plays an animator controller on its scene object: it
// keeps the parameter values and the current state, and each frame (with the
// frame's delta time) takes the first transition whose conditions hold
// (consuming its triggers), advances the state's time, hands the events the
// play head crossed to the receivers on its object, and samples the clip.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
 public:
  static int StringToHash(const std::string& name) { return AnimatorStringToHash(name); }

  const AnimatorControllerPtr& RuntimeAnimatorController() const { return controller; }
  // Resets the parameters to their defaults and enters the default state.
  void SetRuntimeAnimatorController(AnimatorControllerPtr value);
  std::vector<AnimationClipPtr> AnimationClips() const;

  void SetTrigger(int id) { SetValue(id, AnimatorParameterType::Trigger, 1.0f); }
  void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(int id) { SetValue(id, AnimatorParameterType::Trigger, 0.0f); }
  void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
  void SetBool(int id, bool value) { SetValue(id, AnimatorParameterType::Bool, value ? 1.0f : 0.0f); }
  void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
  void SetInteger(int id, int value) { SetValue(id, AnimatorParameterType::Int, float(value)); }
  void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value); }
  void SetFloat(int id, float value) { SetValue(id, AnimatorParameterType::Float, value); }
  void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value); }
  bool GetBool(const std::string& name) const { return GetValue(StringToHash(name)) != 0.0f; }
  int GetInteger(const std::string& name) const { return int(GetValue(StringToHash(name))); }
  float GetFloat(const std::string& name) const { return GetValue(StringToHash(name)); }
  bool GetTrigger(const std::string& name) const { return GetValue(StringToHash(name)) != 0.0f; }

  // The current state's name; empty without a controller or states.
  std::string CurrentStateName() const;
  bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
  // Seconds the current state has played (not wrapped by loops).
  double StateTime() const { return stateTime; }
  float Speed() const { return speed; }
  void SetSpeed(float value) { speed = value; }

  // One step of dt seconds; Update calls it with the frame's delta time.
  void Advance(float dt);

  // "controller": the content path of a controller asset; "speed".
  void Deserialize(const nlohmann::json& properties) override;

 protected:
  void Update() override;

 private:
  struct Value {
    AnimatorParameterType type;
    float value;
  };
  void SetValue(int id, AnimatorParameterType type, float value);
  float GetValue(int id) const;
  void Enter(int state);
  bool Holds(const AnimatorTransition& transition) const;
  void TakeTransitions();
  void FireEvents(double previous, double current);

  AnimatorControllerPtr controller;
  std::unordered_map<int, Value> values;
  int currentState = -1;
  double stateTime = 0.0;
  float speed = 1.0f;
};

}  // namespace engine
