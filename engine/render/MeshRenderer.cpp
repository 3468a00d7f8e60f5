// Drawing one mesh at the object's pose.
#include "engine/render/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Turns the mesh, the shared material and the object's current transform into at most one draw
// item, and gives world bounds from that same matrix; without a mesh neither method yields
// anything.
void MeshRenderer::CollectDrawItems(std::vector<DrawItem>& out) const {
  if (!mesh || !SharedMaterial()) return;
  DrawItem item = BaseItem();
  item.mesh = mesh.get();
  item.model = GetTransform().LocalToWorldMatrix();
  out.push_back(item);
}

bool MeshRenderer::WorldBounds(Bounds& out) const {
  if (!mesh) return false;
  out = mesh->GetBounds().Transformed(GetTransform().LocalToWorldMatrix());
  return true;
}

void MeshRenderer::Deserialize(const nlohmann::json& properties) {
  Renderer::Deserialize(properties);
  if (const auto [m] = FindFields<1>(properties, {"mesh"}); m && m->is_string()) {
    // An unknown name gives null, and the mesh already set then stays.
    if (auto builtIn = Mesh::BuiltIn(m->get_ref<const std::string&>())) mesh = std::move(builtIn);
  }
}

}  // namespace engine
