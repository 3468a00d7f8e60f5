/*
 * Helpers over UI elements and panels; those that take one return early when it is null.
 * RegisterClick is the only flow spread over time: a click sends a block event, may start the tap
 * transition, and a timer later sends the unblock event and runs the callback. The rest finish
 * within the call: they look up items and transitions, place 3D objects and panels, and map world
 * points to UI coordinates.
 */
#include "framework/ui/UIWidgetUtils.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/ui/Timers.h"
#include "engine/ui/UIPackage.h"
#include "engine/ui/UIStage.h"
#include "framework/core/EventManager.h"
#include "framework/core/PoolManager.h"
#include "framework/ui/UIEvents.h"

namespace TamberGameFramework {
namespace {

// The event comes from the pool and is moved into the event manager, so it must not be used after
// sending. Without a pool nothing is sent.
void SendBlock(bool block) {
  PoolManager* pool = PoolManager::Get();
  if (!pool) return;
  auto evt = pool->Spawn<UIEvents::UIManagerBlockEventsEvent>();
  evt->Block = block;
  EventManager::Get()->SendEvent(std::move(evt));
}

}  // namespace

void UIWidgetUtils::RegisterClick(engine::ui::UIElement* btn, std::function<void()> callback) {
  if (!btn) return;
  auto* component = dynamic_cast<engine::ui::UIComponent*>(btn);
  const bool hasController = component && component->GetController("button");
  const bool hasTap = component && component->GetTransition("tap");
  if (!hasController && !hasTap) {
    btn->AddClickListener(std::move(callback));
    return;
  }
  // The listener is stored on the button itself, so capturing a shared pointer would make the
  // button keep itself alive.
  std::weak_ptr<engine::ui::UIElement> weak = btn->weak_from_this();
  btn->AddClickListener([weak, callback] {
    SendBlock(true);
    float interval = 0.2f;
    auto button = std::dynamic_pointer_cast<engine::ui::UIComponent>(weak.lock());
    if (engine::ui::Transition* tap = button ? button->GetTransition("tap") : nullptr) {
      // With a 0.5 s tap whose label stands at 0.3 s the wait is 0.3 s; without the label it is
      // 0.5 s.
      const float completed = tap->GetLabelTime("completed");
      // Without the label the whole tap animation is the wait.
      interval = std::isnan(completed) ? tap->Duration() : completed;
      tap->Play();
    }
    // The callback is captured by value and not tied to the button, so it still runs if the button
    // goes away during the wait. Input is unblocked first, so the callback starts with its block
    // already lifted.
    auto finish = [callback] {
      SendBlock(false);
      if (callback) callback();
    };
    if (engine::ui::Timers* timers = engine::ui::Timers::Inst()) {
      timers->Add(interval, 1, finish);
    } else {
      // Without timers nothing would end the block later, so it is lifted at once.
      finish();
    }
  });
}

// Only the part after the last slash names the package: "UI/Common/Shop" becomes "Shop", and a
// name without a slash is used whole.
std::string UIWidgetUtils::GetItemURL(const std::string& packageName, const std::string& assetName) {
  const auto slash = packageName.rfind('/');
  const std::string name = slash == std::string::npos ? packageName : packageName.substr(slash + 1);
  return engine::ui::UIPackage::GetItemURL(name, assetName);
}

// Indexes start at 0, so "star" with a count of 3 looks for star0, star1 and star2. A missing one
// is skipped with a warning, so the result can be shorter than count and a position in it need not
// equal the index in the name.
std::vector<engine::ui::Transition*> UIWidgetUtils::GetTransitionsWithIndexName(engine::ui::UIComponent* component,
                                                                                const std::string& name, int count) {
  std::vector<engine::ui::Transition*> found;
  if (!component || count <= 0) return found;
  for (int i = 0; i < count; ++i) {
    const std::string full = name + std::to_string(i);
    if (engine::ui::Transition* t = component->GetTransition(full)) {
      found.push_back(t);
    } else {
      engine::Debug::LogWarning(
          fmt::format("#UIWidgetUtils::GetTransitionsWithIndexName, no transition with name: {} is found!", full));
    }
  }
  return found;
}

void UIWidgetUtils::Apply3DObjectToGraph(engine::ui::UIGraph* graph, engine::SceneObject* go, const glm::vec3& scale,
                                         float zOffset, const glm::quat& rotation) {
  if (!graph) return;
  // The graph is told even when go is null; only the placement below is skipped.
  graph->SetNativeObject(go);
  if (!go) return;
  engine::Transform& node = go->GetTransform();
  // Out of its parent the local scale is the world scale; back under it, the
  // world scale stays.
  engine::Transform* parent = node.Parent();
  node.SetParent(nullptr, true);
  node.SetLocalScale(scale);
  node.SetParent(parent, true);
  // Position and rotation are set last because re-parenting with the world pose kept rewrites the
  // local values.
  node.SetLocalPosition(glm::vec3(0.0f, 0.0f, 1.0f) * zOffset);
  node.SetLocalRotation(rotation);
}

glm::vec2 UIWidgetUtils::ConvertStagePtFromWorldPos(const std::function<glm::vec3(const glm::vec3&)>& worldToScreen,
                                                    const glm::vec3& worldPos, bool& visible) {
  // Set before the early return, so the caller never reads an undefined flag.
  visible = false;
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  if (!worldToScreen || !stage) return glm::vec2(0.0f);
  const glm::vec3 p = worldToScreen(worldPos);
  const float w = float(stage->ScreenWidth()), h = float(stage->ScreenHeight());
  visible = p.z > 0.0f && p.x > 0.0f && p.x < w && p.y > 0.0f && p.y < h;
  // Screen y runs up and UI y runs down: on a screen 720 high, 700 becomes 20. The point is
  // converted even when visible is false, so callers must check the flag.
  return stage->ScreenToRoot({p.x, h - p.y});
}

void UIWidgetUtils::BindPanelTo(engine::ui::UIPanel* panel, engine::SceneObject* pivot) {
  if (!panel || !pivot) return;
  engine::Transform& node = panel->GetTransform();
  node.SetPosition(pivot->GetTransform().Position());
  // The true keeps the world position just set, along with the panel's own rotation and scale.
  node.SetParent(&pivot->GetTransform(), true);
  panel->SetRenderMode(engine::ui::RenderMode::WorldSpace);
}

void UIWidgetUtils::BindPanelTo3DUICamera(engine::ui::UIPanel* panel, engine::SceneObject* pivot,
                                          const std::string& renderCameraName) {
  if (!panel || !pivot) return;
  engine::Transform& node = panel->GetTransform();
  node.SetParent(&pivot->GetTransform(), false);
  node.SetLocalPosition(glm::vec3(0.0f));
  node.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  node.SetLocalScale(glm::vec3(1.0f));
  // A negative index means there is no such layer, and the panel then keeps its own.
  if (const int layer = engine::Layers::NameToLayer("UI"); layer >= 0) panel->GetSceneObject().SetLayer(layer);
  panel->SetRenderMode(engine::ui::RenderMode::WorldSpace);
  if (renderCameraName.empty()) return;
  // The search starts at the pivot itself and climbs; if no name matches, the render camera is
  // left as it was.
  for (engine::Transform* t = &pivot->GetTransform(); t; t = t->Parent()) {
    if (t->GetSceneObject().Name() == renderCameraName) {
      panel->SetRenderCamera(&t->GetSceneObject());
      return;
    }
  }
}

}  // namespace TamberGameFramework
