#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

float Time::DeltaTime() { return World::Current().GetClock().DeltaTime(); }
float Time::UnscaledDeltaTime() { return World::Current().GetClock().UnscaledDeltaTime(); }
float Time::FixedDeltaTime() { return Clock::kFixedDeltaTime; }
double Time::GameTime() { return World::Current().GetClock().GameTime(); }
double Time::UnscaledTime() { return World::Current().GetClock().UnscaledTime(); }
// Real time advances with the frames' unscaled durations, so a headless run
// with a fixed frame time sees the same clock every time.
double Time::RealtimeSinceStartup() { return World::Current().GetClock().UnscaledTime(); }
float Time::TimeScale() { return World::Current().GetClock().TimeScale(); }
void Time::SetTimeScale(float value) { World::Current().GetClock().SetTimeScale(value); }
void Time::SetPaused(PauseReason reason, bool paused) {
  if (World* world = World::CurrentOrNull()) world->GetClock().SetPaused(reason, paused);
}
bool Time::Paused() {
  const World* world = World::CurrentOrNull();
  return world && world->GetClock().Paused();
}
long long Time::FrameCount() { return World::Current().GetClock().FrameCount(); }

}  // namespace engine
