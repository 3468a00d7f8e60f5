// The world's frame clock: scaled and unscaled time, time scale, frame count
// and the fixed physics step. Read it through engine::Time.
#pragma once

namespace engine {

// Why game time stands still: each reason is held and released on its own,
// and game time runs again only once none is held.
enum class PauseReason : unsigned { FullScreenAd = 1u << 0, WindowInactive = 1u << 1 };

class Clock {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr int kMaxFixedStepsPerFrame = 8;
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  // Starts frame N+1 with the real time that passed since the last one.
  void BeginFrame(float realDelta);
  // How many fixed steps this frame runs; the surplus beyond the cap is dropped.
  int TakeFixedSteps();
  void SetInFixedStep(bool value) { inFixedStep = value; }

  float DeltaTime() const { return inFixedStep ? kFixedDeltaTime : deltaTime; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime; }
  double GameTime() const { return gameTime; }
  double UnscaledTime() const { return unscaledTime; }
  float TimeScale() const { return timeScale; }
  void SetTimeScale(float value) { timeScale = value < 0.0f ? 0.0f : value; }
  long long FrameCount() const { return frameCount; }
  // While paused, frames still run (the interface and ads on real time) but
  // game time, frame routines on game time and physics do not advance.
  void SetPaused(PauseReason reason, bool paused);
  bool Paused() const { return pauseReasons != 0; }
  bool PausedFor(PauseReason reason) const { return (pauseReasons & unsigned(reason)) != 0; }
  bool InFixedStep() const { return inFixedStep; }

 private:
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double gameTime = 0.0;
  double unscaledTime = 0.0;
  double fixedAccumulator = 0.0;
  float timeScale = 1.0f;
  unsigned pauseReasons = 0;
  long long frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine
