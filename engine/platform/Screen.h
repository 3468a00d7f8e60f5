// The screen as the game sees it. On a desktop the "display" is the window:
// the current resolution is the window's drawable size (portrait), and setting
// the screen resolution sets the size the game renders at, which is scaled up
// to the window as a phone renders a lower resolution to its full screen.
// Without a window the display is a fixed portrait size (720 x 1280).
// Process-wide; reset to its defaults when a world ends.
#pragma once

#include <glm/glm.hpp>

namespace engine {

// A rectangle in pixels: the origin at the lower left (GL's convention), then the size.
struct PixelRect {
  glm::ivec2 origin{0, 0};
  glm::ivec2 size{0, 0};
};

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;
};

class Screen {
 public:
  static constexpr glm::ivec2 kHeadlessSize{720, 1280};

  // The render resolution in pixels: the one set, else the current one.
  static int Width();
  static int Height();
  // The display: the game's frame inside the window's drawable (headless: kHeadlessSize).
  static Resolution CurrentResolution();
  // The game's frame keeps this width : height in any window: it is fitted
  // into the window, centred, and the rest is filled (pillarbox or letterbox).
  // 0 (the default) fills the whole window.
  static void SetFrameAspect(float widthOverHeight);
  static float FrameAspect();
  // The frame inside a box of that many pixels (a window, a drawable).
  static PixelRect FrameIn(glm::ivec2 box);
  // The physical monitor's desktop mode, where there is one (else the current resolution).
  static Resolution DisplayResolution();
  // Renders at width x height from now on; sizes below 1 are refused with a warning.
  static void SetResolution(int width, int height, bool fullScreen);
  // Forgets the set resolution, so the game renders at the current one again.
  static void ResetResolution();
  static bool FullScreen();
  static float Dpi();

  // Told by the runner when the window is made or resized.
  static void SetDisplay(glm::ivec2 drawableSize, glm::ivec2 monitorSize, float dpi, int refreshRate);
  // Told by the runner when the window goes (back to the headless display).
  static void ClearDisplay();
  // Asked to change full-screen mode by SetResolution; the runner installs it.
  using FullScreenHook = void (*)(bool fullScreen);
  static void SetFullScreenHook(FullScreenHook hook);
};

}  // namespace engine
