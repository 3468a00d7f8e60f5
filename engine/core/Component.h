// Base of every behaviour attached to a scene object. The world calls the
// notifications below in the engine's order:
//   Awake (once) -> OnEnable -> Start (once, before the first Update)
//   -> FixedUpdate / Update / LateUpdate each frame -> OnDisable -> OnDestroy.
// Awake of a component on an inactive object waits until the object is first
// activated. OnApplicationPause arrives between frames.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;
class PhysicsWorld;

// The per-frame hooks, in the order a frame calls them.
enum class FrameHook : unsigned char { FixedUpdate = 0, Update = 1, LateUpdate = 2 };

class Component : public Object {
 public:
  SceneObject& GetSceneObject() const { return *owner; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const;

  // Starts a frame routine owned by this component: it runs at once up to its
  // first wait, and ends when the component is destroyed or its object is
  // deactivated. On an inactive object it is refused with a warning.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

  // Reads the component's properties from scene or prefab data.
  virtual void Deserialize(const nlohmann::json& properties);

  // What the physics makes of the component: colliders and bodies say so
  // when they are made, so the physics finds them on an object without a
  // run-time type search through every component's class tree.
  enum class PhysicsRole : unsigned char { None, Collider, Rigidbody };
  PhysicsRole GetPhysicsRole() const { return physicsRole; }

 protected:
  Component() = default;
  explicit Component(PhysicsRole role) : physicsRole(role) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions of the three per-frame hooks tell the world that the
  // component has no such hook of its own, so it is not called for it again:
  // an override never calls them.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnParticleSystemStopped() {}

 private:
  friend class World;
  friend class SceneObject;
  friend class PhysicsWorld;    // delivers OnCollisionEnter / OnTriggerEnter after each step
  friend class ParticleSystem;  // reports OnParticleSystemStopped to its object's components
  SceneObject* owner = nullptr;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool enableNotified = false;  // OnEnable ran and OnDisable is still owed
  bool startQueued = false;
  // The per-frame hooks (FrameHook bits) found to be the base's empty ones.
  unsigned char emptyFrameHooks = 0;
  PhysicsRole physicsRole = PhysicsRole::None;
  // The world's count of attached components when this one was attached: the
  // order of the per-frame hooks.
  std::uint64_t attachOrder = 0;
};

}  // namespace engine
