/*
 * Turns both ways of closing a screen into one event: escape on a popup goes through
 * OnCloseButtonClicked, so an override of that governs the key too, and CloseView names the bound
 * view as the event's target.
 */
#include "framework/ui/UIViewMediator.h"

#include "framework/ui/UIEvents.h"
#include "framework/ui/UIView.h"

namespace TamberGameFramework {

void UIViewMediator::BindView(UIView* view) { bindView = view; }

bool UIViewMediator::HandleEscapeButtonClicked() {
  if (!viewAsPopup) return false;
  OnCloseButtonClicked();
  return true;
}

void UIViewMediator::UnbindView(UIView* /*view*/) { bindView.Reset(); }

void UIViewMediator::OnCloseButtonClicked() { CloseView(); }

void UIViewMediator::CloseView() {
  auto evt = std::make_unique<UIEvents::UIManagerCloseViewEvent>();
  evt->CloseTarget = bindView;
  SendEvent(std::move(evt));
}

}  // namespace TamberGameFramework
