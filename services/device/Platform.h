// The device's vibration for the game: a global singleton component with the
// vibration switch kept in the preferences ("vibrate_enabled", an int, on when
// above 0, default on). The switch reads and writes the preferences on every
// access; nothing is cached.
#pragma once

#include "framework/core/GlobalMonoSingleton.h"

namespace TamberGameFramework {

class Platform : public GlobalMonoSingleton<Platform> {
 public:
  static constexpr const char* kVibrateKey = "vibrate_enabled";

  bool VibrateEnabled() const;
  void SetVibrateEnabled(bool value);

  // The device's standard short vibration when the switch is on; nothing otherwise.
  void Vibrate();
};

}  // namespace TamberGameFramework
