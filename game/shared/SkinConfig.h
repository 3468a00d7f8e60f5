// The two colour palettes (the player's side and the enemies), the chosen
// entry of each, kept in the preferences, and the announcement of a change.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/Color.h"
#include "framework/core/TSingleton.h"

namespace huebox {

enum class eSkinCategories { PLAYER = 0, MONSTER = 1, MAX = 2 };

class SkinConfig : public TamberGameFramework::TSingleton<SkinConfig> {
 public:
  static constexpr const char* kIndexKey = "skin_index";

  // Builds both palettes from the shared generator seeded with 2 (which
  // re-seeds it for the rest of the run) and reads the chosen indices.
  void Init();
  std::vector<engine::Color> GetColors(eSkinCategories category) const;
  // The stored choice, clamped to the palette.
  int GetIndex(eSkinCategories category) const;
  // The chosen colour with red, green and blue scaled; alpha unchanged.
  engine::Color GetSkinColor(eSkinCategories category, float scale) const;
  // Stores a new choice and sends "Game.SkinChanged"; the same index does nothing.
  void ChangeIndex(eSkinCategories category, int index);

 protected:
  void DisposeManaged() override;

 private:
  friend class TamberGameFramework::TSingleton<SkinConfig>;
  SkinConfig() = default;
  const std::vector<engine::Color>& Palette(eSkinCategories category) const;

  std::vector<engine::Color> playerColors;
  std::vector<engine::Color> monsterColors;
  std::array<std::int32_t, 2> colorIndices{0, 0};
};

}  // namespace huebox
