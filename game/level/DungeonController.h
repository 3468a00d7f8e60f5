// The level controller of normal play: it plays the stored current level,
// frames the camera on it, darkens dark levels (except on LOW devices), and
// on a win advances the stored level and posts the won level as the score.
#pragma once

#include <cstdint>

#include "framework/utils/DeviceQuality.h"
#include "game/level/LevelController.h"
#include "game/shared/lighting/LightHandle.h"

namespace huebox {

class DungeonController : public LevelController {
 public:
  TamberGameFramework::LightHandle mainLight;

  void OnInit() override;
  void LoadExtra(const std::string& id) override;
  bool GameWin() override;

 protected:
  // Reports a won level's number to the leaderboard.
  virtual void PostScore(std::int32_t score);
  // The application's device class; HIGH without an application.
  virtual TamberGameFramework::eDeviceQualityLevels DeviceQuality() const;
};

}  // namespace huebox
