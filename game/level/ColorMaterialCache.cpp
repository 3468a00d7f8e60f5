/*
 * Hands out one shared material per colour, creating it on the first request and returning the
 * same pointer until the cache is cleared.
 */
#include "game/level/ColorMaterialCache.h"

#include <functional>

namespace huebox {

std::size_t ColorMaterialCache::ColorHash::operator()(const engine::Color& c) const noexcept {
  std::size_t h = 0;
  // Multiplying between components makes their order count, so swapping red and green normally
  // changes the hash.
  for (float v : {c.r, c.g, c.b, c.a}) h = h * 1000003u ^ std::hash<float>{}(v);
  return h;
}

engine::MaterialPtr ColorMaterialCache::Get(const engine::Color& color) {
  if (const auto it = materials.find(color); it != materials.end()) return it->second;
  // Looked up once; Clear drops the materials but keeps the shader.
  if (!cellShader) cellShader = engine::Shader::Find(kCellShader);
  auto material = engine::Material::Create(cellShader);
  material->SetHideFlags(engine::HideFlags::HideAndDontSave);
  material->SetEnableInstancing(true);
  material->SetColor(color);
  materials.emplace(color, material);
  return material;
}

}  // namespace huebox
