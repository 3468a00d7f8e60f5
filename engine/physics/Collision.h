// What a contact-begin notification carries: the other object's collider and
// body, their relative velocity and the touching points. Handed to
// Component::OnCollisionEnter after the physics step; valid during the call.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};   // from the other collider towards the receiving one
  float separation = 0.0f;  // negative while the two overlap
};

struct Collision {
  Collider* collider = nullptr;      // the other object's collider
  Rigidbody* rigidbody = nullptr;    // the other object's body, null for a static collider
  glm::vec3 relativeVelocity{0.0f};  // the receiver's velocity minus the other's
  std::vector<ContactPoint> contacts;

  SceneObject& GetSceneObject() const;  // the other object
  Transform& GetTransform() const;
  const std::string& Tag() const;
};

}  // namespace engine
