// One shared cell material per exact colour (all four components compared),
// made on first use with the cell shader, hidden and not saved, instanced.
// The level asks its host for materials by colour; the game scene and the
// editor each keep one cache.
#pragma once

#include <cstddef>
#include <unordered_map>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace huebox {

class ColorMaterialCache {
 public:
  static constexpr const char* kCellShader = "Custom/CellShader";

  engine::MaterialPtr Get(const engine::Color& color);
  std::size_t Size() const { return materials.size(); }
  void Clear() { materials.clear(); }

 private:
  struct ColorHash {
    std::size_t operator()(const engine::Color& c) const noexcept;
  };

  engine::ShaderPtr cellShader;
  std::unordered_map<engine::Color, engine::MaterialPtr, ColorHash> materials;
};

}  // namespace huebox
