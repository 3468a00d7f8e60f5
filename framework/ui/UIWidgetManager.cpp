/*
 * Connects the view manager to the UI stage. OnAwake sets scaling and volume and installs three
 * hooks that lead back to this object: the event blocker, the key listener and the volume handler.
 * OnRelease takes the same three out again. The volume source is reached through a registered
 * provider that is asked at each use, so having none, or one that returns null, just leaves the
 * stage's volume alone.
 */
#include "framework/ui/UIWidgetManager.h"

#include "engine/ui/ContentScaler.h"
#include "engine/ui/UIConfig.h"
#include "framework/ui/UIWidgetUtils.h"

namespace TamberGameFramework {
namespace {
// A function-local static is built on first use, so a provider can be registered from any start-up
// code, whatever the order of static initialisation.
std::function<ISfxVolumeSource*()>& SfxSource() {
  static std::function<ISfxVolumeSource*()> source;
  return source;
}
}  // namespace

void UIWidgetManager::SetSfxVolumeSource(std::function<ISfxVolumeSource*()> provider) {
  SfxSource() = std::move(provider);
}

void UIWidgetManager::OnAwake() {
  UIManager::OnAwake();
  engine::ui::UIConfig::SetDefaultFont("Microsoft YaHei");
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  // Without a stage, none of the hooks below are installed and designRatio stays 0.
  if (!stage) return;
  engine::SceneObject* stageObject = stage->GetSceneObject();
  auto* scaler = stageObject->GetComponent<engine::ui::ContentScaler>();
  if (!scaler) scaler = stageObject->AddComponent<engine::ui::ContentScaler>();
  scaler->SetDesignResolution(UIWidgetUtils::DESIGN_RESOLUTION_X, UIWidgetUtils::DESIGN_RESOLUTION_Y);
  scaler->SetScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
  scaler->SetScreenMatchMode(engine::ui::ScreenMatchMode::MatchWidthOrHeight);
  designRatio = float(UIWidgetUtils::DESIGN_RESOLUTION_X) / float(UIWidgetUtils::DESIGN_RESOLUTION_Y);
  if (ISfxVolumeSource* audio = SfxSource() ? SfxSource()() : nullptr) {
    // The handler reports only later changes, so the present volume is copied first.
    stage->SetSoundVolume(audio->GetSfxVolume());
    audio->SetSfxVolumeChangedHandler([this](float value) { OnSfxVolumeChanged(value); });
  }
  stage->SetEventBlocker(this);
  keyListener = stage->AddKeyDownListener([this](engine::ui::InputContext& context) { OnKeyDown(context); });
}

void UIWidgetManager::OnRelease() {
  // The stage outlives scenes; it must not call into a manager that is gone.
  if (engine::ui::UIStage* stage = engine::ui::UIStage::Existing()) {
    // Another manager may have become the blocker since; only this one's own entry is cleared.
    if (stage->EventBlocker() == this) stage->SetEventBlocker(nullptr);
    stage->RemoveKeyDownListener(keyListener);
  }
  // The handler captured this object, so it must not stay with the source after release.
  if (ISfxVolumeSource* audio = SfxSource() ? SfxSource()() : nullptr) audio->SetSfxVolumeChangedHandler(nullptr);
  UIManager::OnRelease();
}

bool UIWidgetManager::IsTouchOnUI() {
  engine::ui::UIStage* stage = engine::ui::UIStage::Existing();
  return stage && stage->TouchTarget() != nullptr;
}

bool UIWidgetManager::WillBlockEvent() { return blockInput; }

void UIWidgetManager::OnKeyDown(engine::ui::InputContext& context) {
  if (context.keyCode == engine::KeyCode::Escape) ProcessEscapeButtonClicked();
}

void UIWidgetManager::OnSfxVolumeChanged(float value) {
  if (engine::ui::UIStage* stage = engine::ui::UIStage::Current()) stage->SetSoundVolume(value);
}

}  // namespace TamberGameFramework
