// The splash scene: it loads the manifest, the shared bundles and the UI
// package, builds the game's tables, and 1.5 seconds later moves the
// application to GAME.
#pragma once

#include "framework/scenes/Scene.h"

namespace Huebox {

class SplashScene : public TamberGameFramework::Scene {
 public:
  static constexpr float kDelayBeforeGame = 1.5f;
  void StartScene() override;

 private:
  void LoadSharedContent();
  void InitialiseGame();
};

}  // namespace Huebox
