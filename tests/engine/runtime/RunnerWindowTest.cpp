// The windowed frame loop on an offscreen display: its frame cap, the pause
// while the window is inactive, and a display nobody sees when it is asked for.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/runtime/Runner.h"

namespace {

class RunnerWindow : public testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  engine::World world;
};

void PushWindowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = Uint8(id);
  SDL_PushEvent(&event);
}

TEST_F(RunnerWindow, TheFrameCapHoldsTheFrameRateWhereVsyncIsMissing) {
  engine::RunOptions options;
  options.frames = 15;
  options.maxFps = 30;
  long long frames = 0;
  options.afterFrame = [&](engine::World&, engine::Window*) { ++frames; };
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(engine::Runner(options).Run(world));
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(frames, 15);
  // Offscreen, vsync is not honoured: uncapped, 15 frames take a few milliseconds.
  EXPECT_GE(wall.count(), 14.0 / 30.0) << "15 frames at a cap of 30 a second";
}

TEST_F(RunnerWindow, GameTimeStandsStillWhileTheWindowIsInactive) {
  engine::RunOptions options;
  options.frames = 14;
  options.fixedFrameTime = 1.0f / 60.0f;
  std::vector<double> gameTime;
  options.afterFrame = [&](engine::World& w, engine::Window*) {
    gameTime.push_back(w.GetClock().GameTime());
    if (gameTime.size() == 4) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    if (gameTime.size() == 8) PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    if (gameTime.size() == 10) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  };
  ASSERT_TRUE(engine::Runner(options).Run(world));
  ASSERT_EQ(gameTime.size(), 14u);
  EXPECT_GT(gameTime[3], gameTime[2]);
  EXPECT_EQ(gameTime[9], gameTime[3]) << "game time ran on in an inactive window";
  EXPECT_GT(gameTime[11], gameTime[10]) << "game time goes on with the focus back";
  EXPECT_FALSE(world.GetClock().Paused());
}

// The refusal itself, where SDL falls back to "offscreen" on its own, is the
// executable's test huebox.invisible_fallback (SDL leaks in the failed probes).
TEST_F(RunnerWindow, AnOffscreenDriverThatWasAskedForIsUsed) {
  engine::RunOptions options;
  options.frames = 1;
  options.refuseInvisibleFallback = true;
  EXPECT_TRUE(engine::Runner(options).Run(world));
}

}  // namespace
