// What a desktop player expects of a game window, apart from the game:
// F11 and Alt+Enter switch full screen on and off, and the mouse cursor
// hides after a few seconds without movement and comes back when it moves.
#pragma once

#include <cstdint>

union SDL_Event;

namespace engine {

class Window;

class WindowControls {
 public:
  static constexpr std::uint32_t kCursorHideMilliseconds = 3000;

  explicit WindowControls(Window& window) : window(window) {}
  void SetFullScreen(bool value);
  bool FullScreen() const { return fullScreen; }
  // Every SDL event of the window, before the game's input sees it.
  void HandleEvent(const SDL_Event& event);
  // Once a frame, with SDL's milliseconds.
  void Tick(std::uint32_t nowMilliseconds);

 private:
  void ShowCursor(bool show);

  Window& window;
  bool fullScreen = false;
  bool cursorShown = true;
  bool hasFocus = true;
  std::uint32_t lastMouseActivity = 0;
  bool sawActivity = false;
};

}  // namespace engine
