// The spatial node of a scene object: local position, rotation and scale under
// an optional parent. Left-handed, y up, +z forward (smaller z is nearer a
// camera that looks along +z). Euler angles are degrees, applied z, x, then y.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner(&owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& GetSceneObject() const { return *owner; }

  const glm::vec3& LocalPosition() const { return localPosition; }
  const glm::quat& LocalRotation() const { return localRotation; }
  const glm::vec3& LocalScale() const { return localScale; }
  void SetLocalPosition(const glm::vec3& value) {
    localPosition = value;
    Touch();
  }
  void SetLocalRotation(const glm::quat& value) {
    localRotation = value;
    Touch();
  }
  void SetLocalScale(const glm::vec3& value) {
    localScale = value;
    Touch();
  }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  glm::vec3 EulerAngles() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  void SetEulerAngles(const glm::vec3& degrees);
  void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  Transform* Parent() const { return parent; }
  // worldPositionStays keeps the world position, rotation and scale; otherwise
  // the local values stay and the world pose follows the new parent.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int ChildCount() const { return int(children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children; }
  // A child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  Transform* Root();
  bool IsChildOf(const Transform& ancestor) const;
  int SiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // Every change of a local value or of the parent takes the next stamp of
  // one counter, so whoever copied world poses (physics) can tell cheaply
  // whether anything on an object's path to the root changed since.
  static std::uint64_t LatestChangeStamp() { return latestChangeStamp; }
  bool ChangedSince(std::uint64_t stamp) const { return LatestChangeOnPath() > stamp; }
  // The stamp of the latest change on this object's path to the root.
  std::uint64_t LatestChangeOnPath() const {
    std::uint64_t latest = changeStamp;
    for (const Transform* t = parent; t; t = t->parent) latest = std::max(latest, t->changeStamp);
    return latest;
  }
  std::uint64_t OwnChangeStamp() const { return changeStamp; }
  // Marks this object and its ancestors (and, after a parent change, the new
  // ones) so that each change of theirs is also listed in their world (see
  // World::TakeWatchedChanges): the physics watches the objects that carry
  // colliders, and reads only those lists instead of every collider's path.
  void Watch();

  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& rotation);

 private:
  friend class World;
  void Touch() {
    changeStamp = ++latestChangeStamp;
    if (watched && !changeListed) ListChange();
  }
  void ListChange();

  static inline std::uint64_t latestChangeStamp = 0;
  SceneObject* owner;
  std::uint64_t changeStamp = ++latestChangeStamp;
  Transform* parent = nullptr;
  bool watched = false;
  bool changeListed = false;  // in the world's list of watched changes
  std::vector<Transform*> children;
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
};

}  // namespace engine
