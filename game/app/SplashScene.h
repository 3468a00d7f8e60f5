// The splash scene: it loads the manifest, the shared bundles and the UI
// package, builds the game's tables, and 1.5 seconds later moves the
// application to GAME. Meanwhile it shows the game's name and its cube, and
// a turning loading sign when that takes longer than a moment.
#pragma once

#include "engine/ui/UIComponent.h"
#include "framework/scenes/Scene.h"

namespace huebox {

class SplashScene : public TamberGameFramework::Scene {
 public:
  static constexpr float kDelayBeforeGame = 1.5f;
  static constexpr int kSplashOrder = 800;  // over the screens, under the ads
  static constexpr float kLoadingSignAfter = 0.6f;  // seconds of the splash before the sign shows
  void StartScene() override;
  // The splash panel while it shows (tests).
  engine::ui::UIComponent* SplashPanel() const { return splash.get(); }

 protected:
  void UpdateScene() override;
  void OnRelease() override;

 private:
  void LoadSharedContent();
  void InitialiseGame();
  void ShowSplash();

  engine::ui::UIComponentPtr splash;
  float shownFor = 0.0f;
};

}  // namespace huebox
