// A shared animation asset: curves that drive the local position, rotation
// (Euler degrees), scale or colour of the animated object or of a child found
// by path, a length, whether it loops, and animation events. Clips are loaded
// once per name and shared, so events added to a clip are seen by every
// animator that plays it.
//
// JSON form:
//   { "length": 2, "loop": true,
//     "curves": [ { "path": "", "property": "localPosition",   // or localEulerAngles, localScale, color
//                   "keys": [ { "time": 0, "value": [0, 0, 0] },
//                             { "time": 1, "value": [0, 1, 0], "interpolation": "stepped" } ] } ],
//     "events": [ { "time": 0.5, "functionName": "OnAnimationEvent", "stringParameter": "spawn",
//                   "intParameter": 1, "floatParameter": 0 } ] }
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimationEvent.h"

namespace engine {

class SceneObject;

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale, Color };

struct AnimationBinding {
  std::string path;  // child path from the animated object; empty for itself
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  AnimationCurve curve;
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name) : name(std::move(name)) {}

  // The clip of that content path (cached, shared); null with a warning when
  // it is missing or malformed.
  static std::shared_ptr<AnimationClip> Load(const std::string& path);
  // Null with a warning naming sourceName when json is not a clip.
  static std::shared_ptr<AnimationClip> FromJson(const std::string& clipName, const nlohmann::json& json,
                                                 const std::string& sourceName);

  const std::string& Name() const { return name; }
  float Length() const { return length; }
  void SetLength(float value) { length = value; }
  bool Loop() const { return loop; }
  void SetLoop(bool value) { loop = value; }

  void AddBinding(AnimationBinding binding) { bindings.push_back(std::move(binding)); }
  const std::vector<AnimationBinding>& Bindings() const { return bindings; }

  const std::vector<AnimationEvent>& Events() const { return events; }
  void AddEvent(const AnimationEvent& evt);
  // Replaces every event of the clip (an empty list clears them).
  void SetEvents(std::vector<AnimationEvent> value);

  // Applies every curve at time (seconds into the clip) to root and its children.
  void SampleInto(SceneObject& root, float time) const;

  // The events the play head crosses going from previous (exclusive) to
  // current (inclusive), both in seconds since the state began: once per
  // loop for a looping clip, once at most for one that is not, in order.
  std::vector<AnimationEvent> EventsCrossed(double previous, double current) const;

 private:
  std::string name;
  float length = 1.0f;
  bool loop = false;
  std::vector<AnimationBinding> bindings;
  std::vector<AnimationEvent> events;  // sorted by time
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace engine
