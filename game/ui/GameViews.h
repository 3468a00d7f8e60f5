// The views of the game's four screens: each builds its root panel from its
// own component of the package "AllInOne" when it is first shown, and fits it
// to the logical screen again whenever the screen's size changes (a resized
// window, a rotated or folded device).
#pragma once

#include "framework/ui/UIWidgetView.h"

namespace huebox {

class GameScreenView : public TamberGameFramework::UIWidgetView {
 public:
  void Update() override;
};

class GameView : public GameScreenView {
 public:
  void OnCreate() override;
};

class SettingsView : public GameScreenView {
 public:
  void OnCreate() override;
};

class CustomizeView : public GameScreenView {
 public:
  void OnCreate() override;
};

class TipsView : public GameScreenView {
 public:
  void OnCreate() override;
};

}  // namespace huebox
