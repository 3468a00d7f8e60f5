// The fixed physics step run from the frame clock.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace {

// Steps a test world through frames of chosen length and checks what the engine clock makes of
// them. A component counts its fixed steps and keeps the delta it read inside the last one; the
// tests compare that, and the clock's own totals, with the scaled and unscaled time that was fed
// in.
class FixedCounter : public engine::Component {
 public:
  int steps = 0;
  float lastDelta = 0.0f;

 protected:
  void FixedUpdate() override {
    ++steps;
    lastDelta = engine::Time::DeltaTime();
  }
};

TEST(Clock, FixedStepsFollowGameTime) {
  struct Case {
    int frames;
    float frameTime;
    float timeScale;
    int expectedSteps;
  };
  const Case cases[] = {
      {60, 1.0f / 60.0f, 1.0f, 50},  // one second of frames, 50 steps of 0.02 s
      {10, 0.02f, 1.0f, 10},
      {1, 1.0f, 1.0f, 8},  // a long frame is capped
      {60, 1.0f / 60.0f, 0.5f, 25},
      {60, 1.0f / 60.0f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    testing_support::TestWorld t;
    auto* counter = engine::SceneObject::Create("A")->AddComponent<FixedCounter>();
    engine::Time::SetTimeScale(c.timeScale);
    t.Step(c.frames, c.frameTime);
    EXPECT_EQ(counter->steps, c.expectedSteps) << c.frames << " frames of " << c.frameTime;
    // At time scale 0 no step runs and lastDelta keeps its initial 0, so the delta is compared
    // just when a step happened.
    if (counter->steps) {
      EXPECT_FLOAT_EQ(counter->lastDelta, 0.02f);
    }
  }
}

TEST(Clock, TimesAndFrameCount) {
  testing_support::TestWorld t;
  engine::Time::SetTimeScale(0.5f);
  t.Step(30, 1.0f / 60.0f);
  EXPECT_EQ(engine::Time::FrameCount(), 30);
  EXPECT_NEAR(engine::Time::UnscaledTime(), 0.5, 1e-6);
  // 30 frames of 1/60 s are 0.5 s unscaled, and half of that in game time.
  EXPECT_NEAR(engine::Time::GameTime(), 0.25, 1e-6);
  EXPECT_NEAR(engine::Time::DeltaTime(), 1.0f / 120.0f, 1e-6);
  EXPECT_NEAR(engine::Time::RealtimeSinceStartup(), 0.5, 1e-6);
}

}  // namespace
