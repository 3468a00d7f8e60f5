// The logic of one screen. Mediators are made once at start-up (through
// Create, which runs OnInstance once the object is complete) and live as long
// as the application; a mediator is bound to at most one view at a time and
// talks to the view manager only through events.
#pragma once

#include <memory>
#include <utility>

#include "engine/core/WeakRef.h"
#include "framework/core/EventReceiver.h"
#include "framework/ui/UIView.h"

namespace TamberGameFramework {

class UIViewMediator : public EventReceiver {
 public:
  // Makes a mediator and runs its OnInstance.
  template <class T, class... Args>
  static std::unique_ptr<T> Create(Args&&... args) {
    auto mediator = std::make_unique<T>(std::forward<Args>(args)...);
    mediator->RunOnInstance();
    return mediator;
  }

  bool ViewAsPopup() const { return viewAsPopup; }
  UIView* BoundView() const { return bindView.Get(); }

  virtual void OnInstance() {}
  virtual void BindView(UIView* view);
  // The default closes a popup's own view and takes the key; others pass it on.
  virtual bool HandleEscapeButtonClicked();
  virtual void Tick(float /*deltaTime*/) {}
  virtual void OnShowView(UIView* /*view*/) {}
  virtual void OnHideView(UIView* /*view*/) {}
  virtual void UnbindView(UIView* view);
  virtual void Localize() {}
  virtual void OnCloseButtonClicked();

  // Asks the view manager to close the bound view.
  void CloseView();
  template <class T>
  T* GetViewComponent() const {
    return dynamic_cast<T*>(bindView.Get());
  }

 protected:
  void SetViewAsPopup(bool value) { viewAsPopup = value; }
  engine::WeakRef<UIView> bindView;

 private:
  void RunOnInstance() {
    if (instanced) return;
    instanced = true;
    OnInstance();
  }
  bool viewAsPopup = false;
  bool instanced = false;
};

}  // namespace TamberGameFramework
