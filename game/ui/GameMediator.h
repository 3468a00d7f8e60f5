// The game screen's logic: level numbers, progress, the title / play /
// game-over pages, the continue countdown, and the buttons over the level
// (settings, colours, leaderboard, continue, no thanks). The back key on the
// game screen shows an interstitial when one is loaded and quits.
#pragma once

#include "framework/ui/UIWidgetMediator.h"
#include "game/ui/AllInOneBindings.h"

namespace huebox {

class GameMediator : public TamberGameFramework::UIWidgetMediator {
 public:
  static constexpr int kReviveSeconds = 10;  // the countdown's length
  static constexpr int kTallBoardRows = 25;  // boards this tall leave no room for the swipe hint
  void OnInstance() override;
  void BindView(TamberGameFramework::UIView* view) override;
  bool HandleEscapeButtonClicked() override;
  void Localize() override;

  AllInOne::UI_GameView* NativeView() const { return nativeView; }
  // The closed view's widgets go with it: forget them before the base forgets the view.
  void UnbindView(TamberGameFramework::UIView* view) override {
    nativeView = nullptr;
    UIWidgetMediator::UnbindView(view);
  }

 private:
  void HandleShowGameViewEvent(TamberGameFramework::BaseEvent& evt);
  void HandleRefreshProgressEvent(TamberGameFramework::BaseEvent& evt);
  void HandleChangeStateEvent(TamberGameFramework::BaseEvent& evt);
  void TellOnceThatProgressIsNotSaved();
  void HandleGameStartEvent(TamberGameFramework::BaseEvent& evt);
  void HandleGameCounterEvent(TamberGameFramework::BaseEvent& evt);
  void HandleAdsRewardedEvent(TamberGameFramework::BaseEvent& evt);

  void OnSettingsButtonClicked();
  void OnShopButtonClicked();
  void OnContinueButtonClicked();
  void OnRankButtonClicked();
  void OnCrossPromoClicked();
  void OnNoThanksButtonClicked();

  void ShowContinueOffer(AllInOne::UI_GameView* ui);
  // The moment between a win and the next level: its text, the next level's
  // disc lit, a full bar and a short tune; hidden when a level starts.
  void ShowLevelComplete(bool shown);
  // The bound view's binding, or null when no game view is bound.
  AllInOne::UI_GameView* Bound() const;

  AllInOne::UI_GameView* nativeView = nullptr;
  // A rewarded ad was shown for the failed attempt on the game-over page;
  // cleared once that attempt is revived or has ended.
  bool rewardAwaited = false;
};

}  // namespace huebox
