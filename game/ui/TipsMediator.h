// The tips message over the game screen (a rewarded ad is not ready). The
// package's "show" transition fades the message in and out again by itself.
#pragma once

#include "framework/ui/UIWidgetMediator.h"
#include "game/ui/AllInOneBindings.h"

namespace huebox {

class TipsMediator : public TamberGameFramework::UIWidgetMediator {
 public:
  void OnInstance() override;
  void BindView(TamberGameFramework::UIView* view) override;

  AllInOne::UI_TipsView* NativeView() const { return nativeView; }
  // The closed view's widgets go with it: forget them before the base forgets the view.
  void UnbindView(TamberGameFramework::UIView* view) override {
    nativeView = nullptr;
    UIWidgetMediator::UnbindView(view);
  }

 private:
  void HandleShowTipsViewEvent(TamberGameFramework::BaseEvent& evt);

  AllInOne::UI_TipsView* nativeView = nullptr;
};

}  // namespace huebox
