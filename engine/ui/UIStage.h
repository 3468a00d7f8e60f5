// The UI stage: the single receiver of UI input and the owner of the logical
// screen. Each frame, at the start (before the components update), it asks the
// event blocker whether to take input at all, then turns the queued touches,
// mouse moves and keys into presses, clicks, list drags and key-down calls.
// After the update it advances transitions, animated values and timers on
// unscaled time. A renderer asks it for the frame's draw list.
//
// Input arrives in screen pixels (x right, y down) through OnTouch,
// OnMouseMove and OnKeyDown, from the engine's input system (pulled at the
// start of each frame) or a test. The stage follows the render resolution.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WeakRef.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EngineInputFeed.h"
#include "engine/ui/StageTouchRouter.h"
#include "engine/ui/Ticker.h"
#include "engine/ui/Timers.h"
#include "engine/ui/UIComponent.h"

namespace engine::ui {

class FontLibrary;
class ContentScaler;

// The engine's touch phases (engine/input/KeyCode.h).
using TouchPhase = engine::TouchPhase;

struct InputContext {
  KeyCode keyCode = KeyCode::None;  // Escape also for the device's back button
  // Set by a key listener that has taken the key: the listeners after it are not called.
  bool handled = false;
  int touchId = -1;
  glm::vec2 position{0.0f};  // logical screen
};

// Asked at the start of every frame's input handling: true drops that frame's
// touch, mouse and key input.
class IEventBlocker {
 public:
  virtual ~IEventBlocker() = default;
  virtual bool WillBlockEvent() = 0;
};

class UIStage : public EngineSystem {
 public:
  UIStage();
  ~UIStage() override;

  // The current world's stage (made on first use); null without a world.
  static UIStage* Current();
  // The current world's stage if it has one; never makes one.
  static UIStage* Existing();

  // The scene object the stage lives on; content scalers go here.
  SceneObject* GetSceneObject();

  // --- screen ---
  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return screenWidth; }
  int ScreenHeight() const { return screenHeight; }
  // Screen pixels per logical unit, from the content scaler (1 without one).
  float ContentScale();
  // The logical screen: the root of every panel's UI.
  UIComponent& Root();
  float RootWidth();
  float RootHeight();
  glm::vec2 ScreenToRoot(glm::vec2 screen);

  // --- panels ---
  void AttachPanel(const UIComponentPtr& ui, int sortingOrder);
  void DetachPanel(UIComponent* ui);
  void SetPanelSortingOrder(UIComponent* ui, int sortingOrder);

  // --- input ---
  void OnTouch(int id, glm::vec2 screenPosition, TouchPhase phase);
  void OnMouseMove(glm::vec2 screenPosition);
  void OnKeyDown(int keyCode);
  // The element under the finger or pointer, or null when it is over no UI.
  UIElement* TouchTarget() const;
  // Listeners are called in the order they were added; `first` puts this one
  // before those already there (an overlay that takes the back key before the
  // screens under it).
  int AddKeyDownListener(std::function<void(InputContext&)> listener, bool first = false);
  void RemoveKeyDownListener(int id);
  void SetEventBlocker(IEventBlocker* blocker) { eventBlocker = blocker; }
  IEventBlocker* EventBlocker() const { return eventBlocker; }
  // Handles the queued input now (the world does it at the start of each frame).
  void ProcessInput();
  // Touch-move and touch-end listeners of the whole stage, and element drags.
  StageTouchRouter& TouchRouter() { return touchRouter; }

  // --- sound ---
  float SoundVolume() const { return soundVolume; }
  void SetSoundVolume(float value) { soundVolume = value; }
  // Whoever plays the UI's sounds (the audio system) installs itself here.
  void SetSoundPlayer(std::function<void(const std::string& sound, float volume)> player) {
    soundPlayer = std::move(player);
  }
  void PlaySound(const std::string& sound, float volumeScale = 1.0f);

  // --- time ---
  Timers& GetTimers() { return timers; }
  void AddTicker(std::weak_ptr<ITicker> ticker);
  // Advances tickers and timers (the world does it after each frame's update).
  void Advance(float dt);

  // --- drawing ---
  TextureStore& Textures() { return textures; }
  FontLibrary& Fonts();
  void BuildDrawList(DrawList& out, int framebufferWidth, int framebufferHeight);
  void Render(IUiRenderer& renderer, int framebufferWidth, int framebufferHeight);

  int Order() const override { return -100; }
  void OnFrameBegin() override;
  void OnAfterUpdate() override;

 private:
  struct PendingInput {
    enum Kind { Touch, Mouse, Key } kind;
    int id = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
    int keyCode = 0;
  };
  void HandleTouch(const PendingInput& input);
  void CancelPress();
  UIElement* HitTest(glm::vec2 rootPosition);
  void UpdateRootSize();

  WeakRef<SceneObject> sceneObject;
  std::shared_ptr<UIComponent> root;
  int screenWidth = 720;
  int screenHeight = 1280;

  std::vector<PendingInput> queue;
  std::vector<PendingInput> spareQueue;  // the last pass's emptied events, kept for their room
  std::weak_ptr<UIElement> touchTarget;
  bool clearTargetNextFrame = false;
  int activeTouch = -1;
  std::weak_ptr<UIElement> pressTarget;
  std::weak_ptr<UIElement> dragList;
  glm::vec2 dragStart{0.0f};
  float dragScrollStart = 0.0f;
  bool dragging = false;
  std::vector<std::pair<int, std::function<void(InputContext&)>>> keyListeners;
  int nextListenerId = 1;
  IEventBlocker* eventBlocker = nullptr;
  StageTouchRouter touchRouter;

  float soundVolume = 1.0f;
  std::function<void(const std::string&, float)> soundPlayer;

  Timers timers;
  struct TickerEntry {
    std::weak_ptr<ITicker> ticker;
    long long addedFrame;
  };
  std::vector<TickerEntry> tickers;
  std::vector<TickerEntry> tickersTicking;  // the frame's list while it ticks

  TextureStore textures;
  std::unique_ptr<FontLibrary> fonts;
  EngineInputFeed inputFeed;
};

}  // namespace engine::ui
