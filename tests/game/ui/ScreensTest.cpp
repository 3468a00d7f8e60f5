// The game's screens over the real "AllInOne" package, headless, through the
// view manager and the engine's input: the game view's pages, labels and
// progress, the continue paths with and without a rewarded ad, no thanks,
// settings switches, customize, tips and the back key.
#include <gmock/gmock.h>

#include "engine/core/BuildSettings.h"
#include "engine/social/LocalGameServices.h"
#include "engine/ui/UIProgressBar.h"
#include "framework/core/MainThreadDispatcher.h"
#include "game/app/HueboxApp.h"
#include "services/audio/AudioManager.h"
#include "services/device/Platform.h"
#include "tests/game/ui/ScreensFixture.h"

using namespace screens_test;
using huebox::GameStates;
using testing::ElementsAre;

namespace {

// Starts a level the way the game hears of it, by the event alone; the state and with it the page
// stay as ChangeState left them. The event is handed over to Send and can't be used afterwards.
void StartLevel(Screens& s, int level, bool dark) {
  auto e = std::make_unique<huebox::GameStartEvent>();
  e->Level = level;
  e->IsDark = dark;
  s.Send(std::move(e));
}

}  // namespace

TEST_F(Screens, GameViewIsTheCurrentViewAndEveryBindingMemberIsFilled) {
  ASSERT_EQ(Opened().size(), 1u);
  auto& ui = GameUi();
  EXPECT_TRUE(ui.m_states && ui.m_SettingsButton && ui.m_ShopButton && ui.m_ProgressBar && ui.m_CurLevelLabel &&
              ui.m_NextLevelLabel && ui.m_n17 && ui.m_ContinueLabel && ui.m_n20 && ui.m_CountDownLabel &&
              ui.m_ContinueButton && ui.m_NoThanksButton && ui.m_RankButton && ui.m_CrossPromo && ui.m_home2game &&
              ui.m_game2home && ui.m_revive);
  // The order counts: the other tests refer to these pages by index, 0 for the title, 1 for play
  // and 2 for game over.
  EXPECT_EQ(ui.m_states->Pages(), (std::vector<std::string>{"title", "game", "over"}));
  EXPECT_FALSE(ui.m_CrossPromo->Visible()) << "the cross promotion is hidden on binding";
  EXPECT_EQ(ui.m_ContinueButton->Title(), "CONTINUE");
  EXPECT_EQ(ui.m_ContinueLabel->Text(), "GAME OVER");
  EXPECT_EQ(ui.m_NoThanksButton->Title(), "NO, THANKS!");
  for (auto* button : std::vector<engine::ui::UIComponent*>{ui.m_SettingsButton, ui.m_ShopButton, ui.m_RankButton,
                                                            ui.m_ContinueButton}) {
    auto* tap = button->GetTransition("tap");
    ASSERT_TRUE(tap) << button->Name();
    // A label at time 0 would fail too: the press has to play for a while before it counts as
    // completed.
    EXPECT_GT(tap->GetLabelTime("completed"), 0.0f) << button->Name();
  }
}

TEST_F(Screens, PagesFollowTheGameStateAndTheLabelsFollowTheLevel) {
  auto& ui = GameUi();
  EXPECT_EQ(ui.m_states->SelectedIndex(), 0);
  StartLevel(*this, 7, false);
  EXPECT_EQ(ui.m_CurLevelLabel->Text(), "7");
  EXPECT_EQ(ui.m_NextLevelLabel->Text(), "8");
  EXPECT_DOUBLE_EQ(ui.m_ProgressBar->Value(), 0.0);

  auto progress = std::make_unique<huebox::UIGameRefreshProgressEvent>();
  // The event carries a fraction and the bar counts in percent, so 0.42 becomes 42. 0.42f has no
  // exact binary value, hence the tolerance in the check.
  progress->Progress = 0.42f;
  Send(std::move(progress));
  EXPECT_NEAR(ui.m_ProgressBar->Value(), 42.0, 1e-4);

  // The title comes last although it is also the first page shown, so the way back from page 2 to
  // page 0 is tested and not just the starting state.
  const struct {
    GameStates state;
    int page;
    bool overVisible;
  } pages[] = {{GameStates::GAME, 1, false}, {GameStates::REVIVE, 2, true}, {GameStates::TITLE, 0, false}};
  for (const auto& p : pages) {
    ChangeState(p.state);
    // The page change gets 40 frames to finish before the visibility is read.
    t.Step(40);
    EXPECT_EQ(ui.m_states->SelectedIndex(), p.page);
    EXPECT_EQ(ui.m_ContinueButton->EffectiveVisible(), p.overVisible) << p.page;
    EXPECT_EQ(ui.m_CountDownLabel->EffectiveVisible(), p.overVisible) << p.page;
    // The option buttons are for the title page; during play they are out of the way.
    EXPECT_EQ(ui.m_SettingsButton->EffectiveVisible(), p.page == 0) << p.page;
  }
  // A new level restarts the progress.
  StartLevel(*this, 8, false);
  // The last progress sent was 0.42, so a zero here shows that nothing of it is carried over into
  // level 8.
  EXPECT_DOUBLE_EQ(ui.m_ProgressBar->Value(), 0.0);
}

TEST_F(Screens, DarkLevelsSwapTheOptionButtonColours) {
  auto& ui = GameUi();
  using engine::ui::Color;
  // The auto parameter lets one lambda read the part from any button that has it, whatever the
  // button's own class.
  auto bg = [](auto* b) { return b->m_bg->GetColor(); };
  auto icon = [](auto* b) { return b->m_icon->GetColor(); };
  StartLevel(*this, 3, true);
  for (auto c : {bg(ui.m_SettingsButton), bg(ui.m_ShopButton), bg(ui.m_RankButton)}) EXPECT_EQ(c, Color::White());
  for (auto c : {icon(ui.m_SettingsButton), icon(ui.m_ShopButton), icon(ui.m_RankButton)}) EXPECT_EQ(c, Color::Black());
  // A light level after the dark one must set the colours back: black plates with white icons, the
  // reverse of the pairs above.
  StartLevel(*this, 4, false);
  for (auto c : {bg(ui.m_SettingsButton), bg(ui.m_ShopButton), bg(ui.m_RankButton)}) EXPECT_EQ(c, Color::Black());
  for (auto c : {icon(ui.m_SettingsButton), icon(ui.m_ShopButton), icon(ui.m_RankButton)}) EXPECT_EQ(c, Color::White());
}

TEST_F(Screens, CountdownLabelShowsEachSecond) {
  auto& ui = GameUi();
  ChangeState(GameStates::REVIVE);
  // The label shows the plain number without padding, so the step from 10 to 9 also goes from two
  // digits to one.
  for (int time = 10; time >= 1; --time) {
    auto e = std::make_unique<huebox::GameReviveCounterEvent>();
    e->Time = time;
    Send(std::move(e));
    EXPECT_EQ(ui.m_CountDownLabel->Text(), std::to_string(time));
  }
}

TEST_F(Screens, ContinueWithoutARewardedAdShowsTheTipsEachTimeAndTheTipsGoAway) {
  auto& ui = GameUi();
  ChangeState(GameStates::REVIVE);
  // The game-over page gets a second to come in before its button is tapped.
  t.Step(60);
  // The second press shows that the first message left nothing behind that would keep the view
  // from opening again.
  for (int press = 0; press < 2; ++press) {
    Tap(ui.m_ContinueButton, 30);
    ASSERT_EQ(CountOpen<huebox::TipsView>(), 1) << "press " << press;
    ASSERT_TRUE(tips->NativeView());
    EXPECT_EQ(tips->NativeView()->m_TipsLabel->Text(), "Ads is not available now, please try it later!");
    EXPECT_EQ(ui.m_states->SelectedIndex(), 2) << "the game-over page stays";
    // At 60 frames a second this is four seconds, with no tap or back key to help the message
    // away.
    t.Step(60 * 4);  // the message fades out by itself and its view leaves
    EXPECT_EQ(CountOpen<huebox::TipsView>(), 0);
  }
  // Neither a revive nor a restart may go out when there was no ad to watch.
  EXPECT_TRUE(sent.empty());
}

TEST_F(Screens, NoThanksRestartsOnTheTitlePageWithoutAnAd) {
  auto& ui = GameUi();
  ChangeState(GameStates::REVIVE);
  t.Step(60);
  Tap(ui.m_NoThanksButton);
  // One entry holds the event, the state to go to and the choice about the ad. ElementsAre wants
  // exactly this one, so a restart sent twice fails as well.
  EXPECT_THAT(sent, ElementsAre("Game.Restart TITLE no-ad"));
}

TEST_F(Screens, TheOptionButtonsOpenTheirPopupsAndTheBackKeyClosesThePopupFirst) {
  auto& ui = GameUi();
  Tap(ui.m_SettingsButton);
  EXPECT_EQ(CountOpen<huebox::SettingsView>(), 1);
  BackKey();
  EXPECT_EQ(CountOpen<huebox::SettingsView>(), 0);
  EXPECT_FALSE(engine::Application::IsQuitRequested()) << "the popup took the back key";
  Tap(ui.m_ShopButton);
  EXPECT_EQ(CountOpen<huebox::CustomizeView>(), 1);
  BackKey();
  EXPECT_EQ(CountOpen<huebox::CustomizeView>(), 0);
  // The flag has to be false still, or the check after the next press would not prove that this
  // press asked to quit.
  EXPECT_FALSE(engine::Application::IsQuitRequested());
  BackKey();
  EXPECT_TRUE(engine::Application::IsQuitRequested()) << "on the game screen the back key quits";
}

TEST_F(Screens, ATouchOnAButtonIsOnTheUiAndATouchOnThePlayAreaIsNot) {
  auto& ui = GameUi();
  auto& input = engine::Input::Current();
  // The touch is only pressed into the input here; the frame that follows has to run before the
  // view manager can tell what lies under it.
  input.TouchDown(0, EnginePoint(*ui.m_SettingsButton));
  t.Step();
  EXPECT_TRUE(mgr->IsTouchOnUI());
  // Lifting the finger on the same button completes a tap, so the settings popup opens during the
  // next 40 frames. It has to be closed again before the play area is touched.
  input.TouchUp(0, EnginePoint(*ui.m_SettingsButton));
  t.Step(40);
  BackKey();  // close the settings popup again
  // The middle of the 720 x 1280 screen, away from the option buttons.
  input.TouchDown(0, {360.0f, 640.0f});
  t.Step();
  EXPECT_FALSE(mgr->IsTouchOnUI());
  input.TouchUp(0, {360.0f, 640.0f});
  t.Step();
}

TEST_F(Screens, TheStageFollowsTheScreenSize) {
  // The logical width stays 720, so the scale is 1080 / 720 = 1.5 and the logical height is 2340 /
  // 1.5 = 1560.
  engine::Screen::SetResolution(1080, 2340, false);
  t.Step();
  EXPECT_EQ(stage->ScreenWidth(), 1080);
  EXPECT_FLOAT_EQ(stage->ContentScale(), 1.5f);
  EXPECT_FLOAT_EQ(stage->RootHeight(), 1560.0f);
  // The stage has its new size after the first frame; the view's root is checked after one more.
  t.Step();
  auto* view = dynamic_cast<TamberGameFramework::UIWidgetView*>(mgr->CurrentView());
  ASSERT_TRUE(view);
  EXPECT_FLOAT_EQ(view->Root()->Height(), 1560.0f) << "the game screen fills the taller logical screen";
  // The resolution is set through a static call, so it is put back here. The same view must then
  // shrink to 1280 again, without being opened anew.
  engine::Screen::ResetResolution();
  t.Step(2);
  EXPECT_EQ(stage->ScreenWidth(), 720);
  EXPECT_FLOAT_EQ(view->Root()->Height(), 1280.0f);
}

// --- settings ---

struct SettingsCase {
  // The language the screens start in; the two titles below are what each switch must show in it.
  engine::SystemLanguage language;
  const char* on;
  const char* off;
};

class SettingsScreen : public Screens, public testing::WithParamInterface<SettingsCase> {
 protected:
  // Takes the place of Screens::SetUp, so that the screens are started once, in the language of
  // the case.
  void SetUp() override { Start(GetParam().language); }
};

// Switches each option off, checking the switch, the service behind it, the stored value and the
// title, then reopens the popup to see that it reads the stored values.
TEST_P(SettingsScreen, SwitchesPersistAndShowOnOffInTheLanguage) {
  Send(std::make_unique<huebox::UICommonOpenSettingsViewEvent>());
  t.Step(30);
  ASSERT_TRUE(settings->NativeView());
  auto* inner = settings->NativeView()->m_inner;
  ASSERT_TRUE(inner && inner->m_MusicToggle && inner->m_SoundToggle && inner->m_VibrateToggle &&
              inner->m_ShadowToggle && inner->m_CloseButton && inner->m_PrivacyButton);
  auto& audio = *TamberGameFramework::AudioManager::Get();
  EXPECT_TRUE(inner->m_MusicToggle->Selected());
  EXPECT_EQ(inner->m_MusicToggle->Title(), GetParam().on);

  Tap(inner->m_MusicToggle);
  EXPECT_FALSE(inner->m_MusicToggle->Selected());
  EXPECT_FALSE(audio.EnableBGM());
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("bgm_enabled", -1), 0);
  EXPECT_EQ(inner->m_MusicToggle->Title(), GetParam().off);

  Tap(inner->m_SoundToggle);
  EXPECT_FALSE(audio.EnableSFX());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("sfx_enabled", -1), 0);
  EXPECT_EQ(inner->m_SoundToggle->Title(), GetParam().off);

  auto& platform = *TamberGameFramework::Platform::Get();
  EXPECT_TRUE(inner->m_VibrateToggle->Selected()) << "vibration is on until switched off";
  EXPECT_EQ(inner->m_VibrateToggle->Title(), GetParam().on);
  Tap(inner->m_VibrateToggle);
  EXPECT_FALSE(inner->m_VibrateToggle->Selected());
  EXPECT_FALSE(platform.VibrateEnabled());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("vibrate_enabled", -1), 0);
  EXPECT_EQ(inner->m_VibrateToggle->Title(), GetParam().off);

  EXPECT_TRUE(inner->m_ShadowToggle->Selected()) << "shadows are on until switched off";
  EXPECT_EQ(inner->m_ShadowToggle->Title(), GetParam().on);
  Tap(inner->m_ShadowToggle);
  EXPECT_FALSE(inner->m_ShadowToggle->Selected());
  EXPECT_FALSE(huebox::HueboxApp::ShadowEnabled());
  // The key ends in a 2, unlike those of the other switches; under another key the stored choice
  // would not be found.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("shadow_enabled2", -1), 0);
  EXPECT_EQ(inner->m_ShadowToggle->Title(), GetParam().off);
  // Music, sound and vibration were switched before this and sent nothing; only the shadow switch
  // tells the game.
  EXPECT_THAT(sent, ElementsAre("Game.Shadow"));

  // Closing and opening again shows what was stored.
  Tap(inner->m_CloseButton);
  t.Step(30);
  EXPECT_EQ(CountOpen<huebox::SettingsView>(), 0);
  EXPECT_EQ(settings->NativeView(), nullptr) << "the mediator keeps nothing of the closed view";
  Send(std::make_unique<huebox::UICommonOpenSettingsViewEvent>());
  t.Step(30);
  // The popup is a new view now, so the pointer taken from the closed one must not be used any
  // more.
  inner = settings->NativeView()->m_inner;
  EXPECT_FALSE(inner->m_MusicToggle->Selected());
  EXPECT_EQ(inner->m_MusicToggle->Title(), GetParam().off);
  EXPECT_FALSE(inner->m_SoundToggle->Selected());
  EXPECT_FALSE(inner->m_VibrateToggle->Selected());
  EXPECT_EQ(inner->m_VibrateToggle->Title(), GetParam().off);
  EXPECT_FALSE(inner->m_ShadowToggle->Selected());
  // Two of the switches are turned on again, which tests the other direction from a stored 0.
  Tap(inner->m_MusicToggle);
  EXPECT_TRUE(audio.EnableBGM());
  EXPECT_EQ(inner->m_MusicToggle->Title(), GetParam().on);
  Tap(inner->m_VibrateToggle);
  EXPECT_TRUE(platform.VibrateEnabled());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("vibrate_enabled", -1), 1);
  EXPECT_EQ(inner->m_VibrateToggle->Title(), GetParam().on);
}

// Russian expects the same titles as English; only Chinese has its own here.
INSTANTIATE_TEST_SUITE_P(Languages, SettingsScreen,
                         testing::Values(SettingsCase{engine::SystemLanguage::English, "ON", "OFF"},
                                         SettingsCase{engine::SystemLanguage::Chinese, "打开", "关闭"},
                                         SettingsCase{engine::SystemLanguage::Russian, "ON", "OFF"}));

// --- customize ---

TEST_F(Screens, CustomizeOkWithoutAChangeSendsNothingAndCloses) {
  Send(std::make_unique<huebox::UICommonOpenCustomizeViewEvent>());
  t.Step(30);
  ASSERT_TRUE(customize->NativeView());
  auto* ui = customize->NativeView();
  EXPECT_EQ(ui->m_TabPlayer->Title(), "PLAYER");
  EXPECT_EQ(ui->m_TabMonster->Title(), "MONSTER");
  EXPECT_EQ(ui->m_OKButton->Title(), "SUBMIT");
  EXPECT_FALSE(ui->m_TabWall->Visible()) << "only the player's and the enemies' colours can be chosen";
  // The wall tab still exists as a button but has no page, so the two pages are the player's at 0
  // and the monsters' at 1.
  EXPECT_EQ(ui->m_tabs->PageCount(), 2);
  // Changing the tab is not a change of colours: OK must still send nothing afterwards.
  Tap(ui->m_TabMonster);
  EXPECT_EQ(customize->TabIndex(), 1);
  Tap(ui->m_OKButton);
  t.Step(30);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(CountOpen<huebox::CustomizeView>(), 0);

  // It opens again on the tab used last, and that tab is the one highlighted.
  Send(std::make_unique<huebox::UICommonOpenCustomizeViewEvent>());
  t.Step(30);
  // Fetched again, since the view from the first opening has been closed.
  ui = customize->NativeView();
  // The remembered tab has to agree in three places: the mediator's index, the page controller and
  // the highlighted button.
  EXPECT_EQ(customize->TabIndex(), 1);
  EXPECT_EQ(ui->m_tabs->SelectedIndex(), 1);
  EXPECT_TRUE(ui->m_TabMonster->Selected());
  BackKey();
  EXPECT_EQ(CountOpen<huebox::CustomizeView>(), 0);
  EXPECT_TRUE(sent.empty()) << "closing with the back key applies nothing";
}

// --- rewarded ads through the house provider ---

class ScreensWithAds : public Screens {
 protected:
  // Shared with the ad system, which gets the same provider; the tests keep it to deliver its
  // replies by hand.
  std::shared_ptr<engine::ads::HouseAdProvider> provider;
  huebox::HouseAdsPresenter* presenter = nullptr;

  // Leaves each test on the game-over page with a rewarded video loaded. The provider is installed
  // before the screens start, and the presenter is in the world before the ads manager is
  // initialized.
  void SetUp() override {
    provider = std::make_shared<engine::ads::HouseAdProvider>(engine::ads::AdFill::Always, 1, 0.01f);
    engine::ads::SetProvider(provider);
    Screens::SetUp();
    presenter = &t.world().GetOrAddSystem<huebox::HouseAdsPresenter>();
    t.Step();
    provider->SetAutoClose(false);  // the test's finger closes the ads
    huebox::AdsManager::Get()->Initialize();
    // Loading takes some rounds of flush and frame. The limit of 20 makes a video that never loads
    // fail at the assertion below instead of hanging the test.
    for (int i = 0; i < 20 && !huebox::AdsManager::Get()->HasRewardVideo(); ++i) {
      provider->Flush();
      t.Step();
    }
    ASSERT_TRUE(huebox::AdsManager::Get()->HasRewardVideo());
    ChangeState(GameStates::REVIVE);
    t.Step(60);
  }
  // Passes on what the provider has waiting and then runs a frame so the game can react. It takes
  // several rounds because one reply can lead to the next step.
  void Deliver(int frames = 3) {
    for (int i = 0; i < frames; ++i) {
      provider->Flush();
      t.Step();
    }
  }
};

TEST_F(ScreensWithAds, ARewardedAdWatchedToTheEndRevives) {
  Tap(GameUi().m_ContinueButton, 20);
  ASSERT_TRUE(presenter->Rewarded()) << "the rewarded ad is on screen";
  EXPECT_EQ(presenter->Rewarded()->GetChildAs<engine::ui::UIText>("timer")->Text(), "5");
  t.Step(60 * 2);
  EXPECT_EQ(presenter->Rewarded()->GetChildAs<engine::ui::UIText>("timer")->Text(), "3");
  // The timer went from 5 to 3 in 120 frames, so 60 frames make a second; these 190 cover the
  // remaining three seconds with a little to spare.
  t.Step(60 * 3 + 10);
  Deliver();
  EXPECT_TRUE(presenter->Rewarded()->GetChild("reward")->Visible());
  // Auto-close is off, so the ad stays after its end until this tap. The revive is only checked
  // once the ad has gone.
  Tap(presenter->Rewarded()->GetChild("closeButton"), 5);
  Deliver();
  EXPECT_FALSE(presenter->Rewarded());
  EXPECT_THAT(sent, ElementsAre("Game.Revive"));
  EXPECT_EQ(CountOpen<huebox::TipsView>(), 0);
}

TEST_F(ScreensWithAds, ARewardedAdClosedEarlyEarnsNothingAndTheGameOverPageStays) {
  Tap(GameUi().m_ContinueButton, 20);
  ASSERT_TRUE(presenter->Rewarded());
  t.Step(60 * 2);
  // About three of the five seconds are left. The button works already, but closing now gives no
  // reward.
  Tap(presenter->Rewarded()->GetChild("closeButton"), 5);
  Deliver();
  EXPECT_FALSE(presenter->Rewarded());
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(GameUi().m_states->SelectedIndex(), 2);
}

TEST_F(ScreensWithAds, NoThanksShowsNoInterstitial) {
  // A rewarded video is ready in this fixture, so no ad appears because the button asks for none,
  // not because there is nothing to show.
  Tap(GameUi().m_NoThanksButton);
  Deliver();
  EXPECT_THAT(sent, ElementsAre("Game.Restart TITLE no-ad"));
  EXPECT_FALSE(presenter->Interstitial());
  EXPECT_FALSE(presenter->Rewarded());
}

TEST_F(ScreensWithAds, AnInterstitialCanBeClosedOnlyAfterTwoSeconds) {
  huebox::AdsManager::Get()->ShowInterstitial();
  // Just two frames, so that the countdown still reads 2 when it is checked.
  Deliver(2);
  auto* ad = presenter->Interstitial();
  ASSERT_TRUE(ad);
  EXPECT_FALSE(ad->GetChild("closeButton")->Visible());
  EXPECT_EQ(ad->GetChildAs<engine::ui::UIText>("timer")->Text(), "2");
  // 125 frames, a little more than the two seconds the close button stays hidden.
  t.Step(60 * 2 + 5);
  ASSERT_TRUE(ad->GetChild("closeButton")->Visible());
  Tap(ad->GetChild("closeButton"), 5);
  Deliver();
  EXPECT_FALSE(presenter->Interstitial());
}

// Frames that show the same leave the panels be; the banner still follows
// the screen's size and comes back when something else hid it.
TEST_F(ScreensWithAds, TheBannerFollowsTheScreenAndComesBackWhenHidden) {
  huebox::AdsManager::Get()->ShowBanner();
  Deliver();
  engine::ui::UIComponent* banner = presenter->Banner();
  ASSERT_TRUE(banner);
  EXPECT_FLOAT_EQ(banner->Width(), stage->RootWidth());
  // Y is the banner's top edge, so its bottom edge lies on the bottom of the stage.
  EXPECT_FLOAT_EQ(banner->Y(), stage->RootHeight() - huebox::HouseAdsPresenter::kBannerHeight);
  banner->SetVisible(false);
  t.Step();
  // The same pointer means that the hidden panel is shown again and not replaced by a new one.
  EXPECT_EQ(presenter->Banner(), banner) << "shown again on the next frame";
  engine::Screen::SetResolution(1080, 2340, false);
  t.Step(2);
  // 1560 is the logical height of this screen, 2340 / 1.5; a banner left at its old place would
  // still be set out for 1280.
  EXPECT_FLOAT_EQ(banner->Y(), 1560.0f - huebox::HouseAdsPresenter::kBannerHeight) << "laid out on the taller screen";
  engine::Screen::ResetResolution();
  t.Step(2);
  EXPECT_FLOAT_EQ(banner->Y(), 1280.0f - huebox::HouseAdsPresenter::kBannerHeight);
}

// --- the local leaderboard screen ---

TEST_F(Screens, TheLocalLeaderboardIsDrawnWhileItIsOpenAndItsCloseButtonHidesIt) {
  const char* base = std::getenv("HUEBOX_TEST_TMP");
  const auto folder = std::filesystem::path(base ? base : "/tmp") / "screens-leaderboard";
  // Scores kept by an earlier run would add to the board, and the test counts on exactly one row.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto services = std::make_shared<engine::social::LocalGameServices>(folder);
  // The client is global, so it is taken out again at the end of the test; otherwise later tests
  // would find this one.
  engine::social::SetClient(services);
  auto& presenter = t.world().GetOrAddSystem<huebox::LeaderboardPresenter>();
  services->Activate();
  // The sign-in comes before the score, and each request is followed by a Poll that lets the
  // service work through it. No callback is needed, as the result is read from the board.
  services->Authenticate(nullptr);
  services->Poll();
  services->ReportScore(37, engine::BuildSettings::GetString("leaderboard.level_rank", "huebox-level-rank"), nullptr);
  services->Poll();
  t.Step();
  // Reporting a score must not open the board by itself.
  EXPECT_FALSE(presenter.Leaderboard());
  services->ShowLeaderboardUI();
  // The presenter builds the board during a frame, so it can't be looked up right after the call.
  t.Step();
  auto* board = presenter.Leaderboard();
  ASSERT_TRUE(board);
  auto* card = board->GetChildAs<engine::ui::UIComponent>("panel");
  ASSERT_TRUE(card);
  auto* rows = card->GetChildAs<engine::ui::UIComponent>("rows");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->NumChildren(), 1);
  auto* row = dynamic_cast<engine::ui::UIComponent*>(rows->GetChildAt(0));
  EXPECT_EQ(row->GetChildAs<engine::ui::UIText>("score")->Text(), "37");
  EXPECT_EQ(row->GetChildAs<engine::ui::UIText>("player")->Text(), services->PlayerName());
  Tap(card->GetChild("closeButton"), 5);
  // The tap has to reach both sides: the service no longer counts the board as open, and the
  // presenter has taken it down.
  EXPECT_FALSE(services->LeaderboardVisible());
  EXPECT_FALSE(presenter.Leaderboard());
  engine::social::SetClient(nullptr);
}
