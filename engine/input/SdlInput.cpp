// The SDL side of input: events to raw input, gamepads and rumble.
#include <SDL.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

// Window points (y down) into the game's frame inside the window, in screen pixels (y up).
glm::vec2 FromWindowPoint(glm::vec2 p, glm::ivec2 windowSize) {
  const PixelRect frame = Screen::FrameIn(windowSize);
  // At least 1 in each direction, so an empty frame does not divide by zero.
  const glm::vec2 size = glm::max(glm::vec2(frame.size), glm::vec2(1.0f));
  const float x = p.x - float(frame.origin.x);
  // The frame's origin is measured from the window's bottom. In a window 600 high with origin y
  // 100, a point at y 450 lies 600 - 450 - 100 = 50 above the frame's lower edge. Points outside
  // the frame are not clamped.
  const float yUp = float(windowSize.y) - p.y - float(frame.origin.y);
  return {x * float(Screen::Width()) / size.x, yUp * float(Screen::Height()) / size.y};
}

glm::vec2 FromWindow(int x, int y, glm::ivec2 windowSize) { return FromWindowPoint({float(x), float(y)}, windowSize); }

glm::vec2 FromNormalised(float x, float y, glm::ivec2 windowSize) {
  // SDL gives finger positions as fractions of the window, so they are scaled to window points
  // first.
  return FromWindowPoint({x * float(windowSize.x), y * float(windowSize.y)}, windowSize);
}

KeyCode KeyFromSdl(SDL_Keycode key) {
  if (key == SDLK_AC_BACK) return KeyCode::Escape;  // the Android back key is the game's back key
  return KeyCode(key);
}

}  // namespace

// Runs whenever an entry of gamepads is erased or replaced, so the map owns the open controllers.
void Input::GamepadCloser::operator()(void* controller) const {
  SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
}

// Finds the touch id of an SDL finger, or -1 if it has none and create is false. An id stays
// reserved until HandleSdlEvent erases the slot on release.
int Input::FingerSlot(std::int64_t sdlFinger, bool create) {
  if (const auto it = fingerSlots.find(sdlFinger); it != fingerSlots.end()) return it->second;
  if (!create) return -1;
  // The lowest id no touch uses, as phones number their fingers.
  int id = 0;
  // Both checks are needed: the slots cover presses still in the queue, and FindTouch covers
  // touches whose slot is erased but which are still listed. If fingers 0 and 1 are down and 0
  // lifts, a finger pressed before the touch list catches up gets 2.
  while (FindTouch(id) ||
         std::any_of(fingerSlots.begin(), fingerSlots.end(), [id](const auto& e) { return e.second == id; })) {
    ++id;
  }
  fingerSlots[sdlFinger] = id;
  return id;
}

void Input::HandleSdlEvent(const SDL_Event& event, glm::ivec2 windowSize) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also makes mouse events out of touches; taking those too would report each finger
      // twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      const glm::vec2 p = FromWindow(event.button.x, event.button.y, windowSize);
      MouseMove(p);
      // The mouse is touch 0 unless a finger already has that id.
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        TouchDown(FingerSlot(-1, true), p);
      } else if (const int id = FingerSlot(-1, false); id >= 0) {
        // The id is read before the slot is erased, and a release without a known press queues no
        // touch event.
        TouchUp(id, p);
        fingerSlots.erase(-1);
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      const glm::vec2 p = FromWindow(event.motion.x, event.motion.y, windowSize);
      MouseMove(p);
      // A touch moves only while the button is held; otherwise just the mouse position changes.
      if (const int id = FingerSlot(-1, false); id >= 0) TouchMove(id, p);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The reverse case: touches SDL makes from the mouse, which the mouse branches already
      // handle.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      const glm::vec2 p = FromNormalised(event.tfinger.x, event.tfinger.y, windowSize);
      // Finger ids of SDL are never -1 in practice; the mouse uses that key.
      const std::int64_t finger =
          std::int64_t(event.tfinger.fingerId) == -1 ? -2 : std::int64_t(event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        TouchDown(FingerSlot(finger, true), p);
      } else if (const int id = FingerSlot(finger, false); id >= 0) {
        if (event.type == SDL_FINGERMOTION) {
          TouchMove(id, p);
        } else {
          TouchUp(id, p);
          fingerSlots.erase(finger);
        }
      }
      return;
    }
    case SDL_KEYDOWN:
      // The system's key repeat is dropped, so a held key is queued once.
      if (!event.key.repeat) KeyDown(KeyFromSdl(event.key.keysym.sym));
      return;
    case SDL_KEYUP: KeyUp(KeyFromSdl(event.key.keysym.sym)); return;
    case SDL_TEXTINPUT: TextInput(event.text.text); return;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device SDL passes a device index, for a removed one the instance id. The map
      // is keyed by instance id, so removal finds its entry.
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
        // A pad that OpenGamepads already opened may be announced again. SDL counts opens, and
        // reset closes the earlier one, so one open remains.
        gamepads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))].reset(c);
      }
      return;
    case SDL_CONTROLLERDEVICEREMOVED: gamepads.erase(event.cdevice.which); return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      // Buttons beyond the enum are ignored, as Index would otherwise turn them into button 0.
      if (event.cbutton.button >= std::uint8_t(GamepadButton::Count)) return;
      const auto b = GamepadButton(event.cbutton.button);
      event.type == SDL_CONTROLLERBUTTONDOWN ? GamepadButtonDown(b) : GamepadButtonUp(b);
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (event.caxis.axis >= std::uint8_t(GamepadAxis::Count)) return;
      // SDL's range is lopsided: 32767 gives 1, but -32768 gives slightly less than -1, which
      // GamepadAxisMotion clamps.
      GamepadAxisMotion(GamepadAxis(event.caxis.axis), float(event.caxis.value) / 32767.0f);
      return;
    }
    default: return;
  }
}

void Input::OpenGamepads() {
  // Without the controller subsystem there is nothing to list or open.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
      gamepads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))].reset(c);
    }
  }
}

// Closing calls into SDL, so this belongs before SDL shuts down.
void Input::CloseGamepads() { gamepads.clear(); }

namespace {

bool RumbleController(void* handle, float lowFrequency, float highFrequency, int milliseconds) {
  // Clamping comes before the conversion, since a float outside the range of Uint16 has no defined
  // result. A strength of 0.4 becomes 26214.
  auto strength = [](float v) { return Uint16(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
  return SDL_GameControllerRumble(static_cast<SDL_GameController*>(handle), strength(lowFrequency),
                                  strength(highFrequency), Uint32(std::max(milliseconds, 0))) == 0;
}

}  // namespace

bool Input::Rumble(float lowFrequency, float highFrequency, int milliseconds) {
  if (gamepads.empty()) return false;
  // The map is unordered, so with several pads connected which one is first is arbitrary.
  return RumbleController(gamepads.begin()->second.get(), lowFrequency, highFrequency, milliseconds);
}

int Input::RumbleAll(float lowFrequency, float highFrequency, int milliseconds) {
  int rumbled = 0;
  for (const auto& [id, controller] : gamepads) {
    // A pad that cannot rumble is not counted and does not stop the others.
    if (RumbleController(controller.get(), lowFrequency, highFrequency, milliseconds)) ++rumbled;
  }
  return rumbled;
}

}  // namespace engine
