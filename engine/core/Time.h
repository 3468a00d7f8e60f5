// Static access to the current world's clock, for code that asks "what time is it".
#pragma once

#include "engine/core/Clock.h"

namespace engine {

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static double GameTime();
  static double UnscaledTime();
  static double RealtimeSinceStartup();
  static float TimeScale();
  static void SetTimeScale(float value);
  // Holds or releases one reason for game time to stand still (Clock::SetPaused).
  static void SetPaused(PauseReason reason, bool paused);
  static bool Paused();
  static long long FrameCount();
};

}  // namespace engine
