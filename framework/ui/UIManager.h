// The view manager: which views exist, which are shown and in which order they
// stack, which one is the main screen, and which answers the back key. Other
// code never calls it: it sends the view-manager events (UIEvents) and the
// manager answers them. The application makes it once, on "__UIMANAGER__";
// every view's object is parented under the manager's object.
#pragma once

#include <memory>
#include <stack>
#include <typeindex>
#include <vector>

#include "engine/core/WeakRef.h"
#include "framework/core/MonoExtension.h"

namespace TamberGameFramework {

class UIView;
class UIViewFactory;

class UIManager : public MonoExtension {
 public:
  // Whether the finger or pointer is over the UI; the base knows no UI.
  virtual bool IsTouchOnUI() { return false; }
  // Walks the open views from the topmost down until a mediator takes the key.
  void ProcessEscapeButtonClicked();

  bool BlockInput() const { return blockInput; }
  UIView* CurrentView() const;
  std::vector<UIView*> OpenedViews() const;
  std::vector<UIView*> HidedViews() const;
  std::size_t StackedFactoryCount() const { return _stackedViewFactories.size(); }

 protected:
  void OnAwake() override;

  UIView* ShowView(const std::shared_ptr<UIViewFactory>& factory, bool recordCurrent);
  void HideView(UIView* view);
  void CloseView(UIView* view);
  UIView* ToggleView(const std::shared_ptr<UIViewFactory>& factory);
  UIView* PopView();
  void CloseAllViews();
  UIView* GetHidedView(std::type_index viewType) const;

  void HandleToggleViewEvent(BaseEvent& evt);
  void HandleCloseAllViewEvent(BaseEvent& evt);
  void HandleShowViewEvent(BaseEvent& evt);
  void HandleHideViewEvent(BaseEvent& evt);
  void HandleCloseViewEvent(BaseEvent& evt);
  void HandlePopViewEvent(BaseEvent& evt);
  void HandleBlockEventsEvent(BaseEvent& evt);

  bool blockInput = false;

 private:
  UIView* ShowInstance(UIView* view);

  std::stack<std::shared_ptr<UIViewFactory>> _stackedViewFactories;
  std::vector<engine::WeakRef<UIView>> _openedViews;
  std::vector<engine::WeakRef<UIView>> _hidedViews;
  engine::WeakRef<UIView> _currentView;
};

}  // namespace TamberGameFramework
