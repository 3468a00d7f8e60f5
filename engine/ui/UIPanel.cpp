/*
 * Builds a package component once and puts it on the stage through Attach, which does nothing
 * until the tree exists and the mode is ScreenSpace, so CreateUI and OnEnable may come in either
 * order.
 */
#include "engine/ui/UIPanel.h"

#include "engine/ui/UIPackage.h"
#include "engine/ui/UIStage.h"

namespace engine::ui {

void UIPanel::CreateUI() {
  if (ui) return;
  ui = UIPackage::CreateObject(packageName, componentName);
  ui->SetSortingOrderValue(sortingOrder);
  if (IsActiveAndEnabled()) Attach();
}

void UIPanel::SetSortingOrder(int value, bool apply) {
  sortingOrder = value;
  if (!ui) return;
  if (UIStage* stage = UIStage::Current(); stage && apply) {
    stage->SetPanelSortingOrder(ui.get(), value);
  } else {
    ui->SetSortingOrderValue(value);
  }
}

void UIPanel::SetRenderMode(RenderMode value) {
  if (renderMode == value) return;
  Detach();
  renderMode = value;
  if (IsActiveAndEnabled()) Attach();
}

void UIPanel::Attach() {
  if (!ui || renderMode != RenderMode::ScreenSpace) return;
  if (UIStage* stage = UIStage::Current()) stage->AttachPanel(ui, sortingOrder);
}

void UIPanel::Detach() {
  if (!ui) return;
  if (UIStage* stage = UIStage::Existing()) stage->DetachPanel(ui.get());
}

void UIPanel::OnEnable() { Attach(); }
void UIPanel::OnDisable() { Detach(); }

void UIPanel::OnDestroy() {
  // Must come before the reset, since Detach returns early once ui is null and the stage would not
  // be told.
  Detach();
  if (ui) ui->Dispose();
  ui.reset();
}

}  // namespace engine::ui
