/*
 * Tracks where each finger is, passes touches to listeners, and moves the dragged element. The
 * drag holds only a weak reference, so an element may be destroyed or disposed midway; moves then
 * skip it while the stage-wide listeners still run.
 */
#include "engine/ui/StageTouchRouter.h"

#include "engine/ui/UIComponent.h"
#include "engine/ui/UIElement.h"

namespace engine::ui {

// A null element cancels the current drag. The element must be owned by a shared pointer, or there
// is nothing to follow.
void StageTouchRouter::StartDrag(UIElement* element, int touchId, glm::vec2 rootPosition) {
  dragged = element ? element->weak_from_this() : std::weak_ptr<UIElement>();
  dragTouch = element ? touchId : -1;
  lastDragPosition = rootPosition;
}

void StageTouchRouter::StopDrag() {
  dragged.reset();
  dragTouch = -1;
}

UIElement* StageTouchRouter::DraggingElement() const {
  auto element = dragged.lock();
  return element && !element->IsDisposed() ? element.get() : nullptr;
}

std::optional<glm::vec2> StageTouchRouter::TouchPosition(int touchId) const {
  const auto it = fingers.find(touchId);
  if (it == fingers.end()) return std::nullopt;
  return it->second;
}

void StageTouchRouter::OnBegan(UIElement* hit, TouchEvent& event) {
  fingers[event.touchId] = event.position;
  // Collected first: a listener may take elements off the chain.
  std::vector<std::shared_ptr<UIElement>> chain;
  for (UIElement* e = hit; e; e = e->Parent()) chain.push_back(e->shared_from_this());
  for (const auto& e : chain) {
    // Runs from the hit element outwards; disposal is checked at each step because an earlier
    // listener may have caused it.
    if (const ElementTouchHooks* hooks = e->FindTouchHooks(); hooks && !e->IsDisposed())
      hooks->touchBegin.Invoke(event);
  }
}

void StageTouchRouter::OnMoved(TouchEvent& event) {
  fingers[event.touchId] = event.position;
  if (UIElement* element = DraggingElement(); element && event.touchId == dragTouch) {
    // The finger's movement, in the coordinates the element is placed in.
    const UIElement* parent = element->Parent();
    const glm::vec2 from = parent ? parent->GlobalToLocal(lastDragPosition) : lastDragPosition;
    const glm::vec2 to = parent ? parent->GlobalToLocal(event.position) : event.position;
    // Adds the difference between two converted points, so the element keeps its offset from the
    // finger instead of jumping to it.
    element->SetXY(element->X() + to.x - from.x, element->Y() + to.y - from.y);
    lastDragPosition = event.position;
  }
  moves.Invoke(event);
}

void StageTouchRouter::OnEnded(TouchEvent& event) {
  fingers.erase(event.touchId);
  if (event.touchId == dragTouch) {
    auto element = dragged.lock();
    // The drag is cleared before the listeners run, so they see no drag under way and may start a
    // new one. The locked pointer keeps the element alive meanwhile.
    StopDrag();
    if (element && !element->IsDisposed()) {
      if (const ElementTouchHooks* hooks = element->FindTouchHooks()) hooks->dragEnd.Invoke(event);
    }
  }
  ends.Invoke(event);
}

}  // namespace engine::ui
