/*
 * Generates two fixed colour palettes and keeps one chosen position in each. Init reads the stored
 * positions and builds the palettes from seeded shuffles; until then, and after DisposeManaged,
 * they are empty and GetSkinColor answers white. Positions are stored as given and clamped only
 * when read, so a stored value outside the palette still yields a colour. ChangeIndex saves the
 * new position before it sends the event.
 */
#include "game/shared/SkinConfig.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "framework/core/EventManager.h"
#include "framework/core/PoolManager.h"
#include "framework/utils/EngineUtils.h"
#include "framework/utils/GeneralExtensions.h"
#include "game/shared/ColorDifference.h"
#include "game/shared/events/GameEvents.h"

namespace huebox {

namespace {

// Each category has its own preference: "skin_index0" for the player and "skin_index1" for the
// monsters.
std::string IndexKey(int category) { return std::string(SkinConfig::kIndexKey) + std::to_string(category); }

std::vector<int> ShuffledChannels() {
  std::vector<int> values(200);
  std::iota(values.begin(), values.end(), 0);
  return TamberGameFramework::GeneralExtensions::Shuffle(values);
}

engine::Color Bytes(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

constexpr std::size_t kPaletteSize = 16;

// With nothing chosen yet the result is 1e9, which passes every bar.
float Nearest(const engine::Color& c, const std::vector<engine::Color>& chosen) {
  float nearest = 1e9f;
  for (const engine::Color& other : chosen) nearest = std::min(nearest, ColorDifference(c, other));
  return nearest;
}

// The palette from its fixed first entry and candidates in the generator's
// order: candidates that look too much like one already taken are passed
// over (the bar is lowered until the palette is full), and the entries after
// the first are ordered so that each differs as much as it can from the one
// before it, as the customize list shows them side by side.
std::vector<engine::Color> SpreadPalette(const engine::Color& first, const std::vector<engine::Color>& candidates) {
  std::vector<engine::Color> chosen{first};
  std::vector<bool> used(candidates.size(), false);
  // Passes run with bars of 40, 35 and so on down to 5. Candidates closer than 5 to a taken colour
  // are never accepted, so the palette can end with fewer than 16 entries.
  for (float bar = 40.0f; chosen.size() < kPaletteSize && bar > 0.0f; bar -= 5.0f) {
    for (std::size_t i = 0; i < candidates.size() && chosen.size() < kPaletteSize; ++i) {
      // Colours taken under a higher bar stay taken. One refused at 40 is tried again at 35, now
      // measured against everything added since.
      if (used[i] || Nearest(candidates[i], chosen) < bar) continue;
      used[i] = true;
      chosen.push_back(candidates[i]);
    }
  }
  std::vector<engine::Color> ordered{first};
  std::vector<engine::Color> rest(chosen.begin() + 1, chosen.end());
  while (!rest.empty()) {
    // Greedy choice: the remaining colour farthest from the last one placed comes next.
    const auto next = std::max_element(rest.begin(), rest.end(), [&](const engine::Color& a, const engine::Color& b) {
      return ColorDifference(a, ordered.back()) < ColorDifference(b, ordered.back());
    });
    // The colour has to be copied out before erase, which invalidates the iterator.
    ordered.push_back(*next);
    rest.erase(next);
  }
  // The chain's last links are what is left over: swaps lift its closest pair.
  auto closestLink = [](const std::vector<engine::Color>& list) {
    float closest = 1e9f;
    for (std::size_t i = 1; i < list.size(); ++i) closest = std::min(closest, ColorDifference(list[i - 1], list[i]));
    return closest;
  };
  // Each round keeps the first swap that widens the closest pair, then starts again. The required
  // gain of 0.01 rules out endless swapping over rounding noise: from 12.0, a swap reaching 12.005
  // is undone and one reaching 12.5 is kept.
  for (bool improved = true; improved;) {
    improved = false;
    const float before = closestLink(ordered);
    // Starting at 1 keeps the fixed first colour at position 0, which is also the default choice.
    for (std::size_t i = 1; i < ordered.size() && !improved; ++i) {
      for (std::size_t j = i + 1; j < ordered.size() && !improved; ++j) {
        std::swap(ordered[i], ordered[j]);
        improved = closestLink(ordered) > before + 0.01f;
        if (!improved) std::swap(ordered[i], ordered[j]);
      }
    }
  }
  return ordered;
}

}  // namespace

void SkinConfig::Init() {
  using TamberGameFramework::EngineUtils;
  for (int category = 0; category < 2; ++category)
    colorIndices[std::size_t(category)] = EngineUtils::GetInt(IndexKey(category), 0);
  // Only a position is stored, not a colour, so every run must produce the same palettes in the
  // same order. Changing the seed, the order of the two shuffles or the spreading rules would give
  // players a different colour for their saved choice.
  engine::Random::InitState(2);
  // Each shuffle of 0..199 gives 100 candidate colours, taken in pairs.
  std::vector<engine::Color> candidates;
  const std::vector<int> monster = ShuffledChannels();
  // Enemy candidates have blue at 255 and red and green from 0 to 199, so they stay on the blue
  // side. The player's candidates below fix red at 255 instead.
  for (std::size_t i = 0; i + 1 < monster.size(); i += 2) candidates.push_back(Bytes(monster[i], monster[i + 1], 255));
  monsterColors = SpreadPalette(Bytes(18, 198, 255), candidates);
  candidates.clear();
  const std::vector<int> player = ShuffledChannels();
  for (std::size_t i = 0; i + 1 < player.size(); i += 2) candidates.push_back(Bytes(255, player[i], player[i + 1]));
  playerColors = SpreadPalette(Bytes(255, 153, 0), candidates);
}

const std::vector<engine::Color>& SkinConfig::Palette(eSkinCategories category) const {
  return category == eSkinCategories::PLAYER ? playerColors : monsterColors;
}

std::vector<engine::Color> SkinConfig::GetColors(eSkinCategories category) const { return Palette(category); }

int SkinConfig::GetIndex(eSkinCategories category) const {
  const auto& palette = Palette(category);
  const std::size_t slot = category == eSkinCategories::PLAYER ? 0 : 1;
  // An empty palette gives 0 here, which keeps the clamp range valid. With 16 entries a stored 20
  // reads as 15 and a stored -3 as 0.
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
  // Rejects MAX and anything else that has no slot in the array.
  if (slot < 0 || slot >= 2) return;
  if (colorIndices[std::size_t(slot)] == index) return;
  TamberGameFramework::EngineUtils::SaveInt(IndexKey(slot), index);
  // Updated before the event goes out, so a listener that asks for the colour while handling it
  // gets the new one.
  colorIndices[std::size_t(slot)] = index;
  TamberGameFramework::EventManager::Get()->SendEvent(
      TamberGameFramework::PoolManager::Get()->Spawn<GameSkinChangedEvent>());
}

void SkinConfig::DisposeManaged() {
  playerColors.clear();
  monsterColors.clear();
}

}  // namespace huebox
