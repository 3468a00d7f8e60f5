/*
 * Turns a size and centre in object space into a Bullet box; a setter that really changes either
 * asks the physics world to rebuild the object.
 */
#include "engine/physics/BoxCollider.h"

#include <nlohmann/json.hpp>

#include "engine/core/Exception.h"
#include "engine/core/JsonFields.h"
#include "engine/physics/PhysicsEntries.h"

namespace engine {
namespace {

// Bullet needs a box of some thickness; a flattened object keeps a sliver.
constexpr float kMinHalfExtent = 1e-4f;

glm::vec3 ReadVec3(const nlohmann::json* value, const char* key, const glm::vec3& fallback) {
  if (!value) return fallback;
  if (!value->is_array() || value->size() != 3) throw InputError(std::string(key) + " is not [x, y, z]");
  return {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
}

}  // namespace

void BoxCollider::SetSize(const glm::vec3& value) {
  if (size == value) return;
  size = value;
  ShapeChanged();
}

void BoxCollider::SetCenter(const glm::vec3& value) {
  if (center == value) return;
  center = value;
  ShapeChanged();
}

void BoxCollider::Deserialize(const nlohmann::json& properties) {
  Collider::Deserialize(properties);
  const auto [sizeField, centerField] = FindFields<2>(properties, {"size", "center"});
  // The current value is the fallback, so an absent key leaves the field unchanged.
  size = ReadVec3(sizeField, "size", size);
  center = ReadVec3(centerField, "center", center);
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& lossyScale) const {
  // The absolute value handles mirrored objects: size 2 at scale -3 gives a half extent of 3. The
  // centre is left out, since the physics world places the shape by ShapeCenter.
  const glm::vec3 half = glm::max(glm::abs(size * lossyScale) * 0.5f, glm::vec3(kMinHalfExtent));
  return std::make_unique<btBoxShape>(ToBt(half));
}

}  // namespace engine
