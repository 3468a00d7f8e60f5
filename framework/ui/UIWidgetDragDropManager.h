// One shared drag agent: an element that follows the finger during a drag and
// carries a payload, delivered on release to the first element under the
// finger, or up its parents, that listens for drops.
#pragma once

#include <any>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/WorldService.h"
#include "engine/ui/UIComponent.h"

namespace TamberGameFramework {

class UIWidgetDragDropManager final : public engine::WorldService {
 public:
  static constexpr int kAgentSortingOrder = 2147483647;

  static UIWidgetDragDropManager* inst();

  void SetDragAgent(const engine::ui::UIElementPtr& agent);
  void ClearDragAgent();
  bool dragging() const { return agent && agent->Parent(); }
  template <class T>
  T* GetDragAgent() const {
    return dynamic_cast<T*>(agent.get());
  }

  void StartDrag(engine::ui::UIElement* source, std::any sourceData, int touchPointID);
  void StartDrag3D(engine::ui::UIElement* source, std::any sourceData, const glm::vec3& pos,
                   engine::ui::UIComponent* dragContainer, int touchPointID);
  void Cancel();

 private:
  void BeginDrag(engine::ui::UIElement* source, std::any sourceData, engine::ui::UIComponent& container,
                 glm::vec2 rootPoint, int touchPointID);
  void OnDragEnd(engine::ui::TouchEvent& event);

  engine::ui::UIElementPtr agent;
  std::weak_ptr<engine::ui::UIElement> agentOldParent;
  std::weak_ptr<engine::ui::UIElement> source;
  std::any sourceData;
  std::weak_ptr<engine::ui::UIElement> dragContainer;
  int dragEndListener = 0;
};

}  // namespace TamberGameFramework
