// The quality preset table.
#include "engine/platform/QualitySettings.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct Preset {
  const char* name;
  ShadowResolution shadows;
};
// The position in this table is the quality level, so reordering rows changes what a stored index
// means; the default level 2 is "High".
constexpr Preset kPresets[] = {
    {"Low", ShadowResolution::Low}, {"Medium", ShadowResolution::Medium}, {"High", ShadowResolution::High}};

// The game chooses the level for the world it runs.
struct ChosenQuality final : WorldService {
  int level = QualitySettings::kDefaultLevel;
};

// Returns a reference into the current world's service, so the same call serves reading and
// assigning.
int& Level() { return CurrentWorldService<ChosenQuality>().level; }

}  // namespace

int QualitySettings::GetQualityLevel() { return Level(); }

void QualitySettings::SetQualityLevel(int index) {
  // This check keeps the unchecked kPresets[Level()] lookup in bounds; -1 or 3 leaves the level as
  // it was.
  if (index < 0 || index >= int(std::size(kPresets))) {
    Debug::LogWarning(fmt::format("QualitySettings::SetQualityLevel: there is no quality preset {}", index));
    return;
  }
  Level() = index;
}

std::vector<std::string> QualitySettings::Names() {
  std::vector<std::string> names;
  for (const auto& p : kPresets) names.emplace_back(p.name);
  return names;
}

ShadowResolution QualitySettings::GetShadowResolution() { return kPresets[Level()].shadows; }

int QualitySettings::ShadowMapSize(ShadowResolution quality) {
  switch (quality) {
    case ShadowResolution::Low: return 512;
    case ShadowResolution::Medium: return 1024;
    case ShadowResolution::High: return 2048;
    case ShadowResolution::VeryHigh: return 4096;
  }
  // Reached only by a value cast from outside the enum, which gets the Medium size.
  return 1024;
}

}  // namespace engine
