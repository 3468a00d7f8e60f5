// The game's application manager: it fits the screen and quality settings to
// the device, starts the advertising service, registers the three
// application states and creates the screen mediators.
#pragma once

#include "framework/core/AppManager.h"
#include "framework/utils/DeviceQuality.h"
#include "game/shared/ShadowSetting.h"

namespace huebox {

using TamberGameFramework::eDeviceQualityLevels;

class HueboxApp : public TamberGameFramework::AppManager {
 public:
  static constexpr const char* kShadowKey = ShadowSetting::kKey;

  // The global application manager as the game's; null without one.
  static HueboxApp* GetThis();

  eDeviceQualityLevels DeviceQualityLevels() const { return deviceQualityLevels; }
  // Over the preference "shadow_enabled2"; an absent key reads as on.
  static bool ShadowEnabled();
  static void SetShadowEnabled(bool value);

  // The online leaderboard.
  void InitSubsystems() override;
  void InitializeStateMachines() override;
  void InitializeView() override;

 protected:
  void BeforeStart() override;

 private:
  eDeviceQualityLevels deviceQualityLevels = eDeviceQualityLevels::HIGH;
};

}  // namespace huebox
