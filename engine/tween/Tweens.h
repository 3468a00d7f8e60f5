// Makes tweens in the current world's tween system.
//
//   engine::Tweens::Move(camera.GetTransform(), {0, 5, -100}, 0.5f).SetEase(engine::Ease::InOutSine);
//   engine::Tweens::DelayedCall(1.0f, [] { ... });  // real time
//   engine::Tweens::ShakePosition(camera.GetTransform(), 0.5f, 0.5f, 10, 90.0f, true);
//
// Tweens of a transform are linked to its object and end with it. Durations
// are seconds of any length; a negative or non-finite duration counts as 0.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Transform;
class SceneObject;

class Tweens {
 public:
  // From the getter's value when the tween starts, to endValue.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
  static Tween ToVector(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                        const glm::vec3& endValue, float duration);
  // Between two fixed values.
  static Tween FromTo(float from, float to, float duration, std::function<void(float)> setter);
  static Tween FromToVector(const glm::vec3& from, const glm::vec3& to, float duration,
                            std::function<void(const glm::vec3&)> setter);

  static Tween Move(Transform& transform, const glm::vec3& to, float duration);  // world position
  static Tween MoveX(Transform& transform, float to, float duration);
  static Tween MoveY(Transform& transform, float to, float duration);
  static Tween MoveZ(Transform& transform, float to, float duration);
  static Tween MoveLocal(Transform& transform, const glm::vec3& to, float duration);
  static Tween MoveLocalX(Transform& transform, float to, float duration);
  static Tween MoveLocalY(Transform& transform, float to, float duration);
  static Tween MoveLocalZ(Transform& transform, float to, float duration);
  static Tween Scale(Transform& transform, const glm::vec3& to, float duration);  // local scale

  // Shakes the local position around where it stands when the shake starts,
  // and puts it back there at the end. vibrato: direction changes per second;
  // randomness: 0..180 degrees of spread of each new direction from the
  // reverse of the last; fadeOut: the strength falls to 0 over the shake.
  // Its path is drawn from engine::Random when the shake is made.
  static Tween ShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);

  static Tween DelayedCall(float delay, std::function<void()> call, TweenTime time = TweenTime::Real);
  static Sequence CreateSequence();

  // Kills every running tween linked to the object; returns how many.
  static int Kill(const SceneObject* target, bool complete = false);
};

}  // namespace engine
