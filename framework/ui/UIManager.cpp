/*
 * Turns view requests into changes to two ordered lists, opened and hidden views, plus a main
 * screen and a stack of factories for earlier main screens. Handlers subscribed on awake check the
 * payload and pass it to the matching operation. Hiding keeps a view for reuse, while closing
 * destroys it, so going back rebuilds a screen from its stacked factory. The lists hold weak
 * references, so entries can go empty and are pruned before use where that matters. A view sits in
 * at most one list, and the order of opened views is their stacking order.
 */
#include "framework/ui/UIManager.h"

#include <algorithm>

#include "framework/ui/UIEvents.h"
#include "framework/ui/UIView.h"
#include "framework/ui/UIViewMediator.h"
#include "framework/utils/GeneralUtils.h"

namespace TamberGameFramework {
namespace {

// Callers pass a non-null view, since null would match an entry whose view is gone. Erasing keeps
// the order of the rest, on which stacking depends.
bool Remove(std::vector<engine::WeakRef<UIView>>& list, UIView* view) {
  const auto it = std::find_if(list.begin(), list.end(), [view](const auto& v) { return v.Get() == view; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// Returns a separate snapshot in list order, so the lists themselves can change while a caller
// walks it.
std::vector<UIView*> Live(const std::vector<engine::WeakRef<UIView>>& list) {
  std::vector<UIView*> views;
  for (const auto& v : list) {
    if (UIView* view = v.Get()) views.push_back(view);
  }
  return views;
}

// Views whose objects were destroyed from outside drop out of the lists.
void Prune(std::vector<engine::WeakRef<UIView>>& list) {
  std::erase_if(list, [](const auto& v) { return !v; });
}

}  // namespace

void UIManager::OnAwake() {
  MonoExtension::OnAwake();
  SubscribeToEvent(UIEvents::UIManagerToggleViewEvent::EVENT_NAME, [this](BaseEvent& e) { HandleToggleViewEvent(e); });
  SubscribeToEvent(UIEvents::UIManagerCloseAllViewEvent::EVENT_NAME,
                   [this](BaseEvent& e) { HandleCloseAllViewEvent(e); });
  SubscribeToEvent(UIEvents::UIManagerShowViewEvent::EVENT_NAME, [this](BaseEvent& e) { HandleShowViewEvent(e); });
  SubscribeToEvent(UIEvents::UIManagerHideViewEvent::EVENT_NAME, [this](BaseEvent& e) { HandleHideViewEvent(e); });
  SubscribeToEvent(UIEvents::UIManagerCloseViewEvent::EVENT_NAME, [this](BaseEvent& e) { HandleCloseViewEvent(e); });
  SubscribeToEvent(UIEvents::UIManagerPopViewEvent::EVENT_NAME, [this](BaseEvent& e) { HandlePopViewEvent(e); });
  SubscribeToEvent(UIEvents::UIManagerBlockEventsEvent::EVENT_NAME,
                   [this](BaseEvent& e) { HandleBlockEventsEvent(e); });
}

UIView* UIManager::CurrentView() const { return _currentView.Get(); }

std::vector<UIView*> UIManager::OpenedViews() const { return Live(_openedViews); }
std::vector<UIView*> UIManager::HidedViews() const { return Live(_hidedViews); }

// Compares the exact runtime type, so a view of a derived class does not match. Of several, the
// one hidden longest ago is found first.
UIView* UIManager::GetHidedView(std::type_index viewType) const {
  for (const auto& v : _hidedViews) {
    UIView* view = v.Get();
    if (view && std::type_index(typeid(*view)) == viewType) return view;
  }
  return nullptr;
}

// Reuses a hidden view of the factory's type before making one. A reused view keeps its original
// factory and mediator; the factory passed in then serves only to name the type.
UIView* UIManager::ShowView(const std::shared_ptr<UIViewFactory>& factory, bool recordCurrent) {
  Prune(_hidedViews);
  UIView* view = GetHidedView(factory->GetViewType());
  if (view) {
    Remove(_hidedViews, view);
  } else {
    view = factory->CreateView(this);
  }
  // Set before the view is shown, so a mediator called from ShowInstance already sees the new main
  // screen.
  if (recordCurrent) _currentView = view;
  return ShowInstance(view);
}

// Shows the view first, so its root exists when the mediator is bound. Binding and localizing
// happen on each show, reuse included. The depth is the length of the opened list with this view
// in it: the third entry gets 3.
UIView* UIManager::ShowInstance(UIView* view) {
  _openedViews.emplace_back(view);
  view->Show();
  if (UIViewMediator* mediator = view->Mediator()) {
    mediator->BindView(view);
    mediator->Localize();
    mediator->OnShowView(view);
  }
  view->SetViewDepth(std::int32_t(_openedViews.size()));
  return view;
}

// Ignores a view that is not open. The mediator stays bound and is told before the object is
// deactivated.
void UIManager::HideView(UIView* view) {
  if (!view || !Remove(_openedViews, view)) return;
  _hidedViews.emplace_back(view);
  if (UIViewMediator* mediator = view->Mediator()) mediator->OnHideView(view);
  view->Hide(nullptr);
}

void UIManager::CloseView(UIView* view) {
  if (!view) return;
  const bool wasOpen = Remove(_openedViews, view);
  const bool wasHidden = Remove(_hidedViews, view);
  // A view that is in neither list was closed before; closing it again would
  // announce a popup twice and destroy a dying object.
  if (!wasOpen && !wasHidden) return;
  // Unbinds while the view still exists, since Close destroys its object.
  if (UIViewMediator* mediator = view->Mediator()) mediator->UnbindView(view);
  view->Close();
}

// Replaces the main screen and remembers the old one by its factory. Toggling from A to B stacks
// A's factory, closes A and all hidden views, then shows B; other opened views stay.
UIView* UIManager::ToggleView(const std::shared_ptr<UIViewFactory>& factory) {
  UIView* previous = _currentView.Get();
  std::shared_ptr<UIViewFactory> previousFactory = previous ? previous->GetFactory() : nullptr;
  if (previous) {
    _stackedViewFactories.push(previousFactory);
    CloseView(previous);
    Prune(_hidedViews);
    while (!_hidedViews.empty()) CloseView(_hidedViews.front().Get());
  }
  UIView* view = ShowView(factory, true);
  auto evt = std::make_unique<UIEvents::UIManagerViewToggledEvent>();
  evt->PreviousFactory = previousFactory;
  evt->TargetFactory = factory;
  SendEvent(std::move(evt));
  return view;
}

// Goes back one screen: with B showing and A stacked, B is closed and A is built again. B's
// factory is not stacked, so there is no way forward. With an empty stack the main screen is just
// closed and null returned.
UIView* UIManager::PopView() {
  UIView* closing = _currentView.Get();
  std::shared_ptr<UIViewFactory> closingFactory = closing ? closing->GetFactory() : nullptr;
  if (closing) CloseView(closing);
  // The closed view is never shown again: it no longer counts as the main screen.
  _currentView.Reset();
  if (_stackedViewFactories.empty()) return nullptr;
  // Copied before the pop, which destroys the stack's own reference.
  std::shared_ptr<UIViewFactory> factory = _stackedViewFactories.top();
  _stackedViewFactories.pop();
  UIView* view = ShowView(factory, true);
  auto evt = std::make_unique<UIEvents::UIManagerViewPoppedEvent>();
  evt->PreviousFactory = closingFactory;
  evt->NextFactory = factory;
  SendEvent(std::move(evt));
  return view;
}

// Closes opened views, then hidden ones. The factory stack is kept, so a later PopView can still
// bring back an earlier screen.
void UIManager::CloseAllViews() {
  Prune(_openedViews);
  while (!_openedViews.empty()) {
    CloseView(_openedViews.front().Get());
    // CloseView does nothing for null, so an empty entry left at the front would keep the loop
    // from ending.
    Prune(_openedViews);
  }
  Prune(_hidedViews);
  while (!_hidedViews.empty()) {
    CloseView(_hidedViews.front().Get());
    Prune(_hidedViews);
  }
  _currentView.Reset();
}

void UIManager::ProcessEscapeButtonClicked() {
  const std::vector<UIView*> views = OpenedViews();
  // The last opened view is topmost and is asked first; a view without a mediator is passed over.
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    UIViewMediator* mediator = (*it)->Mediator();
    if (mediator && mediator->HandleEscapeButtonClicked()) return;
  }
}

void UIManager::HandleToggleViewEvent(BaseEvent& evt) {
  auto* e = dynamic_cast<UIEvents::UIManagerToggleViewEvent*>(&evt);
  GeneralUtils::Assert(e && e->ViewFactory, "#UIManager::HandleToggleViewEvent, invalid parameter");
  ToggleView(e->ViewFactory);
}

void UIManager::HandleCloseAllViewEvent(BaseEvent& evt) {
  GeneralUtils::Assert(dynamic_cast<UIEvents::UIManagerCloseAllViewEvent*>(&evt) != nullptr,
                       "#UIManager::HandleCloseAllViewEvent, invalid parameter");
  CloseAllViews();
}

void UIManager::HandleShowViewEvent(BaseEvent& evt) {
  auto* e = dynamic_cast<UIEvents::UIManagerShowViewEvent*>(&evt);
  // ShowView dereferences the factory at once, so a request without one must not get that far.
  GeneralUtils::Assert(e && e->ViewFactory, "#UIManager::HandleShowViewEvent, invalid parameter");
  ShowView(e->ViewFactory, e->RecordCurrent);
}

void UIManager::HandleHideViewEvent(BaseEvent& evt) {
  auto* e = dynamic_cast<UIEvents::UIManagerHideViewEvent*>(&evt);
  GeneralUtils::Assert(e && e->HideTarget, "#UIManager::HandleHideViewEvent, invalid parameter");
  HideView(e->HideTarget.Get());
}

void UIManager::HandleCloseViewEvent(BaseEvent& evt) {
  auto* e = dynamic_cast<UIEvents::UIManagerCloseViewEvent*>(&evt);
  // A view may be gone before its close request arrives, so that case is passed over quietly.
  if (!e || !e->CloseTarget) return;
  CloseView(e->CloseTarget.Get());
}

void UIManager::HandlePopViewEvent(BaseEvent& evt) {
  GeneralUtils::Assert(dynamic_cast<UIEvents::UIManagerPopViewEvent*>(&evt) != nullptr,
                       "#UIManager::HandlePopViewEvent, invalid parameter");
  PopView();
}

void UIManager::HandleBlockEventsEvent(BaseEvent& evt) {
  if (auto* e = dynamic_cast<UIEvents::UIManagerBlockEventsEvent*>(&evt)) blockInput = e->Block;
}

}  // namespace TamberGameFramework
