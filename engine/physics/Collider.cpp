/*
 * Ties a collider's settings and lifetime to the physics world: enabling, disabling and effective
 * setter changes while enabled lead to Refresh, which tears down the object's entries and builds
 * them anew.
 */
#include "engine/physics/Collider.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
  // The pointer outlives OnDisable, so the world can still drop the entry and forget touches
  // recorded under this serial.
  if (physics) physics->OnColliderDestroyed(*this);
}

void Collider::SetIsTrigger(bool value) {
  if (isTrigger == value) return;
  isTrigger = value;
  ShapeChanged();
}

void Collider::SetFriction(float value) {
  if (friction == value) return;
  friction = value;
  ShapeChanged();
}

void Collider::SetBounciness(float value) {
  if (bounciness == value) return;
  bounciness = value;
  ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
  for (Rigidbody* body : GetSceneObject().GetComponents<Rigidbody>()) {
    if (body->InPhysicsWorld()) return body;
  }
  return nullptr;
}

void Collider::Deserialize(const nlohmann::json& properties) {
  const auto [trigger, frictionField, bouncinessField] =
      FindFields<3>(properties, {"isTrigger", "friction", "bounciness"});
  if (trigger) isTrigger = trigger->get<bool>();
  if (frictionField) friction = frictionField->get<float>();
  if (bouncinessField) bounciness = bouncinessField->get<float>();
}

void Collider::OnEnable() {
  // Must precede Refresh, whose Build takes only colliders with this flag set; OnDisable clears it
  // first for the same reason.
  physicsEnabled = true;
  physics = &GetSceneObject().GetWorld().GetOrAddSystem<PhysicsWorld>();
  physics->Refresh(GetSceneObject());
}

void Collider::OnDisable() {
  physicsEnabled = false;
  if (physics) physics->Refresh(GetSceneObject());
}

void Collider::ShapeChanged() {
  // While disabled there is nothing to rebuild; the next OnEnable picks up the new values.
  if (physics && physicsEnabled && !IsDestroyed()) physics->Refresh(GetSceneObject());
}

}  // namespace engine
