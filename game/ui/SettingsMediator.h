// The settings popup: switches for music, sound, vibration and shadows, each
// written to its setting the moment it changes, titled ON or OFF in the
// current language, and a privacy button that opens the privacy note.
#pragma once

#include "framework/ui/UIWidgetMediator.h"
#include "game/ui/AllInOneBindings.h"

namespace huebox {

class SettingsMediator : public TamberGameFramework::UIWidgetMediator {
 public:
  // Opened by the privacy button, relative to the content folder.
  static constexpr const char* kPrivacyPage = "UIs/Privacy.html";

  void OnInstance() override;
  void BindView(TamberGameFramework::UIView* view) override;
  void OnShowView(TamberGameFramework::UIView* view) override;
  void Localize() override;

  AllInOne::UI_SettingsView* NativeView() const { return nativeView; }
  // The closed view's widgets go with it: forget them before the base forgets the view.
  void UnbindView(TamberGameFramework::UIView* view) override {
    nativeView = nullptr;
    UIWidgetMediator::UnbindView(view);
  }

 private:
  void HandleShowSettingsViewEvent(TamberGameFramework::BaseEvent& evt);
  void OnPrivacyButtonClicked();
  void OnMusicStateChanged();
  void OnSoundStateChanged();
  void OnVibrateStateChanged();
  void OnShadowToggleStateChanged();

  AllInOne::UI_SettingsViewInner* Inner() const;

  AllInOne::UI_SettingsView* nativeView = nullptr;
};

}  // namespace huebox
