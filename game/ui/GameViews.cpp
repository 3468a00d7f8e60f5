// Root panels of the game's screens.
#include "game/ui/GameViews.h"

#include "engine/ui/UIStage.h"
#include "game/ui/AllInOneBindings.h"

namespace huebox {

// Builds each screen's root panel from its named component and refits it when the screen no longer
// has the cached size. Update compares both sides on each call, so DoAdapt runs only on a
// difference, and nothing happens before the stage and the root panel exist.
void GameScreenView::Update() {
  engine::ui::UIStage* stage = engine::ui::UIStage::Existing();
  if (!stage || !rootView) return;
  if (float(stage->ScreenWidth()) != cachedScreenWidth || float(stage->ScreenHeight()) != cachedScreenHeight) DoAdapt();
}

void GameView::OnCreate() {
  UIWidgetView::OnCreate();
  InitializeRootPanel(AllInOne::kPackageName, "GameView");
}

void SettingsView::OnCreate() {
  UIWidgetView::OnCreate();
  InitializeRootPanel(AllInOne::kPackageName, "SettingsView");
}

void CustomizeView::OnCreate() {
  UIWidgetView::OnCreate();
  InitializeRootPanel(AllInOne::kPackageName, "CustomizeView");
}

void TipsView::OnCreate() {
  UIWidgetView::OnCreate();
  InitializeRootPanel(AllInOne::kPackageName, "TipsView");
}

}  // namespace huebox
