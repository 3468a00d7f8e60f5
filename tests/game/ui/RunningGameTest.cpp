// Scenarios of the whole game, headless: what the player sees on the game
// screen and which events go out, from the start through play, failure,
// continue, restart and the next level, and the back key.
#include <gmock/gmock.h>

#include "game/level/PlayerActor.h"
#include "tests/game/ui/RunningGameFixture.h"

using namespace running_game;
using Huebox::GameStates;
using testing::ElementsAre;

TEST_F(RunningGame, StartsOnTheTitlePageOfLevelOneAndTheFirstSwipePlays) {
  auto* ui = GameUi();
  ASSERT_TRUE(ui);
  EXPECT_EQ(ui->m_states->SelectedIndex(), 0);
  EXPECT_EQ(ui->m_CurLevelLabel->Text(), "1");
  EXPECT_EQ(ui->m_NextLevelLabel->Text(), "2");
  EXPECT_THAT(sent, ElementsAre("Game.Start 1"));
  EXPECT_EQ(Controller()->State(), GameStates::TITLE);
  sent.clear();
  Swipe({360.0f, 500.0f}, {560.0f, 500.0f}, 30);
  EXPECT_EQ(Controller()->State(), GameStates::GAME);
  EXPECT_EQ(ui->m_states->SelectedIndex(), 1);
  EXPECT_THAT(sent, ElementsAre("Game.ChangeState GAME"));
}

TEST_F(RunningGame, TheBackKeyClosesAnOpenPopupFirstThenShowsAnInterstitialAndQuits) {
  auto* ui = GameUi();
  ASSERT_TRUE(ui);
  ASSERT_TRUE(StepUntil([this] { return provider->Current().bannerVisible; }, 60 * 4));
  for (auto* button : {static_cast<engine::ui::UIElement*>(ui->m_SettingsButton),
                       static_cast<engine::ui::UIElement*>(ui->m_ShopButton)}) {
    Tap(button);
    ASSERT_EQ(Views()->OpenedViews().size(), 2u) << button->Name();
    BackKey();
    EXPECT_EQ(Views()->OpenedViews().size(), 1u) << "the popup took the back key: " << button->Name();
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    EXPECT_EQ(provider->Current().showing, engine::ads::HouseAdProvider::Showing::None);
  }
  BackKey();
  EXPECT_EQ(provider->Current().showing, engine::ads::HouseAdProvider::Showing::Interstitial);
  EXPECT_TRUE(engine::Application::IsQuitRequested());
}

// No ad ever loads (the game's --ads none).
class RunningGameWithoutAds : public RunningGame {
 protected:
  void SetUp() override { Start(engine::ads::AdFill::None); }
};

TEST_F(RunningGameWithoutAds, TheBackKeyOverTheTipsMessageReachesTheGameScreen) {
  auto* ui = GameUi();
  Swipe({360.0f, 500.0f}, {560.0f, 500.0f}, 30);
  ASSERT_EQ(Controller()->State(), GameStates::GAME);
  auto change = std::make_unique<Huebox::GameChangeStateEvent>();
  change->State = GameStates::REVIVE;
  TamberGameFramework::EventManager::Get()->SendEvent(std::move(change));
  t.Step(60);
  Tap(ui->m_ContinueButton, 20);
  ASSERT_TRUE(OpenView<Huebox::TipsView>());
  BackKey();
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  EXPECT_EQ(provider->Current().showing, engine::ads::HouseAdProvider::Showing::None) << "no ad was loaded";
}

TEST_F(RunningGame, ARestartReplacesTheLevelInTheAskedStateWithAnInterstitialOnlyWhenAsked) {
  auto* ui = GameUi();
  ASSERT_TRUE(StepUntil([this] { return provider->Current().bannerVisible; }, 60 * 4));
  const struct {
    GameStates state;
    bool interstitial;
    int page;
    const char* changeState;
  } cases[] = {{GameStates::GAME, true, 1, "Game.ChangeState GAME"},
               {GameStates::TITLE, false, 0, "Game.ChangeState TITLE"}};
  for (const auto& c : cases) {
    Huebox::LevelController* before = Controller();
    sent.clear();
    auto restart = std::make_unique<Huebox::GameRestartEvent>();
    restart->State = c.state;
    restart->ShowInterstitial = c.interstitial;
    TamberGameFramework::EventManager::Get()->SendEvent(std::move(restart));
    ASSERT_TRUE(StepUntil([this, before] { return Controller() && Controller() != before && Controller()->ControlPlayer; },
                          60));
    t.Step(40);
    EXPECT_EQ(Controller()->State(), c.state);
    EXPECT_EQ(ui->m_states->SelectedIndex(), c.page);
    // The screen hears the new state before the new level starts.
    EXPECT_THAT(sent, ElementsAre(std::string("Game.Restart") + (c.state == GameStates::GAME ? " GAME ad" : " TITLE no-ad"),
                                  c.changeState, "Game.Start 1"));
    EXPECT_EQ(provider->Current().showing == engine::ads::HouseAdProvider::Showing::Interstitial, c.interstitial);
    t.Step(60 * 2 + 10);
    provider->Close();  // once it may be closed; the next one loads at once
    t.Step(30);
  }
}
