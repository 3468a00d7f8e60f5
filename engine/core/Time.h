// Static access to the current world's clock, for code that asks "what time is it".
#pragma once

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
  static long long FrameCount();
};

}  // namespace engine
