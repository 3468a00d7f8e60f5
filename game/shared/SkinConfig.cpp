#include "game/shared/SkinConfig.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "framework/core/EventManager.h"
#include "framework/core/PoolManager.h"
#include "framework/utils/EngineUtils.h"
#include "framework/utils/GeneralExtensions.h"
#include "game/shared/events/GameEvents.h"

namespace Huebox {

namespace {

std::string IndexKey(int category) { return std::string(SkinConfig::kIndexKey) + std::to_string(category); }

std::vector<int> ShuffledChannels() {
  std::vector<int> values(200);
  std::iota(values.begin(), values.end(), 0);
  return TamberGameFramework::GeneralExtensions::Shuffle(values);
}

engine::Color Bytes(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

}  // namespace

void SkinConfig::Init() {
  using TamberGameFramework::EngineUtils;
  for (int category = 0; category < 2; ++category)
    colorIndices[std::size_t(category)] = EngineUtils::GetInt(IndexKey(category), 0);
  engine::Random::InitState(2);
  monsterColors.push_back(Bytes(18, 198, 255));
  const std::vector<int> monster = ShuffledChannels();
  for (std::size_t i = 0; i <= 28; i += 2) monsterColors.push_back(Bytes(monster[i], monster[i + 1], 255));
  playerColors.push_back(Bytes(255, 153, 0));
  const std::vector<int> player = ShuffledChannels();
  for (std::size_t i = 0; i <= 28; i += 2) playerColors.push_back(Bytes(255, player[i], player[i + 1]));
}

const std::vector<engine::Color>& SkinConfig::Palette(eSkinCategories category) const {
  return category == eSkinCategories::PLAYER ? playerColors : monsterColors;
}

std::vector<engine::Color> SkinConfig::GetColors(eSkinCategories category) const { return Palette(category); }

int SkinConfig::GetIndex(eSkinCategories category) const {
  const auto& palette = Palette(category);
  const std::size_t slot = category == eSkinCategories::PLAYER ? 0 : 1;
  const int last = std::max(0, int(palette.size()) - 1);
  return std::clamp(int(colorIndices[slot]), 0, last);
}

engine::Color SkinConfig::GetSkinColor(eSkinCategories category, float scale) const {
  const auto& palette = Palette(category);
  if (palette.empty()) return engine::Color::White();
  const engine::Color c = palette[std::size_t(GetIndex(category))];
  return {c.r * scale, c.g * scale, c.b * scale, c.a};
}

void SkinConfig::ChangeIndex(eSkinCategories category, int index) {
  const int slot = int(category);
  if (slot < 0 || slot >= 2) return;
  if (colorIndices[std::size_t(slot)] == index) return;
  TamberGameFramework::EngineUtils::SaveInt(IndexKey(slot), index);
  colorIndices[std::size_t(slot)] = index;
  TamberGameFramework::EventManager::Get()->SendEvent(
      TamberGameFramework::PoolManager::Get()->Spawn<GameSkinChangedEvent>());
}

void SkinConfig::DisposeManaged() {
  playerColors.clear();
  monsterColors.clear();
}

}  // namespace Huebox
