// The world's input state, advanced once per frame (OnFrameBegin, before any
// component runs). Everything arrives as raw events through one path: the
// runner turns SDL events into them (HandleSdlEvent) and tests and the level
// bot call the same operations directly (TouchDown, KeyDown, ...), so a
// synthetic swipe is indistinguishable from a real one.
//
// Phases: a touch is Began in the frame its press is seen, then Moved or
// Stationary, then Ended or Canceled for one frame, after which it is gone.
// A press and release inside one frame are spread over two frames, so no
// phase is ever skipped; the same holds for keys and gamepad buttons.
// On a desktop the left mouse button is touch 0.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/input/KeyCode.h"

union SDL_Event;

namespace engine {

class Input : public EngineSystem {
 public:
  static constexpr int kMouseTouchId = 0;

  // One raw event as it was applied to the state of a frame.
  enum class Kind : std::uint8_t {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    KeyDown,
    KeyUp,
    ButtonDown,
    ButtonUp,
    Axis,
    Mouse,
    Frame
  };
  struct Event {
    Kind kind;
    int code = 0;  // touch id, key code, button or axis
    glm::vec2 position{0.0f};
    float value = 0.0f;
    bool operator==(const Event&) const = default;
  };
  // Sees the events that made each frame's state, in the order applied
  // (an empty list for a frame without input). Recordings are made from it.
  using FrameObserver = std::function<void(const std::vector<Event>&)>;
  // Gives each frame's events instead of the live queue, which is then
  // dropped: a recording played back cannot be disturbed by the player.
  using FrameSource = std::function<std::vector<Event>()>;
  void SetFrameObserver(FrameObserver observer) { frameObserver = std::move(observer); }
  void SetFrameSource(FrameSource source) { frameSource = std::move(source); }

  Input();
  ~Input() override;

  // The current world's input (made on first use).
  static Input& Current();

  int Order() const override { return -1000; }
  void OnFrameBegin() override { Advance(); }
  // Applies the events queued since the last frame; OnFrameBegin calls it.
  void Advance();

  // --- raw events (the SDL backend, tests and bots) ---
  void TouchDown(int id, glm::vec2 position);
  void TouchMove(int id, glm::vec2 position);
  void TouchUp(int id, glm::vec2 position);
  void TouchCancel(int id);
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void GamepadButtonDown(GamepadButton button);
  void GamepadButtonUp(GamepadButton button);
  void GamepadAxisMotion(GamepadAxis axis, float value);  // -1 to 1 (triggers 0 to 1)
  void MouseMove(glm::vec2 position);
  // Text typed (UTF-8), for text fields; it reads as this frame's TypedText
  // from the next frame on.
  void TextInput(const std::string& utf8) { pendingText += utf8; }
  // A whole tap or swipe for bots: down now, moved in steps over the next
  // frames, up after the last; returns at once (the events are queued per frame).
  void QueueSwipe(int id, glm::vec2 from, glm::vec2 to, int frames);

  // Translates one SDL event; windowSize is the window in SDL's (mouse) units.
  void HandleSdlEvent(const SDL_Event& event, glm::ivec2 windowSize);
  // Opens the gamepads SDL already knows, then follows hot-plugging.
  void OpenGamepads();
  void CloseGamepads();
  // Rumbles the first gamepad; false when none is connected or it cannot.
  bool Rumble(float lowFrequency, float highFrequency, int milliseconds);
  // Rumbles every connected gamepad; answers how many did.
  int RumbleAll(float lowFrequency, float highFrequency, int milliseconds);

  // --- state this frame ---
  int TouchCount() const { return int(touches.size()); }
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& Touches() const { return touches; }
  bool GetKey(KeyCode key) const { return keysHeld.count(key) > 0; }
  bool GetKeyDown(KeyCode key) const { return keysDown.count(key) > 0; }
  bool GetKeyUp(KeyCode key) const { return keysUp.count(key) > 0; }
  bool AnyKey() const { return !keysHeld.empty(); }
  bool AnyKeyDown() const { return !keysDown.empty(); }
  // Mouse button 0 is touch 0.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  glm::vec2 MousePosition() const { return mousePosition; }
  const std::string& TypedText() const { return typedText; }
  bool GetGamepadButton(GamepadButton b) const { return buttonsHeld[Index(b)]; }
  bool GetGamepadButtonDown(GamepadButton b) const { return buttonsDown[Index(b)]; }
  bool GetGamepadButtonUp(GamepadButton b) const { return buttonsUp[Index(b)]; }
  float GetGamepadAxis(GamepadAxis axis) const;
  bool GamepadConnected() const { return !gamepads.empty(); }

 private:
  // Applies one event; false when it must wait for the next frame.
  bool Apply(const Event& event);
  Touch* FindTouch(int id);
  int FingerSlot(std::int64_t sdlFinger, bool create);
  static std::size_t Index(GamepadButton b) { return std::size_t(b) < buttonsCount ? std::size_t(b) : 0; }
  static constexpr std::size_t buttonsCount = std::size_t(GamepadButton::Count);

  void ApplyQueued(std::vector<Event>& applied);

  std::deque<Event> queue;
  std::vector<Event> appliedThisFrame;
  FrameObserver frameObserver;
  FrameSource frameSource;
  bool warnedOfMismatch = false;
  std::vector<Touch> touches;
  std::unordered_set<int> touchesChanged;  // began or ended this frame
  std::unordered_set<KeyCode> keysHeld, keysDown, keysUp;
  std::array<bool, buttonsCount> buttonsHeld{}, buttonsDown{}, buttonsUp{};
  std::array<float, std::size_t(GamepadAxis::Count)> axes{};
  glm::vec2 mousePosition{0.0f};
  std::string pendingText, typedText;
  std::unordered_map<std::int64_t, int> fingerSlots;  // SDL finger id -> touch id
  struct GamepadCloser {
    void operator()(void* controller) const;
  };
  std::unordered_map<int, std::unique_ptr<void, GamepadCloser>> gamepads;  // by SDL joystick instance id
};

}  // namespace engine
