// Keys, touches and gamepad controls as the game asks for them. Key values are
// SDL's key codes, so any key SDL knows can be asked for; the Android back
// key arrives as Escape, which is the game's back key.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

enum class KeyCode : std::int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = '0',
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 'a',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  // SDL's scancode-based codes: SDLK_RIGHT and so on.
  RightArrow = 0x4000004F,
  LeftArrow = 0x40000050,
  DownArrow = 0x40000051,
  UpArrow = 0x40000052,
  Home = 0x4000004A,
  End = 0x4000004D,
  LeftControl = 0x400000E0,
  LeftShift = 0x400000E1,
  RightControl = 0x400000E4,
  RightShift = 0x400000E5,
  F1 = 0x4000003A,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // render-resolution pixels from the lower left
  glm::vec2 deltaPosition{0.0f};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// In SDL's order (SDL_GameControllerButton / SDL_GameControllerAxis).
enum class GamepadButton {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

}  // namespace engine
