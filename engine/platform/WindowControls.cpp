/*
 * Turns SDL events and a per-frame clock into full-screen switching and cursor hiding. HandleEvent
 * records the time of mouse activity and the focus state, and Tick compares that time with the
 * current one to hide the cursor. Both change the cursor through ShowCursor, which remembers what
 * was last set.
 */
#include "engine/platform/WindowControls.h"

#include <SDL.h>

#include "engine/platform/Window.h"

namespace engine {

void WindowControls::SetFullScreen(bool value) {
  fullScreen = value;
  window.SetFullScreen(value);
}

void WindowControls::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      // Holding the key down sends repeats, which would flip full screen back and forth.
      if (event.key.repeat) return;
      const SDL_Keycode key = event.key.keysym.sym;
      const bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT);
      if (key == SDLK_F11 || altEnter) SetFullScreen(!fullScreen);
      return;
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      lastMouseActivity = event.common.timestamp;
      sawActivity = true;
      ShowCursor(true);
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        hasFocus = false;
        ShowCursor(true);  // other windows keep their cursor
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        hasFocus = true;
        // Regaining focus starts the countdown afresh, so the cursor does not vanish at once.
        lastMouseActivity = event.common.timestamp;
        sawActivity = true;
      }
      return;
    default: return;
  }
}

void WindowControls::Tick(std::uint32_t now) {
  // With no activity yet, the countdown starts at the first tick rather than at time 0, which may
  // already be long past.
  if (!sawActivity) {
    lastMouseActivity = now;
    sawActivity = true;
  }
  // Unsigned subtraction still gives the right interval when the millisecond counter wraps around.
  if (hasFocus && cursorShown && now - lastMouseActivity >= kCursorHideMilliseconds) ShowCursor(false);
}

void WindowControls::ShowCursor(bool show) {
  if (show == cursorShown) return;
  cursorShown = show;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine
