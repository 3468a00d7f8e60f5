/*
 * Keeps one shared table of layer names, indexed by layer number, and builds bit masks from them.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& Table() {
  static std::array<std::string, Layers::kCount> table = [] {
    std::array<std::string, Layers::kCount> t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    return t;
  }();
  return table;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const auto& table = Table();
  for (int i = 0; i < kCount; ++i) {
    if (table[i] == name) return i;
  }
  return -1;
}

std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < kCount ? Table()[layer] : std::string(); }

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  // An unknown name becomes -1, which adds no bit. With the default table, "Water" and "UI" give
  // 0x10 | 0x20 = 0x30.
  for (auto name : names) mask |= MaskOf(NameToLayer(name));
  return mask;
}

void Layers::Define(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Table()[layer] = std::move(name);
}

}  // namespace engine
