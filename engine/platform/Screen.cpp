// Screen state: the display size reported by the runner and the render size the game asked for.
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// What the window reports about the display; it outlives worlds.
struct ScreenState {
  glm::ivec2 display = Screen::kHeadlessSize;
  glm::ivec2 monitor{0, 0};
  float dpi = 96.0f;
  int refreshRate = 60;
  bool hasWindow = false;
  Screen::FullScreenHook hook = nullptr;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

// What the game asked for; the next world starts as a new run would.
struct ScreenChoices final : WorldService {
  glm::ivec2 requested{0, 0};
  bool fullScreen = false;
  float frameAspect = 0.0f;
  // The last frame worked out (asked for many times a frame, mostly of the display).
  glm::ivec2 lastBox{0, 0};
  float lastAspect = -1.0f;
  PixelRect lastFrame;
};

ScreenChoices& Choices() { return CurrentWorldService<ScreenChoices>(); }

}  // namespace

int Screen::Width() {
  const ScreenChoices& choices = Choices();
  return choices.requested.x > 0 ? choices.requested.x : FrameIn(State().display).size.x;
}

int Screen::Height() {
  const ScreenChoices& choices = Choices();
  return choices.requested.y > 0 ? choices.requested.y : FrameIn(State().display).size.y;
}

Resolution Screen::CurrentResolution() {
  const auto& s = State();
  const glm::ivec2 frame = FrameIn(s.display).size;
  return {frame.x, frame.y, s.refreshRate};
}

void Screen::SetFrameAspect(float widthOverHeight) { Choices().frameAspect = std::max(widthOverHeight, 0.0f); }

float Screen::FrameAspect() { return Choices().frameAspect; }

PixelRect Screen::FrameIn(glm::ivec2 box) {
  ScreenChoices& choices = Choices();
  const float aspect = choices.frameAspect;
  box = glm::max(box, glm::ivec2(1));
  if (aspect <= 0.0f) return {{0, 0}, box};
  if (box == choices.lastBox && aspect == choices.lastAspect) return choices.lastFrame;
  // Rounded down on both axes, so the frame is never wider than its aspect
  // (a framing rule that compares the aspect with the design's keeps its branch).
  const int height = std::max(1, std::min(box.y, int(std::floor(float(box.x) / aspect + 1e-3f))));
  const int width = std::max(1, std::min(box.x, int(std::floor(float(height) * aspect + 1e-3f))));
  choices.lastBox = box;
  choices.lastAspect = aspect;
  choices.lastFrame = {{(box.x - width) / 2, (box.y - height) / 2}, {width, height}};
  return choices.lastFrame;
}

Resolution Screen::DisplayResolution() {
  const auto& s = State();
  if (s.monitor.x > 0 && s.monitor.y > 0) return {s.monitor.x, s.monitor.y, s.refreshRate};
  return CurrentResolution();
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
  if (width < 1 || height < 1) {
    Debug::LogWarning(fmt::format("Screen::SetResolution: {} x {} is not a valid resolution", width, height));
    return;
  }
  auto& s = State();
  Choices().requested = {width, height};
  if (Choices().fullScreen != fullScreen) {
    Choices().fullScreen = fullScreen;
    if (s.hook) s.hook(fullScreen);
  }
}

void Screen::ResetResolution() { Choices().requested = {0, 0}; }

bool Screen::FullScreen() { return Choices().fullScreen; }

float Screen::Dpi() { return State().dpi; }

void Screen::SetDisplay(glm::ivec2 drawableSize, glm::ivec2 monitorSize, float dpi, int refreshRate) {
  auto& s = State();
  if (drawableSize.x > 0 && drawableSize.y > 0) s.display = drawableSize;
  s.monitor = monitorSize;
  if (dpi > 0.0f) s.dpi = dpi;
  if (refreshRate > 0) s.refreshRate = refreshRate;
  s.hasWindow = true;
}

void Screen::ClearDisplay() {
  auto& s = State();
  s.display = kHeadlessSize;
  s.monitor = {0, 0};
  s.hasWindow = false;
}

void Screen::SetFullScreenHook(FullScreenHook hook) { State().hook = hook; }

}  // namespace engine
