// The base of every game screen over the UI toolkit: it builds the screen's
// panel from a package component, sizes it to the logical screen, draws it at
// its view depth, and plays the root component's "show" transition on show
// and "hide" (or "show" in reverse) before hiding or closing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Transition.h"
#include "engine/ui/UIComponent.h"
#include "engine/ui/UIPanel.h"
#include "framework/ui/UIView.h"

namespace TamberGameFramework {

class UIWidgetView : public UIView {
 public:
  void SetViewDepth(std::int32_t depth) override;
  void Show() override;
  void Hide(std::function<void()> completedCallback) override;
  void Close() override;
  void HandlePopupEvent(BaseEvent& evt) override;

  engine::ui::UIComponent* Root() const { return rootView.get(); }
  // The root component as the package binding T, or none when it is not one.
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(rootView.get());
  }
  engine::ui::UIPanel* Panel() const { return rootPanel; }

  // Adds (or reuses) a panel on go and builds its UI; none when go is none.
  static engine::ui::UIPanel* CreatePanel(const std::string& packageName, const std::string& componentName,
                                          engine::SceneObject* go);
  static engine::ui::UIPanel* Create3DPanel(const std::string& packageName, const std::string& componentName,
                                            engine::SceneObject* go);
  // Called by a concrete view's OnCreate, after the base OnCreate.
  void InitializeRootPanel(const std::string& packageName, const std::string& componentName);
  void DoAdapt();

 protected:
  engine::ui::UIComponentPtr rootView;
  engine::ui::UIPanel* rootPanel = nullptr;
  engine::ui::Transition* showAnimation = nullptr;
  engine::ui::Transition* hideAnimation = nullptr;
  float cachedScreenWidth = 0.0f;
  float cachedScreenHeight = 0.0f;

 private:
  // Runs after the closing animation, or at once without one.
  void AnimateOut(std::function<void()> then);
};

}  // namespace TamberGameFramework
