// The views of the game's four screens: each builds its root panel from its
// own component of the package "AllInOne" when it is first shown.
#pragma once

#include "framework/ui/UIWidgetView.h"

namespace Huebox {

class GameView : public TamberGameFramework::UIWidgetView {
 public:
  void OnCreate() override;
};

class SettingsView : public TamberGameFramework::UIWidgetView {
 public:
  void OnCreate() override;
};

class CustomizeView : public TamberGameFramework::UIWidgetView {
 public:
  void OnCreate() override;
};

class TipsView : public TamberGameFramework::UIWidgetView {
 public:
  void OnCreate() override;
};

}  // namespace Huebox
