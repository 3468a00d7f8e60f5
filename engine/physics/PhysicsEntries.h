// Internal to engine/physics: what the physics world keeps in Bullet for each
// collider and body component. Included only by the physics sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
struct PhysicsBodyEntry;

// A world pose as the transform reports it; compared exactly to notice code
// that moved an object since the last step.
struct PhysicsPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  bool operator==(const PhysicsPose&) const = default;
};

// Tells the collision objects' owners apart in btCollisionObject::getUserIndex.
enum PhysicsObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct PhysicsColliderEntry {
  Collider* collider = nullptr;
  SceneObject* owner = nullptr;
  PhysicsBodyEntry* body = nullptr;  // the body it is part of (solid) or rides on (trigger)
  int childIndex = -1;               // in the body's compound shape, for a solid collider of a body
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own collision object: static colliders and triggers in Bullet
  int gridSlot = -1;  // a static trigger box: its place in the trigger grid, with no Bullet object at all
  // Placed by its own pose (in Bullet or the trigger grid), not as a solid part of a body.
  bool Standalone() const { return object || gridSlot >= 0; }
  PhysicsPose pose;                           // last pose copied into Bullet
  glm::vec3 shapeOffset{0.0f};                // a static trigger box's: from pose's position to its box's centre
  std::uint64_t checkedAt = 0;                // Transform change stamp when pose was last compared
  std::size_t index = 0;                      // in the world's list
  PhysicsColliderEntry* nextOfOwner = nullptr;  // the owner's next collider in the world
};

struct PhysicsBodyEntry {
  Rigidbody* rigidbody = nullptr;
  SceneObject* owner = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<PhysicsColliderEntry*> children;  // solid colliders by compound child index
  bool inBullet = false;                        // added to the Bullet world
  PhysicsPose pose;                             // last pose written to (dynamic) or read from (kinematic) the transform
  std::size_t index = 0;
};

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(float(v.x()), float(v.y()), float(v.z())); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) {
  return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}

}  // namespace engine
