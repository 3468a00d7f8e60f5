/*
 * Turns JSON into clips, caches them by path, writes their curves onto scene objects and reports
 * the events a play head passes. FromJson adds events through AddEvent, which keeps them sorted by
 * time, and EventsCrossed depends on that order. The two playback methods take different times:
 * SampleInto expects seconds within the clip and does not wrap them, while EventsCrossed takes
 * running time and works out the loops itself.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// A long frame over a very short looping clip must not spin for ever.
constexpr long long kMaxLoopsPerStep = 1000;

// Clips loaded once per path, for the world that loaded them.
struct ClipCache final : WorldService {
  std::map<std::string, AnimationClipPtr> clips;
};

std::map<std::string, AnimationClipPtr>& LoadedClips() { return CurrentWorldService<ClipCache>().clips; }

// Names must match exactly, case included; out is left untouched when the name is unknown.
bool PropertyFromName(const std::string& name, AnimatedProperty& out) {
  static const std::map<std::string, AnimatedProperty> names{{"localPosition", AnimatedProperty::LocalPosition},
                                                             {"localEulerAngles", AnimatedProperty::LocalEulerAngles},
                                                             {"localScale", AnimatedProperty::LocalScale},
                                                             {"color", AnimatedProperty::Color}};
  const auto it = names.find(name);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

// A single number fills all four components, so 2 is a uniform scale. An array fills from the left
// over (0, 0, 0, 1): [1, 0, 0] becomes (1, 0, 0, 1), an opaque red when used as a colour. Elements
// that are not numbers keep the default, and those past the fourth are ignored.
glm::vec4 VectorFromJson(const nlohmann::json& value) {
  glm::vec4 v(0.0f, 0.0f, 0.0f, 1.0f);
  if (value.is_number()) return glm::vec4(value.get<float>());
  if (!value.is_array()) return v;
  for (std::size_t i = 0; i < std::min<std::size_t>(4, value.size()); ++i) {
    if (value[i].is_number()) v[int(i)] = value[i].get<float>();
  }
  return v;
}

void Apply(SceneObject& target, AnimatedProperty property, const glm::vec4& v) {
  Transform& t = target.GetTransform();
  switch (property) {
    case AnimatedProperty::LocalPosition: t.SetLocalPosition(glm::vec3(v)); break;
    case AnimatedProperty::LocalEulerAngles: t.SetLocalEulerAngles(glm::vec3(v)); break;
    case AnimatedProperty::LocalScale: t.SetLocalScale(glm::vec3(v)); break;
    case AnimatedProperty::Color: {
      const Color color{v.x, v.y, v.z, v.w};
      // A sprite renderer takes the colour itself; for other renderers it goes to the material. An
      // object with neither is left as it is.
      if (auto* sprite = target.GetComponent<SpriteRenderer>()) {
        sprite->SetColor(color);
      } else if (auto* renderer = target.GetComponent<Renderer>()) {
        if (auto material = renderer->GetMaterial()) material->SetColor(color);
      }
      break;
    }
  }
}

}  // namespace

AnimationClipPtr AnimationClip::Load(const std::string& path) {
  auto& clips = LoadedClips();
  if (const auto it = clips.find(path); it != clips.end()) return it->second;
  const auto text = Resources::Load<TextAsset>(path);
  if (!text) {
    Debug::LogWarning(fmt::format("The animation clip '{}' is missing", path));
    return nullptr;
  }
  // Parsing without exceptions yields a discarded value for broken text, which FromJson rejects
  // because it is not an object.
  const auto json = nlohmann::json::parse(text->Text(), nullptr, false);
  // "anims/walk" has its slash at index 5, so the name is "walk". Without a slash, npos + 1 wraps
  // to 0 and the whole path is the name.
  const std::string clipName = path.substr(path.find_last_of('/') + 1);
  auto clip = FromJson(clipName, json, path);
  // Failures are not cached, so a later Load of the path tries again.
  if (clip) clips[path] = clip;
  return clip;
}

AnimationClipPtr AnimationClip::FromJson(const std::string& clipName, const nlohmann::json& json,
                                         const std::string& sourceName) {
  if (!json.is_object()) {
    Debug::LogWarning(fmt::format("The animation clip '{}' is not a JSON object", sourceName));
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>(clipName);
  // Keeps the length above zero, because EventsCrossed divides by it.
  clip->length = std::max(1e-4f, json.value("length", 1.0f));
  clip->loop = json.value("loop", false);
  for (const auto& c : json.value("curves", nlohmann::json::array())) {
    AnimationBinding binding;
    binding.path = c.value("path", "");
    // An unknown property drops this curve only; the rest of the clip still loads.
    if (!PropertyFromName(c.value("property", ""), binding.property)) {
      Debug::LogWarning(fmt::format("The animation clip '{}' animates an unknown property '{}'; skipped", sourceName,
                                    c.value("property", "")));
      continue;
    }
    const std::string curveMode = c.value("interpolation", "linear");
    for (const auto& k : c.value("keys", nlohmann::json::array())) {
      // A key's own mode overrides the curve's. Any word other than "stepped" means linear.
      const std::string mode = k.value("interpolation", curveMode);
      binding.curve.AddKey({k.value("time", 0.0f), VectorFromJson(k.value("value", nlohmann::json())),
                            mode == "stepped" ? KeyInterpolation::Stepped : KeyInterpolation::Linear});
    }
    clip->bindings.push_back(std::move(binding));
  }
  for (const auto& e : json.value("events", nlohmann::json::array())) {
    AnimationEvent evt;
    evt.time = e.value("time", 0.0f);
    evt.functionName = e.value("functionName", "");
    evt.stringParameter = e.value("stringParameter", "");
    evt.intParameter = e.value("intParameter", 0);
    evt.floatParameter = e.value("floatParameter", 0.0f);
    clip->AddEvent(evt);
  }
  return clip;
}

// Inserts after events of equal time, so those fire in the order they were added.
void AnimationClip::AddEvent(const AnimationEvent& evt) {
  const auto at = std::upper_bound(events.begin(), events.end(), evt.time,
                                   [](float t, const AnimationEvent& e) { return t < e.time; });
  events.insert(at, evt);
}

void AnimationClip::SetEvents(std::vector<AnimationEvent> value) {
  events = std::move(value);
  // A stable sort, so events at the same time keep the order of the given list.
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

// Bindings are applied in order, so a later one wins over an earlier one for the same property of
// the same object. A child that is not found skips only its own binding.
void AnimationClip::SampleInto(SceneObject& root, float time) const {
  for (const AnimationBinding& binding : bindings) {
    // An empty curve evaluates to zero, which would overwrite the property, for example shrinking
    // a scale to nothing.
    if (binding.curve.Empty()) continue;
    SceneObject* target = &root;
    if (!binding.path.empty()) {
      Transform* child = root.GetTransform().Find(binding.path);
      if (!child) continue;
      target = &child->GetSceneObject();
    }
    Apply(*target, binding.property, binding.curve.Evaluate(time));
  }
}

std::vector<AnimationEvent> AnimationClip::EventsCrossed(double previous, double current) const {
  std::vector<AnimationEvent> crossed;
  // A play head that stands still or moves back crosses nothing.
  if (events.empty() || current <= previous) return crossed;
  const double len = length;
  if (!loop) {
    for (const auto& e : events) {
      // Without looping, an event placed after the clip's end never fires.
      if (e.time > previous && e.time <= current && e.time <= len) crossed.push_back(e);
    }
    return crossed;
  }
  // With length 2, an event at 0.5 and a step from 1.8 to 4.6, loops 0 to 2 put the event at 0.5,
  // 2.5 and 4.5, and the last two are crossed. The lower bound of 0 allows a previous below zero,
  // which is what lets an event at time 0 fire in the first loop.
  const long long firstLoop = std::max(0LL, (long long)std::floor(previous / len));
  // When the cap applies, events of the loops beyond it are dropped for this step.
  const long long lastLoop = std::min((long long)std::floor(current / len), firstLoop + kMaxLoopsPerStep);
  for (long long loopIndex = firstLoop; loopIndex <= lastLoop; ++loopIndex) {
    for (const auto& e : events) {
      // An event at the clip's very end belongs to the loop it ends.
      const double at = double(loopIndex) * len + std::min<double>(e.time, len);
      if (at > previous && at <= current) crossed.push_back(e);
    }
  }
  return crossed;
}

}  // namespace engine
