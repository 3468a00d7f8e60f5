// Screen state: the display size reported by the runner and the render size the game asked for.
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct ScreenState {
  glm::ivec2 display = Screen::kHeadlessSize;
  glm::ivec2 monitor{0, 0};
  glm::ivec2 requested{0, 0};
  float dpi = 96.0f;
  int refreshRate = 60;
  bool fullScreen = false;
  bool hasWindow = false;
  float frameAspect = 0.0f;
  Screen::FullScreenHook hook = nullptr;
};

ScreenState& State() {
  static ScreenState state = [] {
    // The game's settings last for one world; the next one starts as a new run would.
    World::AtWorldEnd([] {
      State().requested = {0, 0};
      State().fullScreen = false;
      State().frameAspect = 0.0f;
    });
    return ScreenState{};
  }();
  return state;
}

}  // namespace

int Screen::Width() {
  const auto& s = State();
  return s.requested.x > 0 ? s.requested.x : FrameIn(s.display).size.x;
}

int Screen::Height() {
  const auto& s = State();
  return s.requested.y > 0 ? s.requested.y : FrameIn(s.display).size.y;
}

Resolution Screen::CurrentResolution() {
  const auto& s = State();
  const glm::ivec2 frame = FrameIn(s.display).size;
  return {frame.x, frame.y, s.refreshRate};
}

void Screen::SetFrameAspect(float widthOverHeight) { State().frameAspect = std::max(widthOverHeight, 0.0f); }

float Screen::FrameAspect() { return State().frameAspect; }

PixelRect Screen::FrameIn(glm::ivec2 box) {
  const float aspect = State().frameAspect;
  box = glm::max(box, glm::ivec2(1));
  if (aspect <= 0.0f) return {{0, 0}, box};
  // Rounded down on both axes, so the frame is never wider than its aspect
  // (a framing rule that compares the aspect with the design's keeps its branch).
  const int height = std::max(1, std::min(box.y, int(std::floor(float(box.x) / aspect + 1e-3f))));
  const int width = std::max(1, std::min(box.x, int(std::floor(float(height) * aspect + 1e-3f))));
  return {{(box.x - width) / 2, (box.y - height) / 2}, {width, height}};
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
  s.requested = {width, height};
  if (s.fullScreen != fullScreen) {
    s.fullScreen = fullScreen;
    if (s.hook) s.hook(fullScreen);
  }
}

void Screen::ResetResolution() { State().requested = {0, 0}; }

bool Screen::FullScreen() { return State().fullScreen; }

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
