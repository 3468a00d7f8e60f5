// Turning a frame's draw items into draw calls, with no GL involved: opaque
// items first, sorted so that items with the same material and mesh sit
// together (one instanced call when the material has GPU instancing on, one
// call per item otherwise), then transparent items back to front.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawItem.h"

namespace engine {

struct DrawBatch {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  bool receiveShadows = true;
  std::uint32_t first = 0;  // into the ordered items
  std::uint32_t count = 0;
};

struct BatchedDraws {
  std::vector<DrawItem> items;  // reordered; batches index into it
  std::vector<DrawBatch> batches;
};

// Items without mesh or material are dropped. cameraPosition orders the
// transparent items (farthest first).
BatchedDraws BuildDrawBatches(std::vector<DrawItem> items, const glm::vec3& cameraPosition);

// Shadow casters: only the mesh matters, so every caster of one mesh shares a
// batch whatever its material. Transparent items cast no shadow.
BatchedDraws BuildShadowBatches(const std::vector<DrawItem>& items);

}  // namespace engine
