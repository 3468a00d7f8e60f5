// The settings popup's switches and texts.
#include "game/ui/SettingsMediator.h"

#include <filesystem>

#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "framework/core/PoolManager.h"
#include "framework/ui/UIEvents.h"
#include "framework/ui/UIViewFactory.h"
#include "framework/ui/UIWidgetUtils.h"
#include "game/shared/LocalizationConfig.h"
#include "game/shared/events/GameEvents.h"
#include "game/ui/GameViews.h"
#include "game/shared/ShadowSetting.h"
#include "services/audio/AudioManager.h"
#include "services/device/Platform.h"

namespace huebox {

using TamberGameFramework::AudioManager;
using TamberGameFramework::BaseEvent;
using TamberGameFramework::Platform;
using TamberGameFramework::PoolManager;
using TamberGameFramework::UIEvents;
using TamberGameFramework::UIWidgetUtils;

namespace {

// The text follows the state passed in, not the toggle's own selection, so Localize can title from
// the stored settings.
void Title(AllInOne::UI_ToggleButton* toggle, bool on) {
  if (!toggle) return;
  toggle->SetTitle(LocalizationConfig::Get()->GetValue(on ? "ID_SETTINGS_ON" : "ID_SETTINGS_OFF"));
}

void Select(AllInOne::UI_ToggleButton* toggle, bool on) {
  if (toggle) toggle->SetSelected(on);
}

// A missing toggle reads as off.
bool IsOn(AllInOne::UI_ToggleButton* toggle) { return toggle && toggle->Selected(); }

}  // namespace

// The mediator waits for the open event from here on; the view itself is made only when that event
// arrives.
void SettingsMediator::OnInstance() {
  UIWidgetMediator::OnInstance();
  SetViewAsPopup(true);
  SubscribeToEvent(UICommonOpenSettingsViewEvent::EVENT_NAME, [this](BaseEvent& e) { HandleShowSettingsViewEvent(e); });
}

// The event serves purely as a signal and its contents are not read. The factory gets this
// mediator, and the show request is moved away by SendEvent, so it must be complete before that.
void SettingsMediator::HandleShowSettingsViewEvent(BaseEvent& /*evt*/) {
  auto e = PoolManager::SpawnOrCreate<UIEvents::UIManagerShowViewEvent>();
  e->ViewFactory = TamberGameFramework::UIViewFactoryImpl<SettingsView>::Create(this);
  SendEvent(std::move(e));
}

// Looks the widgets up afresh on each call instead of keeping a pointer that could outlast the
// view. Null when there is no view or it is of another kind; the callers then return without
// touching a setting.
AllInOne::UI_SettingsViewInner* SettingsMediator::Inner() const {
  auto* view = GetViewComponent<TamberGameFramework::UIWidgetView>();
  auto* ui = view ? view->As<AllInOne::UI_SettingsView>() : nullptr;
  return ui ? ui->m_inner : nullptr;
}

// The base call comes first because it takes the view that GetViewComponent and Inner then read.
// Nothing is registered if the inner widget is absent.
void SettingsMediator::BindView(TamberGameFramework::UIView* view) {
  UIWidgetMediator::BindView(view);
  auto* widget = GetViewComponent<TamberGameFramework::UIWidgetView>();
  nativeView = widget ? widget->As<AllInOne::UI_SettingsView>() : nullptr;
  AllInOne::UI_SettingsViewInner* inner = Inner();
  if (!inner) return;
  UIWidgetUtils::RegisterClick(inner->m_CloseButton, [this] { OnCloseButtonClicked(); });
  UIWidgetUtils::RegisterClick(inner->m_PrivacyButton, [this] { OnPrivacyButtonClicked(); });
  // The listeners ignore the button they are given; each handler finds its toggle again through
  // Inner and reads the new state from it.
  if (inner->m_MusicToggle)
    inner->m_MusicToggle->AddChangeListener([this](engine::ui::UIButton&) { OnMusicStateChanged(); });
  if (inner->m_SoundToggle)
    inner->m_SoundToggle->AddChangeListener([this](engine::ui::UIButton&) { OnSoundStateChanged(); });
  if (inner->m_VibrateToggle)
    inner->m_VibrateToggle->AddChangeListener([this](engine::ui::UIButton&) { OnVibrateStateChanged(); });
  if (inner->m_ShadowToggle)
    inner->m_ShadowToggle->AddChangeListener([this](engine::ui::UIButton&) { OnShadowToggleStateChanged(); });
}

// Takes the states from the settings themselves, so the titles are right whether or not OnShowView
// has set the switches yet. Without an AudioManager or Platform the matching titles read OFF.
void SettingsMediator::Localize() {
  UIWidgetMediator::Localize();
  AllInOne::UI_SettingsViewInner* inner = Inner();
  if (!inner) return;
  if (inner->m_PrivacyButton)
    inner->m_PrivacyButton->SetTitle(LocalizationConfig::Get()->GetValue("ID_SETTINGS_PRIVACY"));
  AudioManager* audio = AudioManager::Get();
  Title(inner->m_MusicToggle, audio && audio->EnableBGM());
  Title(inner->m_SoundToggle, audio && audio->EnableSFX());
  Platform* platform = Platform::Get();
  Title(inner->m_VibrateToggle, platform && platform->VibrateEnabled());
  Title(inner->m_ShadowToggle, ShadowSetting::Enabled());
}

// Sets only the switch positions, from the same sources Localize uses for the titles. A setting
// added to one of the two methods belongs in the other as well.
void SettingsMediator::OnShowView(TamberGameFramework::UIView* view) {
  UIWidgetMediator::OnShowView(view);
  AllInOne::UI_SettingsViewInner* inner = Inner();
  if (!inner) return;
  AudioManager* audio = AudioManager::Get();
  Select(inner->m_MusicToggle, audio && audio->EnableBGM());
  Select(inner->m_SoundToggle, audio && audio->EnableSFX());
  Platform* platform = Platform::Get();
  Select(inner->m_VibrateToggle, platform && platform->VibrateEnabled());
  Select(inner->m_ShadowToggle, ShadowSetting::Enabled());
}

void SettingsMediator::OnPrivacyButtonClicked() {
  // The privacy note is a page in the content, opened with the system's link opener.
  const std::filesystem::path page = engine::ContentRoot() / kPrivacyPage;
  // With an error code the file check does not throw: a path that cannot be read counts as no file
  // and ends in the warning.
  std::error_code error;
  if (!std::filesystem::is_regular_file(page, error)) {
    engine::Debug::LogWarning("#SettingsMediator::OnPrivacyButtonClicked, no privacy page at " + page.string());
    return;
  }
  // The link needs a full path, while the content root may be relative: root "data" under the
  // working folder /game gives /game/data/UIs/Privacy.html.
  engine::Device::OpenURL("file://" + std::filesystem::absolute(page, error).string());
}

// The toggle already holds its new state here, so it is read and passed on, not inverted. The
// title is set as well, since Localize does not run on a change.
void SettingsMediator::OnMusicStateChanged() {
  AllInOne::UI_SettingsViewInner* inner = Inner();
  if (!inner) return;
  const bool on = IsOn(inner->m_MusicToggle);
  if (AudioManager* audio = AudioManager::Get()) audio->SetEnableBGM(on);
  Title(inner->m_MusicToggle, on);
}

void SettingsMediator::OnSoundStateChanged() {
  AllInOne::UI_SettingsViewInner* inner = Inner();
  if (!inner) return;
  const bool on = IsOn(inner->m_SoundToggle);
  if (AudioManager* audio = AudioManager::Get()) audio->SetEnableSFX(on);
  Title(inner->m_SoundToggle, on);
}

// Vibration belongs to Platform, not to the audio manager; without a Platform only the title
// changes.
void SettingsMediator::OnVibrateStateChanged() {
  AllInOne::UI_SettingsViewInner* inner = Inner();
  if (!inner) return;
  const bool on = IsOn(inner->m_VibrateToggle);
  if (Platform* platform = Platform::Get()) platform->SetVibrateEnabled(on);
  Title(inner->m_VibrateToggle, on);
}

void SettingsMediator::OnShadowToggleStateChanged() {
  AllInOne::UI_SettingsViewInner* inner = Inner();
  if (!inner) return;
  const bool on = IsOn(inner->m_ShadowToggle);
  // Stored before the event goes out, so a listener that reads ShadowSetting finds the new value.
  ShadowSetting::SetEnabled(on);
  Title(inner->m_ShadowToggle, on);
  SendEvent(PoolManager::SpawnOrCreate<GameShadowEvent>());
}

}  // namespace huebox
