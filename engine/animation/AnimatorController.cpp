/*
 * Turns a controller's JSON into an AnimatorController and answers lookups on it. Load goes
 * through a cache kept per world, reads the text resource on a miss and hands the parsed JSON to
 * FromJson. FromJson builds the states before the transitions, because transitions name their
 * states by text but store indices into the finished list. A parameter, transition or condition it
 * cannot resolve is skipped with a warning, while JSON that is not an object fails as a whole.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// The product wraps modulo 2^32. Characters are read as unsigned so that bytes above 127 hash
// alike whether or not the platform's char is signed. Hashes of 2^31 and above come out as
// negative ints, so a negative id is valid.
int AnimatorStringToHash(const std::string& name) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 16777619u;
  }
  return int(hash);
}

namespace {

// Controllers loaded once per path, for the world that loaded them.
struct ControllerCache final : WorldService {
  std::map<std::string, AnimatorControllerPtr> controllers;
};

std::map<std::string, AnimatorControllerPtr>& LoadedControllers() {
  return CurrentWorldService<ControllerCache>().controllers;
}

// out is written only on success, so callers must test the result before they use it.
bool ParameterType(const std::string& name, AnimatorParameterType& out) {
  static const std::map<std::string, AnimatorParameterType> names{{"trigger", AnimatorParameterType::Trigger},
                                                                  {"bool", AnimatorParameterType::Bool},
                                                                  {"int", AnimatorParameterType::Int},
                                                                  {"float", AnimatorParameterType::Float}};
  const auto it = names.find(name);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

bool Mode(const std::string& name, ConditionMode& out) {
  static const std::map<std::string, ConditionMode> names{
      {"if", ConditionMode::If},     {"ifNot", ConditionMode::IfNot},   {"greater", ConditionMode::Greater},
      {"less", ConditionMode::Less}, {"equals", ConditionMode::Equals}, {"notEqual", ConditionMode::NotEqual}};
  const auto it = names.find(name);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

}  // namespace

AnimatorControllerPtr AnimatorController::Load(const std::string& path) {
  auto& controllers = LoadedControllers();
  if (const auto it = controllers.find(path); it != controllers.end()) return it->second;
  const auto text = Resources::Load<TextAsset>(path);
  if (!text) {
    Debug::LogWarning(fmt::format("The animator controller '{}' is missing", path));
    return nullptr;
  }
  // With exceptions switched off, malformed text parses to a discarded value, which is not an
  // object, so FromJson reports it and returns null.
  auto controller = FromJson(nlohmann::json::parse(text->Text(), nullptr, false), path);
  // Failures are not cached, so a later Load of the same path tries again.
  if (controller) controllers[path] = controller;
  return controller;
}

AnimatorControllerPtr AnimatorController::FromJson(const nlohmann::json& json, const std::string& sourceName) {
  if (!json.is_object()) {
    Debug::LogWarning(fmt::format("The animator controller '{}' is not a JSON object", sourceName));
    return nullptr;
  }
  auto controller = std::make_shared<AnimatorController>();
  for (const auto& p : json.value("parameters", nlohmann::json::array())) {
    AnimatorParameterType type;
    if (!ParameterType(p.value("type", ""), type)) {
      Debug::LogWarning(
          fmt::format("'{}': parameter '{}' has an unknown type; skipped", sourceName, p.value("name", "")));
      continue;
    }
    controller->AddParameter(p.value("name", ""), type, p.value("default", 0.0f));
  }
  for (const auto& s : json.value("states", nlohmann::json::array())) {
    // An empty path gives a state without a clip; it is still added, so transitions can name it.
    const std::string clipPath = s.value("clip", "");
    controller->AddState(s.value("name", ""), clipPath.empty() ? nullptr : AnimationClip::Load(clipPath),
                         s.value("speed", 1.0f));
  }
  // FindState answers -1 for a missing or unknown name, and max turns that into 0, the first
  // state.
  controller->defaultState = std::max(0, controller->FindState(json.value("defaultState", "")));
  for (const auto& t : json.value("transitions", nlohmann::json::array())) {
    AnimatorTransition transition;
    const std::string from = t.value("from", "any");
    transition.from = from == "any" ? -1 : controller->FindState(from);
    transition.to = controller->FindState(t.value("to", ""));
    // A source of -1 is valid only when it came from "any"; after a failed lookup it would turn a
    // misspelt state name into a transition from every state.
    if ((from != "any" && transition.from < 0) || transition.to < 0) {
      Debug::LogWarning(fmt::format("'{}': a transition names a state that does not exist; skipped", sourceName));
      continue;
    }
    transition.hasExitTime = t.value("hasExitTime", false);
    transition.exitTime = t.value("exitTime", 1.0f);
    for (const auto& c : t.value("conditions", nlohmann::json::array())) {
      AnimatorCondition condition;
      condition.parameterHash = AnimatorStringToHash(c.value("parameter", ""));
      if (!Mode(c.value("mode", "if"), condition.mode)) {
        Debug::LogWarning(fmt::format("'{}': a condition has an unknown mode; skipped", sourceName));
        continue;
      }
      condition.threshold = c.value("threshold", 0.0f);
      transition.conditions.push_back(condition);
    }
    controller->AddTransition(std::move(transition));
  }
  return controller;
}

// The first match wins when two states share a name.
int AnimatorController::FindState(const std::string& name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return int(i);
  }
  return -1;
}

std::vector<AnimationClipPtr> AnimatorController::AnimationClips() const {
  std::vector<AnimationClipPtr> clips;
  for (const auto& state : states) {
    // Compares pointers, so a clip object shared by two states is listed once.
    if (state.clip && std::find(clips.begin(), clips.end(), state.clip) == clips.end()) clips.push_back(state.clip);
  }
  return clips;
}

// Duplicates are not rejected. An Animator fills its values in list order, so the last type and
// default given for a name win.
void AnimatorController::AddParameter(const std::string& name, AnimatorParameterType type, float defaultValue) {
  parameters.push_back({name, AnimatorStringToHash(name), type, defaultValue});
}

// The returned index stays valid because states are only ever appended.
int AnimatorController::AddState(const std::string& name, AnimationClipPtr clip, float speed) {
  states.push_back({name, AnimatorStringToHash(name), std::move(clip), speed});
  return int(states.size()) - 1;
}

}  // namespace engine
