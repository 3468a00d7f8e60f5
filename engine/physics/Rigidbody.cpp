/*
 * Keeps a body's settings and velocities in plain fields and mirrors them onto a Bullet body while
 * entry is set. Enabling fetches the world's PhysicsWorld and asks it to refresh the object; later
 * changes of mass or kinematic state ask again, while the other setters write straight to the live
 * dynamic body. Without an entry, getters fall back on the fields or the transform, and forces are
 * dropped.
 */
#include "engine/physics/Rigidbody.h"

#include <nlohmann/json.hpp>

#include "engine/core/Exception.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// A missing key keeps the fallback, so callers pass the current value; an array of the wrong
// length, such as [1, 2], throws InputError.
glm::vec3 ReadVec3(const nlohmann::json& properties, const char* key, const glm::vec3& fallback) {
  const auto it = properties.find(key);
  if (it == properties.end()) return fallback;
  if (!it->is_array() || it->size() != 3) throw InputError(std::string(key) + " is not [x, y, z]");
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// Only a factor of exactly 0 changes anything: (3, 4, 5) with factor (1, 0, 0.5) gives (3, 0, 5),
// not a scaled 2.5.
glm::vec3 Frozen(const glm::vec3& value, const glm::vec3& factor) {
  return {factor.x == 0.0f ? 0.0f : value.x, factor.y == 0.0f ? 0.0f : value.y, factor.z == 0.0f ? 0.0f : value.z};
}

}  // namespace

// The pointer survives OnDisable, so a disabled body still reports its end; one that was never
// enabled has nobody to tell.
Rigidbody::~Rigidbody() {
  if (physics) physics->OnBodyDestroyed(*this);
}

// Does nothing while disabled; the changed fields then wait for the refresh in OnEnable.
void Rigidbody::Refresh() {
  if (physics && physicsEnabled && !IsDestroyed()) physics->Refresh(GetSceneObject());
}

void Rigidbody::SetIsKinematic(bool value) {
  if (kinematic == value) return;
  kinematic = value;
  Refresh();
}

void Rigidbody::SetMass(float value) {
  if (mass == value) return;
  mass = value;
  Refresh();
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity = value;
  if (!entry || kinematic) return;
  btRigidBody& body = *entry->body;
  if (value) {
    // Clearing the flag lets later changes of world gravity reach the body again; the current
    // value must still be set by hand.
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(physics->Gravity()));
    // A sleeping body would otherwise hang still although gravity now pulls on it.
    body.activate(true);
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void Rigidbody::SetCanSleep(bool value) {
  canSleep = value;
  if (!entry || kinematic) return;
  if (value) {
    // Forced, because Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION.
    entry->body->forceActivationState(ACTIVE_TAG);
  } else {
    entry->body->forceActivationState(DISABLE_DEACTIVATION);
  }
}

bool Rigidbody::IsSleeping() const { return entry && entry->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
  if (entry) entry->body->activate(true);
}

void Rigidbody::SetLinearFactor(const glm::vec3& value) {
  linearFactor = value;
  // Bullet's factor limits later changes only, so speed already present on a frozen axis is
  // removed here and, below, from the live body, whose velocity may differ from the field.
  velocity = Frozen(velocity, value);
  if (!entry || kinematic) return;
  entry->body->setLinearFactor(ToBt(value));
  entry->body->setLinearVelocity(ToBt(Frozen(ToGlm(entry->body->getLinearVelocity()), value)));
}

void Rigidbody::SetAngularFactor(const glm::vec3& value) {
  angularFactor = value;
  angularVelocity = Frozen(angularVelocity, value);
  if (!entry || kinematic) return;
  entry->body->setAngularFactor(ToBt(value));
  entry->body->setAngularVelocity(ToBt(Frozen(ToGlm(entry->body->getAngularVelocity()), value)));
}

glm::vec3 Rigidbody::Velocity() const { return entry ? ToGlm(entry->body->getLinearVelocity()) : velocity; }

void Rigidbody::SetVelocity(const glm::vec3& value) {
  velocity = Frozen(value, linearFactor);
  if (!entry || kinematic) return;
  entry->body->setLinearVelocity(ToBt(velocity));
  // Setting zero does not wake a sleeping body, since stopping it changes nothing.
  if (velocity != glm::vec3(0.0f)) entry->body->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
  return entry ? ToGlm(entry->body->getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& value) {
  angularVelocity = Frozen(value, angularFactor);
  if (!entry || kinematic) return;
  entry->body->setAngularVelocity(ToBt(angularVelocity));
  if (angularVelocity != glm::vec3(0.0f)) entry->body->activate(true);
}

glm::vec3 Rigidbody::Position() const {
  return entry ? ToGlm(entry->body->getWorldTransform().getOrigin()) : GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
  return entry ? ToGlm(entry->body->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

void Rigidbody::SetPosition(const glm::vec3& value) {
  GetTransform().SetPosition(value);
  if (!entry) return;
  btTransform transform = entry->body->getWorldTransform();
  transform.setOrigin(ToBt(value));
  entry->body->setWorldTransform(transform);
  // Bullet derives a kinematic body's velocity from the gap between this pose and the world
  // transform, so both must jump together.
  entry->body->setInterpolationWorldTransform(transform);
  entry->body->activate(true);
  // A teleport, not a move: a kinematic body gains no velocity from it.
  entry->pose.position = GetTransform().Position();
}

void Rigidbody::SetRotation(const glm::quat& value) {
  GetTransform().SetRotation(value);
  if (!entry) return;
  btTransform transform = entry->body->getWorldTransform();
  transform.setRotation(ToBt(value));
  entry->body->setWorldTransform(transform);
  entry->body->setInterpolationWorldTransform(transform);
  entry->body->activate(true);
  // Read back from the transform, so the recorded pose equals what the transform reports.
  entry->pose.rotation = GetTransform().Rotation();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  // Unlike a velocity, a force given now is not kept for later.
  if (!entry || kinematic) return;
  btRigidBody& body = *entry->body;
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
    case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange:
      // setLinearVelocity bypasses the linear factor, so frozen axes are cleared here; the other
      // two modes have it applied inside Bullet.
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(Frozen(force, linearFactor)));
      break;
  }
  body.activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
  if (!entry || kinematic) return;
  btRigidBody& body = *entry->body;
  // Bullet expects the point relative to the centre of mass, in world axes.
  const btVector3 offset = ToBt(worldPoint) - body.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body.applyForce(ToBt(force), offset); break;
    case ForceMode::Impulse: body.applyImpulse(ToBt(force), offset); break;
    // Dividing by inverse mass multiplies by mass: at mass 4, a change of 2 becomes impulse 8,
    // which Bullet turns back into 2.
    case ForceMode::VelocityChange: body.applyImpulse(ToBt(force) / body.getInvMass(), offset); break;
  }
  body.activate(true);
}

void Rigidbody::Deserialize(const nlohmann::json& properties) {
  mass = properties.value("mass", mass);
  kinematic = properties.value("isKinematic", kinematic);
  useGravity = properties.value("useGravity", useGravity);
  canSleep = properties.value("canSleep", canSleep);
  linearFactor = ReadVec3(properties, "linearFactor", linearFactor);
  angularFactor = ReadVec3(properties, "angularFactor", angularFactor);
  // The factors must be read first, because they decide which velocity axes are zeroed.
  velocity = Frozen(ReadVec3(properties, "velocity", velocity), linearFactor);
  angularVelocity = Frozen(ReadVec3(properties, "angularVelocity", angularVelocity), angularFactor);
}

void Rigidbody::OnEnable() {
  physicsEnabled = true;
  physics = &GetSceneObject().GetWorld().GetOrAddSystem<PhysicsWorld>();
  physics->Refresh(GetSceneObject());
}

void Rigidbody::OnDisable() {
  physicsEnabled = false;
  // Calls the world directly: this class's own Refresh would return early now that physicsEnabled
  // is false.
  if (physics) physics->Refresh(GetSceneObject());
}

}  // namespace engine
