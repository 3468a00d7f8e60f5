// A box collision volume: size and centre in the object's local space,
// scaled with the object.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  BoxCollider() = default;

  const glm::vec3& Size() const { return size; }
  void SetSize(const glm::vec3& value);
  const glm::vec3& Center() const { return center; }
  void SetCenter(const glm::vec3& value);

  // "size": [x, y, z], "center": [x, y, z] and the Collider properties.
  void Deserialize(const nlohmann::json& properties) override;

  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& lossyScale) const override;
  glm::vec3 ShapeCenter() const override { return center; }

 private:
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
};

}  // namespace engine
