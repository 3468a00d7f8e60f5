/*
 * Builds the nodes that TweenSystem plays: value changes, transform moves and scales, shakes,
 * delayed calls and sequences. Each factory fills in a node, adds it to the current world's
 * TweenSystem and returns a handle made from that same node, so a current world must exist before
 * a tween is made. Transform tweens carry a link to their scene object, which the system checks
 * before advancing them; value tweens, delayed calls and sequences are made without one. Nothing
 * is played here: TweenSystem::Advance moves the nodes on frame by frame.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// Takes the node as its concrete type and converts it to the base pointer that both the system's
// list and the handle are built from. The system is created on first use.
template <class NodeType>
Tween Register(std::shared_ptr<NodeType> node) {
  std::shared_ptr<TweenNode> base = std::move(node);
  World::Current().GetOrAddSystem<TweenSystem>().Add(base);
  return Tween(base);
}

template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(const T&)> setter, const T& from, const T& to,
                float duration, SceneObject* link) {
  auto node = std::make_shared<TweenValueNode<T>>();
  node->getter = std::move(getter);
  node->setter = std::move(setter);
  node->start = from;
  node->end = to;
  node->duration = SafeTweenDuration(duration, "a duration");
  node->link = link;
  // Tells a tween that never had an object from one whose object is gone: Advance kills a node
  // when linked is true and link is empty, so an unlinked tween must leave this false.
  node->linked = link != nullptr;
  return Register(std::move(node));
}

// A transform tween reaches its transform through its object, so a tween
// that outlives the object touches nothing.
template <class T>
Tween OnTransform(Transform& transform, const T& to, float duration, T (*read)(Transform&),
                  void (*write)(Transform&, const T&)) {
  SceneObject* object = &transform.GetSceneObject();
  auto node = std::make_shared<TweenValueNode<T>>();
  node->subject = object;
  node->read = read;
  node->write = write;
  node->end = to;
  node->duration = SafeTweenDuration(duration, "a duration");
  node->link = node->subject;
  node->linked = true;
  return Register(std::move(node));
}

template <int Axis, bool Local>
float ReadAxis(Transform& t) {
  return Local ? t.LocalPosition()[Axis] : t.Position()[Axis];
}

// Reads the whole position again on every write and replaces one component, so tweens on different
// axes of the same transform can run together without undoing each other.
template <int Axis, bool Local>
void WriteAxis(Transform& t, const float& value) {
  glm::vec3 p = Local ? t.LocalPosition() : t.Position();
  p[Axis] = value;
  Local ? t.SetLocalPosition(p) : t.SetPosition(p);
}

template <int Axis, bool Local>
Tween MoveAxis(Transform& transform, float to, float duration) {
  return OnTransform<float>(transform, to, duration, &ReadAxis<Axis, Local>, &WriteAxis<Axis, Local>);
}

// A unit vector turned from `from` by an angle (degrees) about a random axis across it.
glm::vec3 Turn(const glm::vec3& from, float degrees) {
  glm::vec3 axis(0.0f);
  // The cross product is close to zero when the random vector is very short or nearly parallel to
  // from, and such an axis can't be normalized reliably, so up to four draws are tried.
  for (int attempt = 0; attempt < 4 && glm::length(axis) < 1e-3f; ++attempt) {
    const glm::vec3 random(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
    axis = glm::cross(from, random);
  }
  // Picks a coordinate axis well away from from: below 0.9 in x, the cross product with the x axis
  // is at least about 0.44 long; otherwise the y axis is far enough off.
  if (glm::length(axis) < 1e-3f)
    axis = glm::cross(from, std::abs(from.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
  // The axis is at right angles to from, so the result lies exactly the given angle away.
  // Normalizing stops rounding errors from building up, since ShakePosition feeds each result into
  // the next turn.
  return glm::normalize(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * from);
}

glm::vec3 RandomDirection() {
  // Uniform on the sphere: a random height and a random angle around it.
  const float z = Random::Range(-1.0f, 1.0f);
  const float angle = Random::Range(0.0f, 2.0f * 3.14159265f);
  // The radius of the sphere's slice at height z, which makes the vector unit length: z = 0.6
  // gives r = 0.8.
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
  return MakeValue<float>(
      std::move(getter),
      [setter = std::move(setter)](const float& v) {
        // An empty setter is skipped, since calling an empty std::function throws.
        if (setter) setter(v);
      },
      0.0f, endValue, duration, nullptr);
}

Tween Tweens::ToVector(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                       const glm::vec3& endValue, float duration) {
  return MakeValue<glm::vec3>(std::move(getter), std::move(setter), glm::vec3(0.0f), endValue, duration, nullptr);
}

Tween Tweens::FromTo(float from, float to, float duration, std::function<void(float)> setter) {
  return MakeValue<float>(
      {},
      [setter = std::move(setter)](const float& v) {
        if (setter) setter(v);
      },
      from, to, duration, nullptr);
}

Tween Tweens::FromToVector(const glm::vec3& from, const glm::vec3& to, float duration,
                           std::function<void(const glm::vec3&)> setter) {
  return MakeValue<glm::vec3>({}, std::move(setter), from, to, duration, nullptr);
}

Tween Tweens::Move(Transform& transform, const glm::vec3& to, float duration) {
  return OnTransform<glm::vec3>(
      transform, to, duration, [](Transform& t) { return t.Position(); },
      [](Transform& t, const glm::vec3& v) { t.SetPosition(v); });
}

Tween Tweens::MoveLocal(Transform& transform, const glm::vec3& to, float duration) {
  return OnTransform<glm::vec3>(
      transform, to, duration, [](Transform& t) { return t.LocalPosition(); },
      [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); });
}

Tween Tweens::MoveX(Transform& transform, float to, float duration) {
  return MoveAxis<0, false>(transform, to, duration);
}
Tween Tweens::MoveY(Transform& transform, float to, float duration) {
  return MoveAxis<1, false>(transform, to, duration);
}
Tween Tweens::MoveZ(Transform& transform, float to, float duration) {
  return MoveAxis<2, false>(transform, to, duration);
}
Tween Tweens::MoveLocalX(Transform& transform, float to, float duration) {
  return MoveAxis<0, true>(transform, to, duration);
}
Tween Tweens::MoveLocalY(Transform& transform, float to, float duration) {
  return MoveAxis<1, true>(transform, to, duration);
}
Tween Tweens::MoveLocalZ(Transform& transform, float to, float duration) {
  return MoveAxis<2, true>(transform, to, duration);
}

Tween Tweens::Scale(Transform& transform, const glm::vec3& to, float duration) {
  return OnTransform<glm::vec3>(
      transform, to, duration, [](Transform& t) { return t.LocalScale(); },
      [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); });
}

Tween Tweens::ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  return ShakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tweens::ShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato,
                            float randomness, bool fadeOut) {
  auto node = std::make_shared<TweenShakeNode>();
  node->duration = SafeTweenDuration(duration, "a shake duration");
  node->target = &transform.GetSceneObject();
  node->link = &transform.GetSceneObject();
  node->linked = true;
  node->ease = Ease::Linear;
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  // Counts from the cleaned duration, not the argument. A vibrato of 10 over 0.5 s gives 5
  // segments, hence 6 waypoints; the minimum of 2 leaves one real offset between the two zero ends
  // even for a zero duration.
  const int segments = std::max(2, int(float(std::max(vibrato, 0)) * float(node->duration)));
  node->waypoints.reserve(std::size_t(segments) + 1);
  node->waypoints.emplace_back(0.0f);
  glm::vec3 direction = RandomDirection();
  for (int i = 1; i < segments; ++i) {
    // The first offset keeps its random direction; each later one starts from the reverse of the
    // last, so the shake swings back and forth. Zero randomness gives exact reversals.
    if (i > 1) direction = Turn(-direction, Random::Range(-randomness, randomness));
    // With 5 segments the four offsets are scaled by 0.8, 0.6, 0.4 and 0.2, leading evenly into
    // the closing zero.
    const float fade = fadeOut ? float(segments - i) / float(segments) : 1.0f;
    // Strength scales each axis separately, so a zero component keeps that axis still. The
    // direction itself stays unscaled for the next Turn.
    node->waypoints.push_back(direction * strength * fade);
  }
  node->waypoints.emplace_back(0.0f);
  return Register(std::move(node));
}

Tween Tweens::DelayedCall(float delay, std::function<void()> call, TweenTime time) {
  auto node = std::make_shared<TweenCallbackNode>();
  node->delay = SafeTweenDuration(delay, "a delay");
  node->time = time;
  // The call is the completion: a killed delayed call never calls.
  node->onComplete = std::move(call);
  return Register(std::move(node));
}

// Adds the node itself instead of using Register, which would return a Tween and not a Sequence.
Sequence Tweens::CreateSequence() {
  auto node = std::make_shared<TweenSequenceNode>();
  node->ease = Ease::Linear;
  std::shared_ptr<TweenNode> base = node;
  World::Current().GetOrAddSystem<TweenSystem>().Add(base);
  return Sequence(base);
}

int Tweens::Kill(const SceneObject* target, bool complete) {
  // Looks the system up without creating it: with no system there are no tweens to kill, and the
  // count is 0. A null target also kills nothing.
  TweenSystem* system = World::Current().GetSystem<TweenSystem>();
  return system ? system->Kill(target, complete) : 0;
}

}  // namespace engine
