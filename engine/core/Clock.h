// The world's frame clock: scaled and unscaled time, time scale, frame count
// and the fixed physics step. Read it through engine::Time.
#pragma once

namespace engine {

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
  bool InFixedStep() const { return inFixedStep; }

 private:
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double gameTime = 0.0;
  double unscaledTime = 0.0;
  double fixedAccumulator = 0.0;
  float timeScale = 1.0f;
  long long frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine
