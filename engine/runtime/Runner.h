// The one loop that runs a world: with a window (players, screenshot tests
// under SDL_VIDEODRIVER=offscreen) or headless with a fixed frame time (tests,
// the level bot, benchmarks). With a window it attaches the renderer to the
// GL context, feeds SDL events into the input system, tells the screen its
// size and sends pause and resume when the window loses or regains focus or
// is minimised. Headless, the renderer is the null backend and input comes
// only from synthetic calls.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Result.h"

namespace engine {

class World;
class Window;

struct RunOptions {
  bool headless = false;
  std::optional<long long> frames;         // stop after this many frames
  float headlessFrameTime = 1.0f / 60.0f;  // the fixed frame time of a headless run
  // With a window: steps of this many seconds instead of the real time that
  // passed, so recorded runs (screenshots) see the same game every time.
  std::optional<float> fixedFrameTime;
  std::string windowTitle = "Huebox";
  glm::ivec2 windowSize{450, 800};
  bool fitWindowToScreen = true;
  bool fullScreen = false;  // F11 and Alt+Enter switch it either way
  // With a window and a fixed frame time: world steps per presented frame on
  // average (2: twice as fast, 0.5: half as fast).
  double stepsPerPresent = 1.0;
  bool vsync = true;
  // With a window: at most this many frames a second (0: no cap). Vsync is
  // not honoured everywhere (virtual displays, some drivers); without a cap
  // such a run spins at full processor.
  int maxFps = 0;
  // With a window: refuse to run on a video driver that shows nothing
  // (offscreen, dummy) that SDL fell back to by itself, so that a player
  // without a display is told so instead of running unseen.
  bool refuseInvisibleFallback = false;
  // Called once the window (if any) exists, before the first frame.
  std::function<void(World&, Window*)> onStart;
  // Called after every frame, before it is presented.
  std::function<void(World&, Window*)> afterFrame;
  // Called after the last frame, before it is presented (screenshots).
  std::function<void(World&, Window*)> onLastFrame;
  // Called after the last frame, while the window still exists.
  std::function<void(World&, Window*)> onStop;
};

class Runner {
 public:
  explicit Runner(RunOptions options) : options(std::move(options)) {}
  // Empty after a normal end; the reason when no window could be made.
  Result<void> Run(World& world);

 private:
  Result<void> RunHeadless(World& world);
  Result<void> RunWindowed(World& world);
  bool Done(long long framesRun) const;

  RunOptions options;
};

}  // namespace engine
