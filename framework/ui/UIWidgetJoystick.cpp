/*
 * Follows one finger at a time and turns its travel into a clamped knob offset. A touch on the
 * area claims touchId and adds move and end listeners to the stage's router; each move goes
 * through MoveWithDelta to the move callback, and the end sends the knob home with a tween and
 * removes those listeners. All positions are in the native component's coordinates, with y negated
 * only in what the callbacks receive. Connect resets radius, effect radius and style, so set these
 * after it.
 */
#include "framework/ui/UIWidgetJoystick.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "engine/ui/UIStage.h"
#include "framework/core/PoolManager.h"

namespace TamberGameFramework {

namespace {
constexpr float kReturnSeconds = 0.3f;
float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }  // 0 counts as +1
}  // namespace

// Every listener holds this joystick: none may outlive it.
UIWidgetJoystick::~UIWidgetJoystick() { Disconnect(); }

// The spawned joystick may still be tied to an earlier component. Connect overwrites the listener
// id without removing the old listener, so Disconnect has to run first.
std::unique_ptr<UIWidgetJoystick> UIWidgetJoystick::From(const engine::ui::UIComponentPtr& native) {
  auto joystick = PoolManager::SpawnOrCreate<UIWidgetJoystick>();
  joystick->Disconnect();
  joystick->Connect(native);
  return joystick;
}

void UIWidgetJoystick::Connect(const engine::ui::UIComponentPtr& joystick) {
  nativeJoystick = joystick;
  if (!nativeJoystick) return;
  button =
      std::dynamic_pointer_cast<engine::ui::UIButton>(nativeJoystick->ShareChild(nativeJoystick->GetChild("joystick")));
  center = nativeJoystick->ShareChild(nativeJoystick->GetChild("joystick_center"));
  touchArea = nativeJoystick->ShareChild(nativeJoystick->GetChild("joystick_touch"));
  if (!button || !center || !touchArea) {
    engine::Debug::LogError(
        "#UIWidgetJoystick::Connect, the component lacks joystick, joystick_center or "
        "joystick_touch");
    // Clearing this marks the joystick as unconnected. The touch handlers test only
    // nativeJoystick, so it must never stay set while one of the three children is missing.
    nativeJoystick.reset();
    return;
  }
  center->SetAlpha(HIDDEN_ALPHA);
  // The resting centre, taken from the layout: the knob and the base return to it after each
  // touch, and the begin callback measures from it.
  initX = center->X() + center->Width() / 2.0f;
  initY = center->Y() + center->Height() / 2.0f;
  radius = 50.0f;
  effectRadius = 0.0f;
  // -1 means that no finger holds the stick, so the next touch may claim it.
  touchId = -1;
  style = eJoystickStyles::HIDDEN;
  // The area takes every touch, also where the knob or the base lie over it.
  touchArea->SetTouchable(true);
  button->SetTouchable(false);
  center->SetTouchable(false);
  touchBeginListener =
      touchArea->TouchHooks().touchBegin.Add([this](engine::ui::TouchEvent& event) { OnTouchBegin(event); });
}

// Can be repeated, or run on a joystick that was never connected: ids of 0 and null pointers are
// skipped. The tween has to be killed here because its completion handler uses this object.
void UIWidgetJoystick::Disconnect() {
  tweener.Kill();
  StopListeningToStage();
  // The touch area's listener goes too: a pooled joystick must not answer its old component.
  if (touchArea && touchBeginListener) touchArea->TouchHooks().touchBegin.Remove(touchBeginListener);
  touchBeginListener = 0;
  nativeJoystick.reset();
  button.reset();
  center.reset();
  touchArea.reset();
  touchId = -1;
}

UIWidgetJoystick* UIWidgetJoystick::SetBeginCallback(Callback callback) {
  beginCallback = std::move(callback);
  return this;
}
UIWidgetJoystick* UIWidgetJoystick::SetMoveCallback(Callback callback) {
  moveCallback = std::move(callback);
  return this;
}
UIWidgetJoystick* UIWidgetJoystick::SetEndCallback(Callback callback) {
  endCallback = std::move(callback);
  return this;
}

// Before Connect there is no base to change, and Connect would set the style back to HIDDEN.
void UIWidgetJoystick::SetStyle(eJoystickStyles value) {
  style = value;
  if (style != eJoystickStyles::ALWAYS_SHOW || !center) return;
  center->SetAlpha(HIDDEN_ALPHA);
  button->SetSelected(true);
}

glm::vec2 UIWidgetJoystick::Local(glm::vec2 rootPosition) const { return nativeJoystick->GlobalToLocal(rootPosition); }

glm::vec2 UIWidgetJoystick::KnobCentre() const {
  return {button->X() + button->Width() / 2.0f, button->Y() + button->Height() / 2.0f};
}

void UIWidgetJoystick::CentreKnob(glm::vec2 c) {
  button->SetXY(c.x - button->Width() / 2.0f, c.y - button->Height() / 2.0f);
}

void UIWidgetJoystick::CentreBase(glm::vec2 c) {
  center->SetXY(c.x - center->Width() / 2.0f, c.y - center->Height() / 2.0f);
}

// Distances within effectRadius give 0, beyond it distance / radius. With effectRadius 10 and
// radius 50, a distance of exactly 10 gives 0.2 when edgeCounts is set and 0 otherwise; 25 gives
// 0.5 either way. The radius test avoids dividing by zero.
float UIWidgetJoystick::Strength(float distance, bool edgeCounts) const {
  const bool outside = edgeCounts ? distance >= effectRadius : distance > effectRadius;
  return outside && radius > 0.0f ? distance / radius : 0.0f;
}

void UIWidgetJoystick::ListenToStage() {
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  // A non-zero moveListener stands for both listeners, which are added and removed together; a
  // second pair would report each move twice.
  if (!stage || moveListener) return;
  auto& router = stage->TouchRouter();
  moveListener = router.AddTouchMoveListener([this](engine::ui::TouchEvent& event) { OnTouchMove(event); });
  endListener = router.AddTouchEndListener([this](engine::ui::TouchEvent& event) { OnTouchEnd(event); });
}

void UIWidgetJoystick::StopListeningToStage() {
  if (!moveListener) return;
  if (engine::ui::UIStage* stage = engine::ui::UIStage::Existing()) {
    stage->TouchRouter().RemoveTouchMoveListener(moveListener);
    stage->TouchRouter().RemoveTouchEndListener(endListener);
  }
  moveListener = endListener = 0;
}

void UIWidgetJoystick::OnTouchBegin(engine::ui::TouchEvent& event) {
  // Further fingers are ignored until the one holding the stick is lifted.
  if (touchId != -1 || !nativeJoystick) return;
  touchId = event.touchId;
  if (tweener.IsActive()) tweener.Kill();  // stops the knob where it is
  tweener = engine::Tween();
  glm::vec2 p = Local(event.position);
  p.x = std::min(p.x, touchArea->Width());
  p.y = std::min(p.y, touchArea->Height());
  const glm::vec2 origin =
      style == eJoystickStyles::ALWAYS_SHOW ? glm::vec2(touchArea->Width(), touchArea->Height()) / 2.0f : p;
  // startStage is the centre the knob is clamped around for this whole touch; lastStage is the
  // finger's previous position, which OnTouchMove replaces each time.
  startStageX = lastStageX = origin.x;
  startStageY = lastStageY = origin.y;
  center->SetAlpha(VISIBLE_ALPHA);
  CentreKnob(p);
  if (style == eJoystickStyles::HIDDEN) {
    button->SetSelected(true);
    CentreBase(p);
  }
  ListenToStage();
  if (beginCallback) {
    // Measured from the resting centre, whereas the move callback reports the offset from
    // startStage.
    const float dx = p.x - initX, dy = p.y - initY;
    beginCallback(dx, -dy, Strength(std::sqrt(dx * dx + dy * dy), true), this);
  }
}

void UIWidgetJoystick::OnTouchMove(engine::ui::TouchEvent& event) {
  if (event.touchId != touchId || !nativeJoystick) return;
  const glm::vec2 p = Local(event.position);
  const glm::vec2 knob = KnobCentre() - glm::vec2(startStageX, startStageY);
  // Adds the finger's step to the knob's present offset, not to the finger's total travel. In
  // HIDDEN style with radius 50, a touch at (80, 60) moved to (160, 60) asks for 80 and is held at
  // 50; moving back to (150, 60) then gives 40, so the knob answers at once although the finger is
  // still outside the radius.
  const glm::vec2 displacement = knob + p - glm::vec2(lastStageX, lastStageY);
  lastStageX = p.x;
  lastStageY = p.y;
  MoveWithDelta(displacement.x, displacement.y);
}

void UIWidgetJoystick::MoveWithDelta(float deltaX, float deltaY) {
  float x = 0.0f, y = 0.0f;
  // With both deltas zero the division would be 0 / 0 and the knob's position NaN. deltaX alone
  // being zero is fine: the quotient is infinite and atan gives a quarter turn.
  if (deltaX != 0.0f || deltaY != 0.0f) {
    const float theta = std::atan(deltaY / deltaX);
    // Limits the offset to the circle without changing its direction. For a delta of (60, 80) and
    // radius 50, cos is 0.6 and sin 0.8, giving (30, 40). atan cannot tell opposite quadrants
    // apart, so the sign is taken from the delta.
    x = Sign(deltaX) * std::min(std::abs(deltaX), std::abs(radius * std::cos(theta)));
    y = Sign(deltaY) * std::min(std::abs(deltaY), std::abs(radius * std::sin(theta)));
  }
  CentreKnob({startStageX + x, startStageY + y});
  if (moveCallback) moveCallback(x, -y, Strength(std::sqrt(x * x + y * y), false), this);
}

void UIWidgetJoystick::OnTouchEnd(engine::ui::TouchEvent& event) {
  if (event.touchId != touchId || !nativeJoystick) return;
  // Freed before the knob is home, so a new touch can take over during the return; OnTouchBegin
  // then kills the tween.
  touchId = -1;
  center->SetAlpha(HIDDEN_ALPHA);
  const glm::vec2 from = KnobCentre();
  // The tween holds the knob weakly, so a return in progress neither keeps the button alive nor
  // touches one that is gone.
  std::weak_ptr<engine::ui::UIButton> knob = button;
  const float halfW = button->Width() / 2.0f, halfH = button->Height() / 2.0f;
  tweener = engine::Tweens::FromToVector(glm::vec3(from, 0.0f), glm::vec3(initX, initY, 0.0f), kReturnSeconds,
                                         [knob, halfW, halfH](const glm::vec3& c) {
                                           if (auto k = knob.lock()) k->SetXY(c.x - halfW, c.y - halfH);
                                         });
  tweener.SetTime(engine::TweenTime::Real).OnComplete([this, knob] {
    tweener = engine::Tween();
    // In HIDDEN style the knob keeps its selected look until it has arrived, not just until the
    // finger lifts.
    if (auto k = knob.lock(); k && style == eJoystickStyles::HIDDEN) k->SetSelected(false);
  });
  CentreBase({initX, initY});
  StopListeningToStage();
  if (endCallback) endCallback(0.0f, 0.0f, 0.0f, this);
}

void UIWidgetJoystick::DisposeManaged() {
  tweener.Kill();
  StopListeningToStage();
  PoolableClass::DisposeManaged();
}

}  // namespace TamberGameFramework
