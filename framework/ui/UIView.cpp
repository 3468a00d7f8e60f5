/*
 * Gives a view its life from first show to destruction. The root is set up on the first show,
 * hiding only deactivates it, and closing destroys the object. Whether the view is a popup is
 * asked of its mediator at each show and decides if it announces itself or listens to others.
 */
#include "framework/ui/UIView.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "framework/core/EventManager.h"
#include "framework/core/PoolManager.h"
#include "framework/ui/UIEvents.h"
#include "framework/ui/UIViewMediator.h"

namespace TamberGameFramework {
namespace {

void ChangeLayer(engine::SceneObject& object, int layer) {
  object.SetLayer(layer);
  for (engine::Transform* child : object.GetTransform().Children()) ChangeLayer(child->GetSceneObject(), layer);
}

// Without a pool nothing is announced.
void SendPopup(bool isOpen) {
  PoolManager* pool = PoolManager::Get();
  if (!pool) return;
  auto evt = pool->Spawn<UIEvents::UIManagerPopupViewEvent>();
  evt->IsOpen = isOpen;
  evt->Duration = 0.0f;
  EventManager::Get()->SendEvent(std::move(evt));
}

}  // namespace

UIView* UIView::Init(UIManager* manager, std::shared_ptr<UIViewFactory> viewFactory) {
  mgr = manager;
  factory = std::move(viewFactory);
  isPopup = true;
  return this;
}

UIViewMediator* UIView::Mediator() const { return factory ? factory->Mediator : nullptr; }

void UIView::SetViewDepth(std::int32_t depth) { viewDepth = depth; }

void UIView::Show() {
  if (!root) OnCreate();
  if (engine::SceneObject* object = root.Get()) object->SetActive(true);
  UIViewMediator* mediator = Mediator();
  isPopup = mediator && mediator->ViewAsPopup();
  if (isPopup) {
    SendPopup(true);
    return;
  }
  // A hidden view can be shown again, and the flag keeps it from subscribing twice.
  if (!popupSubscribed) {
    popupSubscribed = true;
    SubscribeToEvent(UIEvents::UIManagerPopupViewEvent::EVENT_NAME, [this](BaseEvent& evt) { HandlePopupEvent(evt); });
  }
}

void UIView::OnCreate() {
  root = &GetSceneObject();
  const int layer = engine::Layers::NameToLayer("UI");
  // A negative index means there is no such layer, and the objects keep theirs.
  if (layer >= 0) ChangeLayer(GetSceneObject(), layer);
}

// The callback runs first, while the object is still active.
void UIView::Hide(std::function<void()> completedCallback) {
  if (completedCallback) completedCallback();
  if (engine::SceneObject* object = root.Get()) object->SetActive(false);
  SendPopupClose();
}

// After the reset RootObject returns null at once.
void UIView::Close() {
  SendPopupClose();
  engine::SceneObject::Destroy(&GetSceneObject());
  root.Reset();
}

void UIView::SendPopupClose() {
  if (isPopup) SendPopup(false);
}

void UIView::HandlePopupEvent(BaseEvent& /*evt*/) {}

}  // namespace TamberGameFramework
