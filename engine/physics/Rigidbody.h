// A physics body on a scene object: dynamic (moved by the physics world, its
// pose written back to the transform after each step) or kinematic (placed by
// code through its transform; dynamic bodies it overlaps are pushed out). The
// solid colliders of the same object make up its shape; its triggers move
// with it. Colliders on child objects are not part of it: they are static.
//
// Setting the transform of a dynamic body by code teleports it at the next
// step. Velocities, forces and impulses wake a sleeping body; bodies the game
// drives every step should have sleeping off (SetCanSleep(false)).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
struct PhysicsBodyEntry;

enum class ForceMode {
  Force,          // newtons over the next step
  Impulse,        // an instant change of momentum
  VelocityChange  // an instant change of velocity, whatever the mass
};

class Rigidbody final : public Component {
 public:
  Rigidbody() : Component(PhysicsRole::Rigidbody) {}
  ~Rigidbody() override;

  bool IsKinematic() const { return kinematic; }
  void SetIsKinematic(bool value);
  float Mass() const { return mass; }
  void SetMass(float value);
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool value);
  bool CanSleep() const { return canSleep; }
  void SetCanSleep(bool value);
  bool IsSleeping() const;
  void WakeUp();

  // Per-axis multipliers of motion; 0 freezes that axis (world space).
  const glm::vec3& LinearFactor() const { return linearFactor; }
  void SetLinearFactor(const glm::vec3& value);
  const glm::vec3& AngularFactor() const { return angularFactor; }
  void SetAngularFactor(const glm::vec3& value);

  // World-space velocity; read back after a step it is what the solver left
  // (zero along a wall the body was pushed into). Frozen axes read as 0.
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& value);
  glm::vec3 AngularVelocity() const;  // radians per second
  void SetAngularVelocity(const glm::vec3& value);

  // The body's pose; SetPosition and SetRotation teleport it and its transform.
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& value);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& value);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // At a world point: also spins the body unless its angular factor is 0.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);

  bool InPhysicsWorld() const { return physics != nullptr && entry != nullptr; }

  // "mass", "isKinematic", "useGravity", "canSleep", "velocity", "angularVelocity",
  // "linearFactor", "angularFactor" (arrays of three numbers).
  void Deserialize(const nlohmann::json& properties) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Refresh();

  bool kinematic = false;
  float mass = 1.0f;
  bool useGravity = true;
  bool canSleep = true;
  glm::vec3 linearFactor{1.0f};
  glm::vec3 angularFactor{1.0f};
  // Kept while the body is outside the physics world, and restored when it enters.
  glm::vec3 velocity{0.0f};
  glm::vec3 angularVelocity{0.0f};
  bool physicsEnabled = false;
  PhysicsWorld* physics = nullptr;
  PhysicsBodyEntry* entry = nullptr;
};

// The component as a body, or null: the cheap form of a dynamic_cast.
inline Rigidbody* AsRigidbody(Component* component) {
  return component && component->GetPhysicsRole() == Component::PhysicsRole::Rigidbody
             ? static_cast<Rigidbody*>(component)
             : nullptr;
}

}  // namespace engine
