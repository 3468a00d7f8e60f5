// Draws one mesh with the renderer's material at its object's pose.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  const MeshPtr& GetMesh() const { return mesh; }
  void SetMesh(MeshPtr value) { mesh = std::move(value); }

  void CollectDrawItems(std::vector<DrawItem>& out) const override;
  bool WorldBounds(Bounds& out) const override;
  // Adds "mesh": "Cube", "Quad" or "Plane" to the renderer's properties.
  void Deserialize(const nlohmann::json& properties) override;

 private:
  MeshPtr mesh = Mesh::Cube();
};

}  // namespace engine
