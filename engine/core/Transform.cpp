/*
 * Works out world poses on demand by walking the parent links; no matrix is cached. Setters that
 * take a world value convert it to the parent's space, store it locally and call Touch, which
 * stamps the change and, for watched nodes, lists it in the world. SetParent updates both ends of
 * the link and tells the owner last, once the new pose is in place.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
  // Inverse of y * x * z: read x from the rotated forward axis, then y and z.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm indexes m[column][row], so m[2] is the rotated forward axis, whose y is -sin(x). Rounding
  // can push it just past 1, where asin gives NaN; hence the clamp.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y = 0.0f;
  float z = 0.0f;
  // Beyond about 89.2 degrees of pitch, y and z turn about nearly the same axis, so z stays 0 and
  // y takes the whole turn.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
  }
  glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // -90 becomes 270. A tiny negative such as -0.000001 rounds to exactly 360 here, which the
    // next test turns into 0.
    if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    if (degrees[i] >= 360.0f) degrees[i] -= 360.0f;
  }
  return degrees;
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation = EulerToQuat(degrees);
  Touch();
}

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
  return parent ? glm::vec3(parent->LocalToWorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

glm::quat Transform::Rotation() const { return parent ? parent->Rotation() * localRotation : localRotation; }

// A product per axis that leaves rotations out, so for a rotated child of an unevenly scaled
// parent it is an approximation.
glm::vec3 Transform::LossyScale() const { return parent ? parent->LossyScale() * localScale : localScale; }

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }

void Transform::SetPosition(const glm::vec3& world) {
  localPosition = parent ? glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(world, 1.0f)) : world;
  Touch();
}

void Transform::SetRotation(const glm::quat& world) {
  localRotation = parent ? glm::inverse(parent->Rotation()) * world : world;
  Touch();
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

Transform::~Transform() {
  // ~World clears this flag on the nodes it still lists, so an object that outlives its world
  // skips the call.
  if (changeListed) owner->GetWorld().ForgetWatchedChange(*this);
}

void Transform::Watch() {
  // Stops at the first watched node, relying on the ancestors of a watched node being watched too;
  // SetParent keeps that true under a new parent.
  for (Transform* t = this; t && !t->watched; t = t->parent) t->watched = true;
}

void Transform::ListChange() {
  // Touch checks this flag, so a node is listed once however often it changes before
  // World::TakeWatchedChanges clears it.
  changeListed = true;
  owner->GetWorld().ListWatchedChange(*this);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent) return;
  for (Transform* p = newParent; p; p = p->parent) {
    if (p == this) return;  // would make a cycle
  }
  const bool wasActive = owner->ActiveInHierarchy();
  // The world pose to keep, read before the parent changes (only when it is kept).
  glm::vec3 worldPosition{0.0f};
  glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 worldScale{1.0f};
  if (worldPositionStays) {
    worldPosition = Position();
    worldRotation = Rotation();
    worldScale = LossyScale();
  }
  if (parent) std::erase(parent->children, this);
  parent = newParent;
  if (parent) parent->children.push_back(this);
  if (watched && parent) parent->Watch();
  Touch();
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
    // Undoes the parent's scale per axis: world 2 under parent -4 gives 2 / 4 * -1 = -0.5. For a
    // parent scale of 0 the lower bound keeps the division finite and sign(0) makes the result 0.
    localScale = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) * glm::sign(parentScale);
  }
  owner->OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < int(children.size()) ? children[index] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children) {
    if (child->owner->Name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // Siblings may share a name, so a match without the rest of the path does not end the search:
    // for "Arm/Hand" a second "Arm" is tried too.
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent) t = t->parent;
  return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

int Transform::SiblingIndex() const {
  if (!parent) return 0;
  const auto it = std::find(parent->children.begin(), parent->children.end(), this);
  return int(it - parent->children.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent) return;
  // Sibling order has no effect on poses, so no Touch is needed.
  std::erase(parent->children, this);
  parent->children.push_back(this);
}

void Transform::SetAsFirstSibling() {
  if (!parent) return;
  std::erase(parent->children, this);
  parent->children.insert(parent->children.begin(), this);
}

}  // namespace engine
