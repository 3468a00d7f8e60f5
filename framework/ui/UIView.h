// A screen: a component on its own scene object, created lazily, shown,
// hidden (kept for reuse) or closed (destroyed). A popup view announces itself
// with "UIManager.PopUpView" when it opens and when it goes away; other views
// listen to those announcements.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/WeakRef.h"
#include "framework/core/MonoExtension.h"

namespace TamberGameFramework {

class UIManager;
class UIViewFactory;
class UIViewMediator;

class UIView : public MonoExtension {
 public:
  virtual UIView* Init(UIManager* mgr, std::shared_ptr<UIViewFactory> factory);
  virtual void SetViewDepth(std::int32_t depth);
  virtual void Show();
  virtual void Hide(std::function<void()> completedCallback);
  virtual void Close();
  virtual void OnCreate();
  virtual void HandlePopupEvent(BaseEvent& evt);

  // The factory's mediator (none without a factory).
  UIViewMediator* Mediator() const;
  const std::shared_ptr<UIViewFactory>& GetFactory() const { return factory; }
  void SendPopupClose();

  UIManager* Manager() const { return mgr; }
  engine::SceneObject* RootObject() const { return root.Get(); }
  std::int32_t ViewDepth() const { return viewDepth; }
  bool IsPopup() const { return isPopup; }

 protected:
  std::shared_ptr<UIViewFactory> factory;
  UIManager* mgr = nullptr;
  engine::WeakRef<engine::SceneObject> root;
  std::int32_t viewDepth = 0;
  bool isPopup = false;

 private:
  bool popupSubscribed = false;
};

}  // namespace TamberGameFramework
