// Shows a tips message; the view leaves the list of open views once its
// fade-out has played, so messages never pile up.
#include "game/ui/TipsMediator.h"

#include "framework/core/PoolManager.h"
#include "framework/ui/UIEvents.h"
#include "framework/ui/UIViewFactory.h"
#include "game/shared/events/GameEvents.h"
#include "game/ui/GameViews.h"

namespace huebox {

using TamberGameFramework::BaseEvent;
using TamberGameFramework::PoolManager;
using TamberGameFramework::UIEvents;

void TipsMediator::OnInstance() {
  UIWidgetMediator::OnInstance();
  SubscribeToEvent(UICommonOpenTipsViewEvent::EVENT_NAME, [this](BaseEvent& e) { HandleShowTipsViewEvent(e); });
}

void TipsMediator::BindView(TamberGameFramework::UIView* view) {
  UIWidgetMediator::BindView(view);
  auto* widget = GetViewComponent<TamberGameFramework::UIWidgetView>();
  nativeView = widget ? widget->As<AllInOne::UI_TipsView>() : nullptr;
}

void TipsMediator::HandleShowTipsViewEvent(BaseEvent& evt) {
  auto* tips = dynamic_cast<UICommonOpenTipsViewEvent*>(&evt);
  if (!tips) return;
  auto show = PoolManager::Get() ? PoolManager::Get()->Spawn<UIEvents::UIManagerShowViewEvent>()
                                 : std::make_unique<UIEvents::UIManagerShowViewEvent>();
  show->ViewFactory = TamberGameFramework::UIViewFactoryImpl<TipsView>::Create(this);
  SendEvent(std::move(show));
  auto* widget = GetViewComponent<TamberGameFramework::UIWidgetView>();
  nativeView = widget ? widget->As<AllInOne::UI_TipsView>() : nullptr;
  if (nativeView && nativeView->m_TipsLabel) nativeView->m_TipsLabel->SetText(tips->Tips);
  // The message's "show" transition ends faded out; then the view closes, so
  // the list of open views does not grow with every message.
  if (nativeView && nativeView->m_show) {
    engine::WeakRef<TamberGameFramework::UIView> shown = bindView;
    nativeView->m_show->Play([this, shown] {
      if (!shown) return;
      auto close = std::make_unique<UIEvents::UIManagerCloseViewEvent>();
      close->CloseTarget = shown;
      SendEvent(std::move(close));
    });
  }
}

}  // namespace huebox
