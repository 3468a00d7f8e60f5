#include "framework/actors/SfxOutput.h"

#include "engine/core/World.h"

namespace TamberGameFramework {

namespace {
SfxOutput::Player& Installed() {
  static SfxOutput::Player player = [] {
    engine::World::AtWorldEnd([] { Installed() = nullptr; });
    return SfxOutput::Player{};
  }();
  return player;
}
}  // namespace

void SfxOutput::Install(Player player) { Installed() = std::move(player); }

void SfxOutput::Uninstall() { Installed() = nullptr; }

bool SfxOutput::Play(const engine::AudioClipPtr& clip) {
  if (!Installed()) return false;
  Installed()(clip);
  return true;
}

}  // namespace TamberGameFramework
