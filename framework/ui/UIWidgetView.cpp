/*
 * Ties the life cycle of the base view to a toolkit panel. InitializeRootPanel builds the panel on
 * the root object and keeps its root component, which DoAdapt sizes and Show searches for
 * transitions. Hide and Close pass through AnimateOut, which holds back the base class's step
 * until the closing animation has ended.
 */
#include "framework/ui/UIWidgetView.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIStage.h"

namespace TamberGameFramework {

engine::ui::UIPanel* UIWidgetView::CreatePanel(const std::string& packageName, const std::string& componentName,
                                               engine::SceneObject* go) {
  if (!go) {
    engine::Debug::LogError("<Error> Can NOT add component because bing target is null!");
    return nullptr;
  }
  // An existing panel is reused, so a second call on the same object gives it the new names and
  // builds its UI again.
  auto* panel = go->GetComponent<engine::ui::UIPanel>();
  if (!panel) panel = go->AddComponent<engine::ui::UIPanel>();
  panel->SetPackageName(packageName);
  panel->SetComponentName(componentName);
  panel->CreateUI();
  return panel;
}

engine::ui::UIPanel* UIWidgetView::Create3DPanel(const std::string& packageName, const std::string& componentName,
                                                 engine::SceneObject* go) {
  return CreatePanel(packageName, componentName, go);
}

void UIWidgetView::InitializeRootPanel(const std::string& packageName, const std::string& componentName) {
  rootPanel = CreatePanel(packageName, componentName, root.Get());
  // A failed panel leaves the view null, which the later methods test before use.
  rootView = rootPanel ? rootPanel->UI() : nullptr;
  DoAdapt();
}

void UIWidgetView::DoAdapt() {
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  if (!stage) return;
  // The component takes the logical root size, while the cached values are the screen's own size.
  if (rootView) rootView->SetSize(stage->RootWidth(), stage->RootHeight());
  cachedScreenWidth = float(stage->ScreenWidth());
  cachedScreenHeight = float(stage->ScreenHeight());
}

void UIWidgetView::SetViewDepth(std::int32_t depth) {
  UIView::SetViewDepth(depth);
  if (rootPanel) rootPanel->SetSortingOrder(depth, true);
}

void UIWidgetView::Show() {
  // Showing again while a closing animation runs: the screen stays up, so the
  // pending deactivation must not happen.
  if (hideAnimation) hideAnimation->Stop(false, false);
  if (showAnimation) showAnimation->Stop(false, false);
  UIView::Show();
  // Looked up again on each Show; both stay null without a root, and AnimateOut then runs its step
  // at once.
  showAnimation = rootView ? rootView->GetTransition("show") : nullptr;
  hideAnimation = rootView ? rootView->GetTransition("hide") : nullptr;
  if (showAnimation) showAnimation->Play();
}

void UIWidgetView::AnimateOut(std::function<void()> then) {
  // The steps from Hide and Close capture a plain this, and the view may be destroyed while the
  // animation plays. The weak reference then drops the step, including the completion callback
  // given to Hide.
  engine::WeakRef<UIWidgetView> self(this);
  auto guarded = [self, then = std::move(then)] {
    if (self) then();
  };
  if (hideAnimation) {
    hideAnimation->Play(guarded);
  } else if (showAnimation) {
    showAnimation->PlayReverse(guarded);
  } else {
    guarded();
  }
}

void UIWidgetView::Hide(std::function<void()> completedCallback) {
  AnimateOut([this, completedCallback = std::move(completedCallback)] { UIView::Hide(completedCallback); });
}

void UIWidgetView::Close() {
  AnimateOut([this] { UIView::Close(); });
}

void UIWidgetView::HandlePopupEvent(BaseEvent& /*evt*/) {}

}  // namespace TamberGameFramework
