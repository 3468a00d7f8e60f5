// The UI stage's routing of raw touches beyond presses and clicks: touch-begin
// listeners of the element under the finger and its parents, stage-wide
// touch-move and touch-end listeners (for widgets that follow a finger once it
// has landed on them), and the dragging of one element with one finger.
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "engine/ui/ElementTouchHooks.h"

namespace engine::ui {

class UIElement;

class StageTouchRouter {
 public:
  int AddTouchMoveListener(std::function<void(TouchEvent&)> listener) { return moves.Add(std::move(listener)); }
  void RemoveTouchMoveListener(int id) { moves.Remove(id); }
  int AddTouchEndListener(std::function<void(TouchEvent&)> listener) { return ends.Add(std::move(listener)); }
  void RemoveTouchEndListener(int id) { ends.Remove(id); }

  // The element follows the finger touchId by its movements until that finger
  // lifts; then its drag-end listeners run. Replaces a drag under way.
  void StartDrag(UIElement* element, int touchId, glm::vec2 rootPosition);
  void StopDrag();
  UIElement* DraggingElement() const;
  // Where a finger that is down was last seen (logical screen); none when it is up.
  std::optional<glm::vec2> TouchPosition(int touchId) const;

  void OnBegan(UIElement* hit, TouchEvent& event);
  void OnMoved(TouchEvent& event);
  void OnEnded(TouchEvent& event);

 private:
  ListenerList<TouchEvent&> moves;
  ListenerList<TouchEvent&> ends;
  std::weak_ptr<UIElement> dragged;
  int dragTouch = -1;
  glm::vec2 lastDragPosition{0.0f};
  std::map<int, glm::vec2> fingers;
};

}  // namespace engine::ui
