// Class-level helpers of the UI-toolkit adapter: the design resolution, the
// button-click protocol (input is blocked while a button's tap animation plays
// and the callback runs afterwards), and lookups over the toolkit's elements.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Transition.h"
#include "engine/ui/UIComponent.h"
#include "engine/ui/UIGraph.h"
#include "engine/ui/UIPanel.h"

namespace TamberGameFramework {

class UIWidgetUtils {
 public:
  static inline std::int32_t DESIGN_RESOLUTION_X = 1280;
  static inline std::int32_t DESIGN_RESOLUTION_Y = 720;

  // With a "button" controller or a "tap" transition, each click blocks all
  // input ("UIManager.BlockEvents"), plays "tap", and after its "completed"
  // label (0.2 s without "tap") unblocks and runs the callback. A button with
  // neither runs the callback directly on click.
  static void RegisterClick(engine::ui::UIElement* btn, std::function<void()> callback);

  static std::string GetItemURL(const std::string& packageName, const std::string& assetName);
  static std::vector<engine::ui::Transition*> GetTransitionsWithIndexName(engine::ui::UIComponent* component,
                                                                          const std::string& name, int count);

  template <class T>
  static T* GetObjectInChild(engine::ui::UIComponent* root, const std::string& name) {
    return root ? dynamic_cast<T*>(root->GetChild(name)) : nullptr;
  }
  template <class T>
  static std::vector<T*> GetObjectsInChild(engine::ui::UIComponent* root) {
    std::vector<T*> found;
    if (!root) return found;
    for (const auto& child : root->Children()) {
      if (auto* t = dynamic_cast<T*>(child.get())) found.push_back(t);
    }
    return found;
  }
  template <class T>
  static std::vector<T*> GetObjectsInChild(engine::ui::UIComponent* root, const std::string& name) {
    std::vector<T*> found;
    if (!root) return found;
    for (const auto& child : root->Children()) {
      auto* t = dynamic_cast<T*>(child.get());
      if (t && child->Name().find(name) != std::string::npos) found.push_back(t);
    }
    return found;
  }
  // For each direct child whose name contains `name`: the child as a T, or
  // null when it is not one; with iterate, each child's own matches follow it.
  template <class T>
  static std::vector<T*> GetComponentsWithContainsName(const std::string& name, engine::ui::UIComponent* root,
                                                       bool iterate = false) {
    std::vector<T*> found;
    if (!root) return found;
    for (const auto& child : root->Children()) {
      if (child->Name().find(name) != std::string::npos) found.push_back(dynamic_cast<T*>(child.get()));
      if (iterate) {
        auto inner = GetComponentsWithContainsName<T>(name, dynamic_cast<engine::ui::UIComponent*>(child.get()), true);
        found.insert(found.end(), inner.begin(), inner.end());
      }
    }
    return found;
  }
  // Climbs from go until there is no parent or the parent is stopAt, and
  // answers the last element reached if it is a T.
  template <class T>
  static T* GetComponentInparent(engine::ui::UIElement* go, engine::ui::UIElement* stopAt) {
    if (!go) return nullptr;
    engine::ui::UIElement* last = go;
    while (last->Parent() && last->Parent() != stopAt) last = last->Parent();
    return dynamic_cast<T*>(last);
  }

  // Shows the 3D object go inside the graph: it becomes the graph's native
  // object, gets the world scale `scale`, stands zOffset along the forward axis
  // and takes the local rotation `rotation`.
  static void Apply3DObjectToGraph(engine::ui::UIGraph* graph, engine::SceneObject* go, const glm::vec3& scale,
                                   float zOffset, const glm::quat& rotation);
  // Where a world point shows on the logical screen. worldToScreen is the
  // camera's projection to screen pixels (x right, y up, z the depth in front of
  // the camera); visible is true when the point is in front and strictly inside
  // the screen.
  static glm::vec2 ConvertStagePtFromWorldPos(const std::function<glm::vec3(const glm::vec3&)>& worldToScreen,
                                              const glm::vec3& worldPos, bool& visible);

  // Puts a panel at the pivot's world position, under the pivot, drawn in the world.
  static void BindPanelTo(engine::ui::UIPanel* panel, engine::SceneObject* pivot);
  // Puts a panel under the pivot with an identity local pose on the "UI" layer,
  // drawn in the world by the camera on the ancestor named renderCameraName.
  static void BindPanelTo3DUICamera(engine::ui::UIPanel* panel, engine::SceneObject* pivot,
                                    const std::string& renderCameraName);
};

}  // namespace TamberGameFramework
