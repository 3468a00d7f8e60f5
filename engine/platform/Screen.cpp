// Screen state: the display size reported by the runner and the render size the game asked for.
#include "engine/platform/Screen.h"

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
  Screen::FullScreenHook hook = nullptr;
};

ScreenState& State() {
  static ScreenState state = [] {
    // The game's settings last for one world; the next one starts as a new run would.
    World::AtWorldEnd([] {
      State().requested = {0, 0};
      State().fullScreen = false;
    });
    return ScreenState{};
  }();
  return state;
}

}  // namespace

int Screen::Width() {
  const auto& s = State();
  return s.requested.x > 0 ? s.requested.x : s.display.x;
}

int Screen::Height() {
  const auto& s = State();
  return s.requested.y > 0 ? s.requested.y : s.display.y;
}

Resolution Screen::CurrentResolution() {
  const auto& s = State();
  return {s.display.x, s.display.y, s.refreshRate};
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
