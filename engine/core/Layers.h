// The engine's table of named rendering layers (32 slots) and layer masks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
  static std::uint32_t MaskOf(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
  // Names a slot; the game's own layers are defined at start-up.
  static void Define(int layer, std::string name);
  static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
};

}  // namespace engine
