// The world's physics on Bullet, stepped once per fixed step (after the
// components' FixedUpdate):
//   1. poses that code changed are copied into Bullet (colliders, kinematic
//      bodies, teleported dynamic bodies);
//   2. Bullet advances one step of the fixed delta time;
//   3. dynamic bodies' poses are written back to their transforms;
//   4. the touching pairs are read from Bullet's contact manifolds (points at
//      distance <= 0) and compared with the previous step's pairs; new pairs
//      are contact or trigger begins;
//   5. the begins are delivered, in a stable order, to the components of both
//      objects. Nothing is delivered from inside Bullet, and each receiver is
//      checked to be still alive and in the physics world just before its
//      call, so handlers may deactivate or destroy objects.
// The same inputs give the same results: nothing depends on addresses.
#pragma once

#include <cstddef>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void OnFixedStep(float dt) override;

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& value);

  std::size_t ColliderCount() const;  // colliders in the physics world
  std::size_t BodyCount() const;      // rigid bodies in the physics world
  std::size_t TouchingPairCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  // Rebuilds the physics state of one object from its enabled collider and
  // body components; called when one of them is enabled, disabled or reshaped.
  void Refresh(SceneObject& object);
  void OnColliderDestroyed(Collider& collider);
  void OnBodyDestroyed(Rigidbody& body);
  void Deliver();

  std::unique_ptr<Impl> impl;
};

}  // namespace engine
