// The window's own keys and cursor: F11 and Alt+Enter switch full screen
// either way, and the cursor hides after a few seconds without the mouse and
// comes back when it moves.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/WindowControls.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/TestWorld.h"

namespace {

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event MouseMotion(Uint32 timestamp) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.common.timestamp = timestamp;
  return e;
}

bool CursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

TEST(WindowControls, KeysSwitchFullScreenAndTheIdleCursorHides) {
  testing_support::TestWorld tw;
  testing_support::OffscreenGl gl;
  if (const std::string why = gl.Open(tw.world(), 90, 160); !why.empty()) GTEST_SKIP() << why;
  engine::WindowControls controls(*gl.Window());
  controls.HandleEvent(Key(SDLK_F11));
  EXPECT_TRUE(controls.FullScreen());
  controls.HandleEvent(Key(SDLK_RETURN, KMOD_LALT));
  EXPECT_FALSE(controls.FullScreen());
  controls.HandleEvent(Key(SDLK_RETURN));  // Enter alone is the game's
  SDL_Event repeat = Key(SDLK_F11);
  repeat.key.repeat = 1;  // a held key switches once
  controls.HandleEvent(repeat);
  EXPECT_FALSE(controls.FullScreen());

  controls.HandleEvent(MouseMotion(1000));
  controls.Tick(1000 + engine::WindowControls::kCursorHideMilliseconds - 1);
  EXPECT_TRUE(CursorShown());
  controls.Tick(1000 + engine::WindowControls::kCursorHideMilliseconds);
  EXPECT_FALSE(CursorShown());
  controls.HandleEvent(MouseMotion(9000));
  EXPECT_TRUE(CursorShown());
  controls.Tick(9500);
  EXPECT_TRUE(CursorShown());
}

}  // namespace
