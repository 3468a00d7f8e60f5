// The game screen's event handlers and buttons.
#include "game/ui/GameMediator.h"
#include "game/level/LevelConfig.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UiTypes.h"
#include "framework/core/PoolManager.h"
#include "framework/ui/UIEvents.h"
#include "framework/ui/UIViewFactory.h"
#include "framework/ui/UIWidgetUtils.h"
#include "game/shared/LocalizationConfig.h"
#include "game/shared/events/GameEvents.h"
#include "game/ui/GameViews.h"
#include "services/ads/AdsManager.h"
#include "services/audio/AudioManager.h"
#include "services/social/GameServicesAndroid.h"

namespace huebox {

using TamberGameFramework::BaseEvent;
using TamberGameFramework::PoolManager;
using TamberGameFramework::UIEvents;
using TamberGameFramework::UIWidgetUtils;

namespace {

// Ties the game screen to the rest of the game through events: handlers subscribed in OnInstance
// copy level, state, progress and countdown into the view, while button clicks send events or call
// the ad and leaderboard services. Events can arrive with no view bound, so handlers that touch
// widgets ask Bound() first and stop on null. rewardAwaited links three steps: continue sets it, a
// change to a state other than REVIVE clears it, and a reward revives the attempt only while it is
// set. A level start undoes what the level-complete moment changed.
void TintOptionsButton(AllInOne::UI_OptionsButtonLeft* button, bool dark) {
  if (!button) return;
  if (button->m_bg) button->m_bg->SetColor(dark ? engine::ui::Color::White() : engine::ui::Color::Black());
  if (button->m_icon) button->m_icon->SetColor(dark ? engine::ui::Color::Black() : engine::ui::Color::White());
}

// The same rule for the second button type, chosen by the pointer's type: a dark level gets a
// white background with a black icon, and other levels get the reverse.
void TintOptionsButton(AllInOne::UI_OptionsButton* button, bool dark) {
  if (!button) return;
  if (button->m_bg) button->m_bg->SetColor(dark ? engine::ui::Color::White() : engine::ui::Color::Black());
  if (button->m_icon) button->m_icon->SetColor(dark ? engine::ui::Color::Black() : engine::ui::Color::White());
}

}  // namespace

void GameMediator::OnInstance() {
  UIWidgetMediator::OnInstance();
  // Subscriptions belong to the mediator and not to a view, so they are made here once instead of
  // in BindView, where each new view would add them again.
  SubscribeToEvent(UIGameShowViewEvent::EVENT_NAME, [this](BaseEvent& e) { HandleShowGameViewEvent(e); });
  SubscribeToEvent(UIGameRefreshProgressEvent::EVENT_NAME, [this](BaseEvent& e) { HandleRefreshProgressEvent(e); });
  SubscribeToEvent(GameChangeStateEvent::EVENT_NAME, [this](BaseEvent& e) { HandleChangeStateEvent(e); });
  SubscribeToEvent(GameStartEvent::EVENT_NAME, [this](BaseEvent& e) { HandleGameStartEvent(e); });
  SubscribeToEvent(GameReviveCounterEvent::EVENT_NAME, [this](BaseEvent& e) { HandleGameCounterEvent(e); });
  SubscribeToEvent(AdsRewardedEvent::EVENT_NAME, [this](BaseEvent& e) { HandleAdsRewardedEvent(e); });
  // This event only turns the level-complete look on; HandleGameStartEvent turns it off.
  SubscribeToEvent(GameLevelCompleteEvent::EVENT_NAME, [this](BaseEvent&) { ShowLevelComplete(true); });
}

void GameMediator::ShowLevelComplete(bool shown) {
  auto* ui = Bound();
  if (!ui) return;
  if (auto* text = ui->GetChildAs<engine::ui::UIText>("levelComplete")) {
    text->SetText(LocalizationConfig::Get()->GetValue("ID_GAME_LEVEL_COMPLETE"));
    text->SetVisible(shown);
  }
  // The next level's disc lights up: a yellow disc with dark digits, as the current one.
  if (auto* badge = ui->m_ProgressBar ? ui->m_ProgressBar->GetChild("nextBadge") : nullptr) {
    badge->SetColor(shown ? engine::ui::Color::FromBytes(0xFF, 0xD2, 0x3F) : engine::ui::Color::Black());
    badge->SetAlpha(shown ? 1.0f : 0.55f);
  }
  if (ui->m_NextLevelLabel) {
    ui->m_NextLevelLabel->SetColor(shown ? engine::ui::Color::FromBytes(0x3A, 0x2A, 0x00) : engine::ui::Color::White());
  }
  // Hiding leaves the bar alone, because HandleGameStartEvent has already set it to 0 for the new
  // level.
  if (ui->m_ProgressBar && shown) ui->m_ProgressBar->SetValue(100.0);
  // The level start also comes through here with shown false, and must stay silent.
  if (shown) {
    if (auto* audio = TamberGameFramework::AudioManager::Get()) audio->PlaySfx("level_complete");
  }
}

AllInOne::UI_GameView* GameMediator::Bound() const {
  auto* view = GetViewComponent<TamberGameFramework::UIWidgetView>();
  return view ? view->As<AllInOne::UI_GameView>() : nullptr;
}

void GameMediator::HandleShowGameViewEvent(BaseEvent& /*evt*/) {
  auto e = PoolManager::SpawnOrCreate<UIEvents::UIManagerToggleViewEvent>();
  e->ViewFactory = TamberGameFramework::UIViewFactoryImpl<GameView>::Create(this);
  SendEvent(std::move(e));
}

void GameMediator::BindView(TamberGameFramework::UIView* view) {
  UIWidgetMediator::BindView(view);
  nativeView = Bound();
  if (!nativeView) return;
  UIWidgetUtils::RegisterClick(nativeView->m_SettingsButton, [this] { OnSettingsButtonClicked(); });
  UIWidgetUtils::RegisterClick(nativeView->m_ShopButton, [this] { OnShopButtonClicked(); });
  UIWidgetUtils::RegisterClick(nativeView->m_NoThanksButton, [this] { OnNoThanksButtonClicked(); });
  UIWidgetUtils::RegisterClick(nativeView->m_ContinueButton, [this] { OnContinueButtonClicked(); });
  UIWidgetUtils::RegisterClick(nativeView->m_RankButton, [this] { OnRankButtonClicked(); });
  UIWidgetUtils::RegisterClick(nativeView->m_CrossPromo, [this] { OnCrossPromoClicked(); });
  // Each newly bound view starts with this button hidden, although its click is already
  // registered.
  if (nativeView->m_CrossPromo) nativeView->m_CrossPromo->SetVisible(false);
  TellOnceThatProgressIsNotSaved();
}

void GameMediator::Localize() {
  UIWidgetMediator::Localize();
  auto* ui = Bound();
  if (!ui) return;
  LocalizationConfig& texts = *LocalizationConfig::Get();
  if (ui->m_ContinueButton) ui->m_ContinueButton->SetTitle(texts.GetValue("ID_GAME_CONTINUE"));
  if (ui->m_ContinueLabel) ui->m_ContinueLabel->SetText(texts.GetValue("ID_GAME_OVER"));
  if (ui->m_NoThanksButton) ui->m_NoThanksButton->SetTitle(texts.GetValue("ID_GAME_NOTHANKS"));
}

void GameMediator::HandleGameStartEvent(BaseEvent& evt) {
  auto* start = dynamic_cast<GameStartEvent*>(&evt);
  auto* ui = Bound();
  if (!start || !ui) return;
  if (ui->m_CurLevelLabel) ui->m_CurLevelLabel->SetText(std::to_string(start->Level));
  if (ui->m_NextLevelLabel) {
    // Level 4 shows "4" and "5"; the final level has no successor, so its second disc shows "?".
    const bool last = LevelConfig::Get()->IsFinalLevel(start->Level);
    ui->m_NextLevelLabel->SetText(last ? "?" : std::to_string(start->Level + 1));
  }
  if (ui->m_ProgressBar) ui->m_ProgressBar->SetValue(0.0);
  // Takes back the text, the lit disc and the digit colour of the previous win, which would
  // otherwise stay on the same view.
  ShowLevelComplete(false);
  // The swipe hint stands over the board's lowest rows; a 25-row board fills
  // that part of the screen, so the hint (seen on the first levels) stays away.
  const bool roomForHint = LevelConfig::Get()->GetLevel(start->Level).Height < kTallBoardRows;
  for (const char* part : {"hintTrack", "chevronL", "chevronR", "hand"}) {
    // Set both ways on each start, so the hint comes back when a shorter board follows a tall one.
    // Parts the view lacks are skipped.
    if (auto* element = ui->GetChild(part)) element->SetVisible(roomForHint);
  }
  TintOptionsButton(ui->m_SettingsButton, start->IsDark);
  TintOptionsButton(ui->m_ShopButton, start->IsDark);
  TintOptionsButton(ui->m_RankButton, start->IsDark);
}

namespace {
// The flag is kept by the world because a static would outlive it, and a member of the mediator
// would tie it to the mediator's life instead.
struct ToldProgressIsNotSaved final : engine::WorldService {
  bool told = false;
};
}  // namespace

// Once per game: the next world tells again.
void GameMediator::TellOnceThatProgressIsNotSaved() {
  // A reference, so the assignment below changes the world's flag and not a copy.
  bool& told = engine::CurrentWorldService<ToldProgressIsNotSaved>().told;
  // While the preferences can be written the flag stays false, so a later bind can still tell the
  // player if they have become read-only.
  if (told || !engine::PlayerPrefs::IsReadOnly()) return;
  told = true;
  auto tips = PoolManager::SpawnOrCreate<UICommonOpenTipsViewEvent>();
  tips->Tips = LocalizationConfig::Get()->GetValue("ID_COMMON_PROGRESS_NOT_SAVED");
  SendEvent(std::move(tips));
}

void GameMediator::HandleChangeStateEvent(BaseEvent& evt) {
  auto* change = dynamic_cast<GameChangeStateEvent*>(&evt);
  // Done before the view is checked, so the wait ends with the attempt even when no game view is
  // bound. REVIVE keeps the flag, since the offer is still open in that state.
  if (change && change->State != GameStates::REVIVE) rewardAwaited = false;
  auto* ui = Bound();
  if (!change || !ui || !ui->m_states) return;
  // The enum's value is used directly as the page index, so the order of GameStates and the order
  // of the controller's pages must match.
  ui->m_states->SetSelectedIndex(static_cast<int>(change->State));
  if (change->State == GameStates::REVIVE) {
    // Fills the ring at once, so it does not show what the last countdown left until the first
    // counter event arrives.
    if (ui->m_n20) ui->m_n20->SetFillAmount(1.0f);
    ShowContinueOffer(ui);
  }
}

void GameMediator::HandleRefreshProgressEvent(BaseEvent& evt) {
  auto* progress = dynamic_cast<UIGameRefreshProgressEvent*>(&evt);
  auto* ui = Bound();
  if (!progress || !ui || !ui->m_ProgressBar) return;
  // The event carries a fraction and the bar takes percent: 0.25 becomes 25.
  ui->m_ProgressBar->SetValue(double(progress->Progress) * 100.0);
}

void GameMediator::HandleGameCounterEvent(BaseEvent& evt) {
  auto* counter = dynamic_cast<GameReviveCounterEvent*>(&evt);
  auto* ui = Bound();
  if (!counter || !ui || !ui->m_CountDownLabel) return;
  ui->m_CountDownLabel->SetText(std::to_string(counter->Time));
  // The ring drains with the seconds: full at 10, a tenth at 1.
  if (ui->m_n20) ui->m_n20->SetFillAmount(float(counter->Time) / float(kReviveSeconds));
  // Asked again on each count, because a video can become ready or stop being ready while the
  // countdown runs.
  ShowContinueOffer(ui);
}

void GameMediator::ShowContinueOffer(AllInOne::UI_GameView* ui) {
  // The video sign only where pressing continue shows a video.
  AllInOne::UI_ContinueButton* button = ui->m_ContinueButton;
  if (!button || !button->m_states) return;
  // Page 0 stands for a video that is ready; page 1 covers both no video and no ads manager.
  const bool ready = !AdsManager::IsNull() && AdsManager::Get()->HasRewardVideo();
  button->m_states->SetSelectedIndex(ready ? 0 : 1);
}

void GameMediator::HandleAdsRewardedEvent(BaseEvent& evt) {
  auto* rewarded = dynamic_cast<AdsRewardedEvent*>(&evt);
  // An ad that ended without a reward revives nothing and leaves rewardAwaited set; a state change
  // clears it, or the player may press continue again.
  if (!rewarded || !rewarded->Rewarded) return;
  if (!rewardAwaited) {
    // The countdown ran out or the player gave up: a fresh attempt is not revived.
    engine::Debug::Log("A reward arrived for an attempt that has already ended; ignored");
    return;
  }
  // Cleared before the event goes out, so one video gives one revive even if another reward event
  // arrives while the first is being handled.
  rewardAwaited = false;
  SendEvent(PoolManager::SpawnOrCreate<GameReviveEvent>());
}

void GameMediator::OnSettingsButtonClicked() { SendEvent(PoolManager::SpawnOrCreate<UICommonOpenSettingsViewEvent>()); }

// CustomizeMediator subscribes to this event and shows its popup in answer.
void GameMediator::OnShopButtonClicked() { SendEvent(PoolManager::SpawnOrCreate<UICommonOpenCustomizeViewEvent>()); }

void GameMediator::OnContinueButtonClicked() {
  AdsManager* ads = AdsManager::Get();
  if (ads && ads->HasRewardVideo()) {
    // Set before the video is shown, so a reward reported during that call is not taken for a late
    // one.
    rewardAwaited = true;
    ads->ShowRewardVideo();
    return;
  }
  // With no video to show the player gets a tip, and rewardAwaited is left untouched.
  auto tips = PoolManager::SpawnOrCreate<UICommonOpenTipsViewEvent>();
  tips->Tips = LocalizationConfig::Get()->GetValue("ID_COMMON_ADS_NOT_AVAILABLE");
  SendEvent(std::move(tips));
}

void GameMediator::OnRankButtonClicked() {
  // Without the service the button does nothing.
  if (GameServicesAndroid* services = GameServicesAndroid::Get()) services->ShowLeaderboard();
}

void GameMediator::OnCrossPromoClicked() {
  const std::string link = engine::BuildSettings::GetString("store.cross_promotion_link");
  // A build with no link configured ignores the click.
  if (!link.empty()) engine::Device::OpenURL(link);
}

void GameMediator::OnNoThanksButtonClicked() {
  auto restart = PoolManager::SpawnOrCreate<GameRestartEvent>();
  // Giving up leads to the title page, and the restart asks for no interstitial.
  restart->State = GameStates::TITLE;
  restart->ShowInterstitial = false;
  SendEvent(std::move(restart));
}

bool GameMediator::HandleEscapeButtonClicked() {
  // The ad is requested before quitting. A null manager skips only the ad; the game quits either
  // way.
  if (AdsManager* ads = AdsManager::Get()) ads->ShowInterstitial();
  engine::Application::Quit();
  return true;
}

}  // namespace huebox
