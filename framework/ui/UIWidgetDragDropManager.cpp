/*
 * Moves one shared element through a drag and hands its payload to a drop listener. SetDragAgent
 * must come first, since both start methods do nothing without an agent; they work out a point and
 * leave the rest to BeginDrag. Whether a drag is running is not stored but read from the agent
 * having a parent, so attaching and detaching the agent is what starts and ends the state.
 * OnDragEnd delivers the payload, while Cancel and ClearDragAgent discard it.
 */
#include "framework/ui/UIWidgetDragDropManager.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIStage.h"

namespace TamberGameFramework {

namespace {
void Detach(engine::ui::UIElement& element) {
  if (engine::ui::UIComponent* parent = element.Parent()) parent->RemoveChild(&element);
}
}  // namespace

// It holds UI elements: it goes with the world.
UIWidgetDragDropManager* UIWidgetDragDropManager::inst() {
  return &engine::CurrentWorldService<UIWidgetDragDropManager>();
}

void UIWidgetDragDropManager::SetDragAgent(const engine::ui::UIElementPtr& newAgent) {
  ClearDragAgent();
  if (!newAgent) return;
  agent = newAgent;
  engine::ui::UIComponent* parent = agent->Parent();
  // Held weakly: ClearDragAgent gives the agent back, hidden, only if this parent still exists by
  // then.
  agentOldParent = parent ? parent->weak_from_this() : std::weak_ptr<engine::ui::UIElement>();
  // An idle agent must have no parent. Left in its old one, dragging() would be true and every
  // start would be refused.
  Detach(*agent);
  agent->SetDraggable(true);
  agent->SetTouchable(false);
  agent->SetName("DragDropAgent");
  agent->SetSortingOrderValue(kAgentSortingOrder);
  agent->SetVisible(true);
  dragEndListener = agent->TouchHooks().dragEnd.Add([this](engine::ui::TouchEvent& event) { OnDragEnd(event); });
}

void UIWidgetDragDropManager::ClearDragAgent() {
  if (!agent) return;
  if (engine::ui::UIStage* stage = engine::ui::UIStage::Existing();
      stage && stage->TouchRouter().DraggingElement() == agent.get()) {
    stage->TouchRouter().StopDrag();
  }
  agent->TouchHooks().dragEnd.Remove(dragEndListener);
  agent->SetVisible(false);
  Detach(*agent);
  if (auto parent = std::dynamic_pointer_cast<engine::ui::UIComponent>(agentOldParent.lock())) parent->AddChild(agent);
  agent.reset();
  agentOldParent.reset();
  sourceData.reset();
}

// A refused start drops the payload without notice. A touch the router does not know starts the
// drag at (0, 0).
void UIWidgetDragDropManager::StartDrag(engine::ui::UIElement* from, std::any data, int touchPointID) {
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  if (!stage || !agent || dragging()) return;
  const glm::vec2 point = stage->TouchRouter().TouchPosition(touchPointID).value_or(glm::vec2(0.0f));
  BeginDrag(from, std::move(data), stage->Root(), point, touchPointID);
}

void UIWidgetDragDropManager::StartDrag3D(engine::ui::UIElement* from, std::any data, const glm::vec3& pos,
                                          engine::ui::UIComponent* container, int touchPointID) {
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  if (!stage || !agent || dragging()) return;
  glm::vec2 point = stage->TouchRouter().TouchPosition(touchPointID).value_or(glm::vec2(0.0f));
  if (engine::Camera* camera = engine::Camera::Main()) {
    // The world point on the screen (y up, render pixels) as the UI sees it (y down, logical).
    const glm::vec3 screen = camera->WorldToScreenPoint(pos);
    // Only y is flipped: on a screen 1080 high, a point 300 above the bottom becomes 780 below the
    // top.
    point = stage->ScreenToRoot({screen.x, float(stage->ScreenHeight()) - screen.y});
  }
  BeginDrag(from, std::move(data), container ? *container : stage->Root(), point, touchPointID);
}

void UIWidgetDragDropManager::BeginDrag(engine::ui::UIElement* from, std::any data, engine::ui::UIComponent& container,
                                        glm::vec2 rootPoint, int touchPointID) {
  source = from ? from->weak_from_this() : std::weak_ptr<engine::ui::UIElement>();
  sourceData = std::move(data);
  dragContainer = container.weak_from_this();
  container.AddChild(agent);
  const glm::vec2 local = container.GlobalToLocal(rootPoint);
  // Centres the agent on the point: with local (200, 150) and an 80 by 40 agent, its corner goes
  // to (160, 130).
  agent->SetXY(local.x - agent->Width() / 2.0f, local.y - agent->Height() / 2.0f);
  engine::ui::UIStage::Current()->TouchRouter().StartDrag(agent.get(), touchPointID, rootPoint);
}

void UIWidgetDragDropManager::Cancel() {
  if (!dragging()) return;
  if (engine::ui::UIStage* stage = engine::ui::UIStage::Existing()) stage->TouchRouter().StopDrag();
  Detach(*agent);
  sourceData.reset();
}

void UIWidgetDragDropManager::OnDragEnd(engine::ui::TouchEvent& event) {
  // An agent already detached, as after Cancel, means there is nothing left to deliver.
  if (!dragging()) return;
  Detach(*agent);
  // The payload leaves the member before any listener runs, and the agent is already detached, so
  // a drop handler can start a new drag without its data being overwritten here.
  std::any payload = std::move(sourceData);
  sourceData.reset();
  engine::ui::UIStage* stage = engine::ui::UIStage::Existing();
  if (!stage) return;
  for (engine::ui::UIElement* e = stage->Root().HitTest(event.position); e; e = e->Parent()) {
    if (!e->HasDropListeners()) continue;
    e->TouchHooks().drop.Invoke(payload);
    // Only the nearest listener gets the payload. If the walk reaches the top without finding one,
    // the payload is discarded.
    return;
  }
}

}  // namespace TamberGameFramework
