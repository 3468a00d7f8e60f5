// Draws the particles of the ParticleSystem on the same object: each piece is
// the renderer's mesh at the piece's place, turned and sized by it, tinted by
// the system's start colour and faded (alpha and size) over its lifetime.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystemRenderer();
  const MeshPtr& GetMesh() const { return mesh; }
  void SetMesh(MeshPtr value) { mesh = std::move(value); }

  void CollectDrawItems(std::vector<DrawItem>& out) const override;
  bool WorldBounds(Bounds& out) const override;
  // Adds "mesh" to the renderer's properties.
  void Deserialize(const nlohmann::json& properties) override;

 private:
  MeshPtr mesh = Mesh::Cube();
};

}  // namespace engine
