// An on-screen analogue stick over a UI component with the children
// "joystick" (the knob, a button with a selected state), "joystick_center"
// (the base) and "joystick_touch" (the area that takes the first touch). It
// reports x to the right, y upwards and a strength through begin, move and
// end callbacks. Joysticks are pooled; From takes one and connects it.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Tween.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIComponent.h"
#include "framework/core/PoolableClass.h"

namespace TamberGameFramework {

enum class eJoystickStyles { HIDDEN = 0, ALWAYS_SHOW = 1 };

class UIWidgetJoystick : public PoolableClass {
 public:
  using Callback = std::function<void(float x, float y, float strength, UIWidgetJoystick* joystick)>;
  static constexpr float HIDDEN_ALPHA = 0.5f;
  static constexpr float VISIBLE_ALPHA = 1.0f;

  ~UIWidgetJoystick() override;

  static std::unique_ptr<UIWidgetJoystick> From(const engine::ui::UIComponentPtr& native);
  void Connect(const engine::ui::UIComponentPtr& joystick);
  void Disconnect();

  UIWidgetJoystick* SetBeginCallback(Callback callback);
  UIWidgetJoystick* SetMoveCallback(Callback callback);
  UIWidgetJoystick* SetEndCallback(Callback callback);
  void SetRadius(float value) { radius = value; }
  void SetJoyEffectValue(float val) { effectRadius = val; }
  void SetStyle(eJoystickStyles value);

  float Radius() const { return radius; }
  int TouchId() const { return touchId; }
  bool Returning() const { return tweener.IsActive(); }
  engine::ui::UIComponent* Native() const { return nativeJoystick.get(); }

 protected:
  void DisposeManaged() override;

 private:
  void OnTouchBegin(engine::ui::TouchEvent& event);
  void OnTouchMove(engine::ui::TouchEvent& event);
  void OnTouchEnd(engine::ui::TouchEvent& event);
  void MoveWithDelta(float deltaX, float deltaY);
  void ListenToStage();
  void StopListeningToStage();
  glm::vec2 Local(glm::vec2 rootPosition) const;
  glm::vec2 KnobCentre() const;
  void CentreKnob(glm::vec2 centre);
  void CentreBase(glm::vec2 centre);
  float Strength(float distance, bool edgeCounts) const;

  Callback beginCallback, moveCallback, endCallback;
  float radius = 3.0f;
  float startStageX = 0.0f, startStageY = 0.0f;
  float lastStageX = 0.0f, lastStageY = 0.0f;
  float initX = 0.0f, initY = 0.0f;
  float effectRadius = 0.0f;
  int touchId = -1;
  eJoystickStyles style = eJoystickStyles::HIDDEN;
  engine::ui::UIComponentPtr nativeJoystick;
  std::shared_ptr<engine::ui::UIButton> button;
  std::shared_ptr<engine::ui::UIElement> center;
  std::shared_ptr<engine::ui::UIElement> touchArea;
  engine::Tween tweener;
  int touchBeginListener = 0;
  int moveListener = 0;
  int endListener = 0;
};

}  // namespace TamberGameFramework
