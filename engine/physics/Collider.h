// Base of the collision volumes. A collider on an object with an enabled
// Rigidbody moves with that body; without one it is static, yet it still
// follows its transform when code moves it (at the next physics step).
//
// Pairs the physics world looks at (as in most engines): at least one side
// has a Rigidbody, and for solid pairs at least one side is dynamic. Two
// colliders without bodies never report each other; a moving trigger that
// must notice static triggers needs a (kinematic) Rigidbody.
//
// A solid collider reports contact begins (OnCollisionEnter); a trigger
// reports every collider it starts to overlap (OnTriggerEnter), on both
// objects. Deactivating or destroying the object takes the collider out of
// the physics world at once.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsColliderEntry;

class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger; }
  void SetIsTrigger(bool value);
  // Combined by multiplication with the other side's value; 0 lets a driven
  // body slide along walls without losing speed.
  float Friction() const { return friction; }
  void SetFriction(float value);
  float Bounciness() const { return bounciness; }
  void SetBounciness(float value);

  // The enabled Rigidbody on the same object, or null.
  Rigidbody* AttachedRigidbody() const;
  // True while the collider takes part in the physics world.
  bool InPhysicsWorld() const { return physics != nullptr && entry != nullptr; }

  // "isTrigger", "friction", "bounciness".
  void Deserialize(const nlohmann::json& properties) override;

  // The shape in the object's space, scaled by the object's lossy scale.
  virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& lossyScale) const = 0;
  // The shape's centre in the object's local space.
  virtual glm::vec3 ShapeCenter() const = 0;

 protected:
  Collider() : Component(PhysicsRole::Collider) {}
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call it when their shape changes.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger = false;
  float friction = 0.0f;
  float bounciness = 0.0f;
  bool physicsEnabled = false;  // between OnEnable and OnDisable
  std::uint64_t serial = 0;     // stable order of contacts, given at the first registration
  PhysicsWorld* physics = nullptr;
  PhysicsColliderEntry* entry = nullptr;
};

// The component as a collider, or null: the cheap form of a dynamic_cast.
inline Collider* AsCollider(Component* component) {
  return component && component->GetPhysicsRole() == Component::PhysicsRole::Collider
             ? static_cast<Collider*>(component)
             : nullptr;
}

}  // namespace engine
