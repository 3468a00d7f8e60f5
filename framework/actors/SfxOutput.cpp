#include "framework/actors/SfxOutput.h"

#include "engine/core/World.h"

namespace TamberGameFramework {

namespace {
// The audio service of one world installs itself in that world.
struct InstalledPlayer final : engine::WorldService {
  SfxOutput::Player player;
};

SfxOutput::Player& Installed() { return engine::CurrentWorldService<InstalledPlayer>().player; }
}  // namespace

void SfxOutput::Install(Player player) { Installed() = std::move(player); }

void SfxOutput::Uninstall() { Installed() = nullptr; }

bool SfxOutput::Play(const engine::AudioClipPtr& clip) {
  if (!Installed()) return false;
  Installed()(clip);
  return true;
}

}  // namespace TamberGameFramework
