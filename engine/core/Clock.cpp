/*
 * BeginFrame caps and scales real time and banks it as game time; TakeFixedSteps then spends the
 * bank in 0.02 s steps, so it belongs after BeginFrame.
 */
#include "engine/core/Clock.h"

#include <algorithm>

namespace engine {

void Clock::BeginFrame(float realDelta) {
  realDelta = std::max(realDelta, 0.0f);
  unscaledDeltaTime = realDelta;
  unscaledTime += realDelta;
  deltaTime = Paused() ? 0.0f : std::min(realDelta, kMaxDeltaTime) * timeScale;
  gameTime += deltaTime;
  fixedAccumulator += deltaTime;
  ++frameCount;
}

void Clock::SetPaused(PauseReason reason, bool paused) {
  if (paused) {
    pauseReasons |= unsigned(reason);
  } else {
    pauseReasons &= ~unsigned(reason);
  }
}

int Clock::TakeFixedSteps() {
  const double step = kFixedDeltaTime;
  // A small tolerance keeps 0.02 s frames from missing a step to rounding.
  int steps = 0;
  while (fixedAccumulator + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator -= step;
    ++steps;
  }
  // After a 1/3 s frame, eight steps spend 0.16 s and the 0.17 s left is cut to 0.02 s.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator = std::min(fixedAccumulator, step);
  return steps;
}

}  // namespace engine
