// The frame's part in asset loading: at the start of each frame it polls the
// pending bundle downloads and asynchronous loads, so their results are ready
// for that frame's Update. Ensure also makes the world find scenes and
// prefabs in loaded bundles ahead of the content folder, and unloads every
// bundle when the world ends.
#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {

class World;

class AssetSystem final : public EngineSystem {
 public:
  // Adds the system to world once, and installs the bundle lookups there.
  static AssetSystem& Ensure(World& world);
  int Order() const override { return -100; }
  void OnFrameBegin() override;
};

}  // namespace engine
