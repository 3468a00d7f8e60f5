// Scenarios of the whole game, headless: what the player sees on the game
// screen and which events go out, from the start through play, failure,
// continue, restart and the next level, and the back key.
#include <gmock/gmock.h>

#include "tests/game/ui/RunningGameFixture.h"

using namespace running_game;
using huebox::GameStates;
using testing::ElementsAre;

namespace {

// Level 1 with one enemy standing five cells above the cube: swiping up runs
// into it with the trail open.
constexpr const char* kEnemyAbove = "EnemyAbove.json";
// Level 1 as a pocket that four swipes (left, up, right, down) win.
constexpr const char* kPocketWin = "PocketWin.json";

}  // namespace

// Plays scenarios from start to quit and checks them on three sides: the page and labels of the
// game screen, the state of the level controller, and the exact list of events sent. The derived
// fixtures choose the stage, the ad fill or the point where watching begins. Whether an attempt
// went on or was replaced is told by comparing controller pointers, since a restart brings a new
// controller. Many checks come in pairs: an input that must do nothing is followed by one that
// must work, so that a test cannot pass because input is dead.
TEST_F(RunningGame, StartsOnTheTitlePageOfLevelOneAndTheFirstSwipePlays) {
  auto* ui = GameUi();
  ASSERT_TRUE(ui);
  // The pages of m_states used throughout: 0 is the title page, 1 is play, 2 is game over.
  EXPECT_EQ(ui->m_states->SelectedIndex(), 0);
  EXPECT_EQ(ui->m_CurLevelLabel->Text(), "1");
  EXPECT_EQ(ui->m_NextLevelLabel->Text(), "2");
  EXPECT_TRUE(ui->GetChild("hand")->EffectiveVisible()) << "the swipe hint on a small board";
  // Only the start is reported: a level that begins on the title page after launch sends no state
  // change.
  EXPECT_THAT(sent, ElementsAre("Game.Start 1"));
  EXPECT_EQ(Controller()->State(), GameStates::TITLE);
  // The pointer is kept because the check after the swipe is that the cube is switched off, not
  // that it is gone.
  engine::SceneObject* titleCube = engine::SceneObject::Find("Huebox");
  ASSERT_TRUE(titleCube) << "the title page shows the title cube";
  // A swipe of 200 pixels to the right across the play area.
  Swipe({360.0f, 500.0f}, {560.0f, 500.0f}, 30);
  EXPECT_EQ(Controller()->State(), GameStates::GAME);
  EXPECT_EQ(ui->m_states->SelectedIndex(), 1);
  EXPECT_THAT(sent, ElementsAre("Game.Start 1", "Game.ChangeState GAME"));
  EXPECT_FALSE(titleCube->ActiveSelf()) << "no title cube during play";
}

TEST_F(RunningGame, TheBackKeyClosesAnOpenPopupFirstThenShowsAnInterstitialAndQuits) {
  auto* ui = GameUi();
  ASSERT_TRUE(ui);
  ASSERT_TRUE(StepUntil([this] { return provider->Current().bannerVisible; }, 60 * 4));
  // The casts give both buttons one type, which the braced list needs.
  for (auto* button : {static_cast<engine::ui::UIElement*>(ui->m_SettingsButton),
                       static_cast<engine::ui::UIElement*>(ui->m_ShopButton)}) {
    Tap(button);
    // Two views: the game screen and the popup over it.
    ASSERT_EQ(Views()->OpenedViews().size(), 2u) << button->Name();
    BackKey();
    EXPECT_EQ(Views()->OpenedViews().size(), 1u) << "the popup took the back key: " << button->Name();
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    // Closing a popup must not bring up the ad that belongs to quitting.
    EXPECT_EQ(provider->Current().showing, engine::ads::HouseAdProvider::Showing::None);
  }
  // With no popup left the same key reaches the game screen, and one press both shows the
  // interstitial and asks to quit.
  BackKey();
  EXPECT_EQ(provider->Current().showing, engine::ads::HouseAdProvider::Showing::Interstitial);
  EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(RunningGame, TheArrowKeysLeaveTheCubeAloneWhileAPopupIsOpen) {
  auto* ui = GameUi();
  ASSERT_TRUE(ui);
  // The cube has to rest before the key is pressed, or the checks below could not tell a steered
  // cube from one still settling.
  ASSERT_TRUE(StepUntil([this] { return Resting(); }, 60 * 3));
  Tap(ui->m_SettingsButton);
  ASSERT_EQ(Views()->OpenedViews().size(), 2u);
  Key(engine::KeyCode::UpArrow, 30);
  EXPECT_TRUE(Resting()) << "the key went to the cube under the settings";
  EXPECT_EQ(Controller()->State(), GameStates::TITLE);
  BackKey();
  ASSERT_EQ(Views()->OpenedViews().size(), 1u);
  // The same key as before, now with a short wait, so that the cube is still on its way when it is
  // checked.
  Key(engine::KeyCode::UpArrow, 10);
  EXPECT_FALSE(Resting()) << "with the popup gone the key steers again";
  EXPECT_EQ(Controller()->State(), GameStates::GAME);
}

TEST_F(RunningGame, ARestartReplacesTheLevelInTheAskedStateWithAnInterstitialOnlyWhenAsked) {
  auto* ui = GameUi();
  ASSERT_TRUE(StepUntil([this] { return provider->Current().bannerVisible; }, 60 * 4));
  // The two cases differ in state and in ad, so each expected value has to follow the request and
  // cannot be a constant.
  const struct {
    GameStates state;
    bool interstitial;
    int page;
    const char* changeState;
  } cases[] = {{GameStates::GAME, true, 1, "Game.ChangeState GAME"},
               {GameStates::TITLE, false, 0, "Game.ChangeState TITLE"}};
  for (const auto& c : cases) {
    huebox::LevelController* before = Controller();
    // Emptied just before the request, so that the full list below belongs to this restart alone.
    sent.clear();
    auto restart = std::make_unique<huebox::GameRestartEvent>();
    restart->State = c.state;
    restart->ShowInterstitial = c.interstitial;
    TamberGameFramework::EventManager::Get()->SendEvent(std::move(restart));
    // Controller() may be null between the two levels, hence the first condition; the last waits
    // until the new level has its cube.
    ASSERT_TRUE(StepUntil(
        [this, before] { return Controller() && Controller() != before && Controller()->ControlPlayer; }, 60));
    t.Step(40);
    EXPECT_EQ(Controller()->State(), c.state);
    EXPECT_EQ(ui->m_states->SelectedIndex(), c.page);
    // The screen hears the new state before the new level starts.
    EXPECT_THAT(sent,
                ElementsAre(std::string("Game.Restart") + (c.state == GameStates::GAME ? " GAME ad" : " TITLE no-ad"),
                            c.changeState, "Game.Start 1"));
    // Compared with the flag, so this fails both when an asked-for ad is missing and when an ad
    // shows unasked.
    EXPECT_EQ(provider->Current().showing == engine::ads::HouseAdProvider::Showing::Interstitial, c.interstitial);
    t.Step(60 * 2 + 10);
    provider->Close();  // once it may be closed; the next one loads at once
    t.Step(30);
  }
}

// --- failure, continue, restart and the next level ---

class RunningGameToFailure : public RunningGame {
 protected:
  // Read by SetUp when it starts the game, so a derived fixture has to change it before calling
  // this SetUp.
  engine::ads::AdFill fill = engine::ads::AdFill::Always;
  std::vector<std::string> counts;  // the countdown label's texts, as they change

  void SetUp() override { Start(fill, engine::SystemLanguage::English, kEnemyAbove); }

  // The first swipe runs the cube into the enemy; waits for the game-over page.
  void Fail() {
    SwipeWhenResting(kUp);
    // Waits for the state to change, for up to 180 frames after the swipe.
    ASSERT_TRUE(StepUntil([this] { return Controller()->State() == GameStates::REVIVE; }, 60 * 3))
        << "the attempt did not fail";
    t.Step();
  }
  // Steps until done, noting each new countdown text.
  bool WatchCountdown(const std::function<bool()>& done, int maxFrames) {
    // The text is noted before done() is asked, because conditions read counts. Only changes are
    // kept: frames showing 10, 10, 9, 9 give the two entries "10" and "9".
    return StepUntil(
        [&] {
          const std::string text = GameUi()->m_CountDownLabel->Text();
          if (counts.empty() || counts.back() != text) counts.push_back(text);
          return done();
        },
        maxFrames);
  }
  // Matches the whole entry, so "Game.Restart" alone would not find "Game.Restart TITLE no-ad". It
  // looks at everything since the start, or since the test last cleared the list.
  bool Sent(const std::string& entry) const { return std::find(sent.begin(), sent.end(), entry) != sent.end(); }
};

// No ad ever loads (the game's --ads none).
class RunningGameToFailureWithoutAds : public RunningGameToFailure {
 protected:
  void SetUp() override {
    // Set first, because the base SetUp starts the game with it.
    fill = engine::ads::AdFill::None;
    RunningGameToFailure::SetUp();
  }
};

TEST_F(RunningGameToFailure, TheGameOverPageCountsTenDownToOneThenTheTitlePageComesBack) {
  // Taken before the failure: the failed attempt keeps its controller until the restart, so a
  // different one marks the end of the countdown.
  huebox::LevelController* failed = Controller();
  Fail();
  auto* ui = GameUi();
  EXPECT_EQ(ui->m_states->SelectedIndex(), 2);
  EXPECT_TRUE(ui->m_ContinueButton->EffectiveVisible());
  // Page 0 of the continue button has the video sign, page 1 does not.
  EXPECT_EQ(ui->m_ContinueButton->m_states->SelectedIndex(), 0) << "a rewarded ad is ready: the video sign shows";
  counts.clear();
  // 720 frames leave some room beyond a count of ten seconds at 60 frames each.
  ASSERT_TRUE(WatchCountdown([this, failed] { return Controller() != failed; }, 60 * 12));
  // The whole list is compared, so a skipped number or a final "0" would fail.
  EXPECT_EQ(counts, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
  // One tenth belongs to the last text, "1"; nothing moves the ring after it.
  EXPECT_FLOAT_EQ(ui->m_n20->FillAmount(), 0.1f) << "the ring drains with the seconds";
  EXPECT_TRUE(Sent("Game.Restart TITLE no-ad"));
  t.Step(40);
  EXPECT_EQ(ui->m_states->SelectedIndex(), 0);
  EXPECT_EQ(ui->m_CurLevelLabel->Text(), "1");
  EXPECT_EQ(provider->Current().showing, engine::ads::HouseAdProvider::Showing::None) << "no ad after a failure";
}

TEST_F(RunningGameToFailureWithoutAds, ContinueWithoutARewardedAdShowsTheTipAndTheCountdownRunsOn) {
  huebox::LevelController* failed = Controller();
  Fail();
  auto* ui = GameUi();
  // Two texts mean that "10" has just turned into "9", which is why the ring stands at 0.9.
  ASSERT_TRUE(WatchCountdown([this] { return counts.size() >= 2; }, 60 * 2));
  EXPECT_EQ(ui->m_ContinueButton->m_states->SelectedIndex(), 1) << "no video sign without a rewarded ad";
  EXPECT_NEAR(ui->m_n20->FillAmount(), 0.9f, 1e-5f);
  // The countdown is not watched during these 30 frames, so only the last text is checked further
  // down, not the whole list.
  Tap(ui->m_ContinueButton, 30);
  auto* tips = OpenView<huebox::TipsView>();
  ASSERT_TRUE(tips);
  EXPECT_EQ(tips->As<AllInOne::UI_TipsView>()->m_TipsLabel->Text(), "Ads is not available now, please try it later!");
  // The tip lies over the game-over page and does not replace it.
  EXPECT_EQ(ui->m_states->SelectedIndex(), 2);
  ASSERT_TRUE(WatchCountdown([this, failed] { return Controller() != failed; }, 60 * 12));
  EXPECT_EQ(counts.back(), "1") << "the countdown went on to its end";
  EXPECT_FALSE(Sent("Game.Revive"));
  EXPECT_TRUE(Sent("Game.Restart TITLE no-ad"));
}

TEST_F(RunningGameToFailure, ARewardedAdWatchedToTheEndRevivesTheSameAttempt) {
  huebox::LevelController* failed = Controller();
  Fail();
  auto* ui = GameUi();
  Tap(ui->m_ContinueButton, 30);
  ASSERT_EQ(provider->Current().showing, engine::ads::HouseAdProvider::Showing::Rewarded);
  // Closing before this point would earn nothing, as the test of the ad closed early shows.
  ASSERT_TRUE(StepUntil([this] { return provider->Current().rewardEarned; }, 60 * 6));
  provider->Close();
  ASSERT_TRUE(StepUntil([this] { return Sent("Game.Revive"); }, 30));
  t.Step(40);
  // A restart would have brought a new controller, so the same pointer proves a revive.
  EXPECT_EQ(Controller(), failed) << "the same attempt goes on";
  EXPECT_EQ(Controller()->State(), GameStates::GAME);
  EXPECT_EQ(ui->m_states->SelectedIndex(), 1);
  EXPECT_TRUE(Sent("Ads.Rewarded yes"));
  // The countdown is over: no restart comes, and the cube plays on.
  t.Step(60 * 11);
  EXPECT_FALSE(Sent("Game.Restart TITLE no-ad"));
  EXPECT_EQ(Controller(), failed);
  EXPECT_TRUE(Resting());
}

TEST_F(RunningGameToFailure, ARewardedAdClosedEarlyEarnsNothingAndTheCountdownEnds) {
  huebox::LevelController* failed = Controller();
  Fail();
  auto* ui = GameUi();
  Tap(ui->m_ContinueButton, 30);
  ASSERT_EQ(provider->Current().showing, engine::ads::HouseAdProvider::Showing::Rewarded);
  // Long enough for the ad to be closed, too short for the reward to be earned.
  t.Step(60 * 2);
  provider->Close();
  ASSERT_TRUE(StepUntil([this] { return Sent("Ads.Rewarded no"); }, 30));
  t.Step(10);
  EXPECT_FALSE(Sent("Game.Revive"));
  EXPECT_EQ(ui->m_states->SelectedIndex(), 2);
  // The count stood still behind the ad and goes on from there, so less than ten seconds are left.
  ASSERT_TRUE(StepUntil([this, failed] { return Controller() != failed; }, 60 * 10));
  EXPECT_TRUE(Sent("Game.Restart TITLE no-ad"));
}

TEST_F(RunningGameToFailure, NoThanksRestartsAtOnceOnTheTitlePageWithoutAnAd) {
  huebox::LevelController* failed = Controller();
  Fail();
  auto* ui = GameUi();
  // One second in, so that a running countdown is there to be stopped by the press.
  t.Step(60);
  // Emptied so that the first entry, and the count at the end, start from the press.
  sent.clear();
  Tap(ui->m_NoThanksButton, 40);
  EXPECT_NE(Controller(), failed);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), "Game.Restart TITLE no-ad");
  t.Step(40);
  EXPECT_EQ(ui->m_states->SelectedIndex(), 0);
  EXPECT_TRUE(engine::SceneObject::Find("Huebox")) << "the title cube is back with the title page";
  EXPECT_EQ(provider->Current().showing, engine::ads::HouseAdProvider::Showing::None);
  // The old attempt's countdown does not come back.
  t.Step(60 * 11);
  // The single entry is the one from the press. A countdown that survived it would have added a
  // second within these 660 frames.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "Game.Restart TITLE no-ad"), 1);
}

class RunningGameToWin : public RunningGame {
 protected:
  void SetUp() override { Start(engine::ads::AdFill::Always, engine::SystemLanguage::English, kPocketWin); }
};

TEST_F(RunningGameToWin, AWonLevelGoesOnToLevelTwoInPlayWithAnInterstitial) {
  ASSERT_TRUE(StepUntil([this] { return provider->Current().bannerVisible; }, 60 * 4));
  auto* ui = GameUi();
  auto* moment = ui->GetChildAs<engine::ui::UIText>("levelComplete");
  ASSERT_TRUE(moment);
  // The text is part of the screen from the start and only hidden, so the test follows its
  // visibility and not its existence.
  EXPECT_FALSE(moment->EffectiveVisible());
  // The order matters, as only this path wins the pocket. Each swipe waits for the cube to rest,
  // since a moving cube takes no new direction.
  for (glm::vec2 direction : {kLeft, kUp, kRight, kDown}) SwipeWhenResting(direction);
  // The win has its moment before the next level: the text and the next level's disc lit.
  ASSERT_TRUE(StepUntil([&] { return moment->EffectiveVisible(); }, 60 * 2));
  EXPECT_EQ(moment->Text(), "LEVEL COMPLETE!");
  EXPECT_EQ(ui->m_ProgressBar->GetChild("nextBadge")->Alpha(), 1.0f);
  // The last event is still the one from the first swipe, so no restart has been sent yet.
  EXPECT_EQ(sent.back(), "Game.ChangeState GAME") << "the moment comes before the restart";
  ASSERT_TRUE(StepUntil([this] { return !sent.empty() && sent.back() == "Game.Start 2"; }, 60 * 4));
  EXPECT_FALSE(moment->EffectiveVisible()) << "the next level starts without it";
  const auto restart = std::find(sent.begin(), sent.end(), "Game.Restart GAME ad");
  // Has to hold before the iterator is used as the start of a range.
  ASSERT_NE(restart, sent.end());
  // From the restart to the end of the list there may be exactly these three entries, so a doubled
  // event fails too.
  EXPECT_EQ(std::vector<std::string>(restart, sent.end()),
            (std::vector<std::string>{"Game.Restart GAME ad", "Game.ChangeState GAME", "Game.Start 2"}));
  EXPECT_EQ(provider->Current().showing, engine::ads::HouseAdProvider::Showing::Interstitial);
  t.Step(40);
  EXPECT_EQ(ui->m_states->SelectedIndex(), 1) << "the next level starts in play, not on the title page";
  EXPECT_EQ(ui->m_CurLevelLabel->Text(), "2");
  EXPECT_EQ(ui->m_NextLevelLabel->Text(), "3");
  // The stored level is what the game starts on next time, so it has to move on with the win.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("level_id", 0), 2);
}

// The tip is an open view as well, but unlike the settings and the shop it does not take the back
// key.
TEST_F(RunningGameToFailureWithoutAds, TheBackKeyOverTheTipReachesTheGameScreenWhichQuits) {
  Fail();
  Tap(GameUi()->m_ContinueButton, 30);
  ASSERT_TRUE(OpenView<huebox::TipsView>());
  BackKey();
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  // Quitting must not depend on an interstitial being ready.
  EXPECT_EQ(provider->Current().showing, engine::ads::HouseAdProvider::Showing::None) << "no ad was loaded";
}

// --- full-screen ads stop the game; swipes from the interface are no moves ---

TEST_F(RunningGameToFailure, AContinuePressedWithThreeSecondsLeftRevivesThatAttempt) {
  huebox::LevelController* failed = Controller();
  Fail();
  auto* ui = GameUi();
  // "3" is the eighth text after 10, 9, 8, 7, 6, 5 and 4, so a size of eight shows that the count
  // was followed from its beginning.
  ASSERT_TRUE(WatchCountdown([this] { return counts.size() >= 8 && counts.back() == "3"; }, 60 * 10));
  ASSERT_EQ(counts.front(), "10");
  Tap(ui->m_ContinueButton, 30);  // the press plays its tap first
  ASSERT_EQ(provider->Current().showing, engine::ads::HouseAdProvider::Showing::Rewarded);
  // Taken once the ad is up. Comparing for equality works because game time must not advance at
  // all, not even by one frame.
  const double gameTime = engine::Time::GameTime();
  const std::string left = ui->m_CountDownLabel->Text();
  // The tap takes some frames before the ad opens, and the count may move from 3 to 2 in them.
  EXPECT_THAT(left, testing::AnyOf("3", "2"));
  ASSERT_TRUE(StepUntil([this] { return provider->Current().rewardEarned; }, 60 * 6));
  EXPECT_EQ(engine::Time::GameTime(), gameTime) << "game time ran behind the rewarded ad";
  EXPECT_EQ(ui->m_CountDownLabel->Text(), left);
  EXPECT_EQ(Controller(), failed) << "the countdown ended behind the ad";
  provider->Close();
  ASSERT_TRUE(StepUntil([this] { return Sent("Game.Revive"); }, 30));
  t.Step(20);
  EXPECT_GT(engine::Time::GameTime(), gameTime) << "game time goes on once the ad is closed";
  EXPECT_EQ(Controller(), failed);
  EXPECT_EQ(Controller()->State(), GameStates::GAME);
  // 240 frames are more than the three seconds that could be left, so a countdown that was only
  // paused would have ended.
  t.Step(60 * 4);
  EXPECT_FALSE(Sent("Game.Restart TITLE no-ad"));
}

TEST_F(RunningGameToFailure, ARewardForAnAttemptThatHasEndedRevivesNothing) {
  huebox::LevelController* failed = Controller();
  Fail();
  Tap(GameUi()->m_NoThanksButton, 20);
  ASSERT_NE(Controller(), failed);
  // Sent by hand, as if the reward had arrived after the player had already given up the attempt.
  auto late = std::make_unique<huebox::AdsRewardedEvent>();
  late->Rewarded = true;
  TamberGameFramework::EventManager::Get()->SendEvent(std::move(late));
  t.Step(10);
  EXPECT_FALSE(Sent("Game.Revive"));
  // The new level must stay on its title page; a revive would put it into play.
  EXPECT_EQ(Controller()->State(), GameStates::TITLE);
}

TEST_F(RunningGameToWin, KeysUnderTheInterstitialLeaveTheCubeAloneAndTheLevelWaits) {
  for (glm::vec2 direction : {kLeft, kUp, kRight, kDown}) SwipeWhenResting(direction);
  ASSERT_TRUE(StepUntil([this] { return !sent.empty() && sent.back() == "Game.Start 2"; }, 60 * 4));
  ASSERT_EQ(provider->Current().showing, engine::ads::HouseAdProvider::Showing::Interstitial);
  t.Step(30);
  const double gameTime = engine::Time::GameTime();
  // Each key steps 21 frames, so game time is compared over 63 frames.
  for (auto key : {engine::KeyCode::UpArrow, engine::KeyCode::LeftArrow, engine::KeyCode::D}) Key(key, 20);
  EXPECT_TRUE(Resting()) << "a key steered the cube under the interstitial";
  EXPECT_EQ(engine::Time::GameTime(), gameTime) << "the next level ran behind the interstitial";
  // The ad can be closed only after a while, so the test waits for that before it calls Close().
  ASSERT_TRUE(StepUntil([this] { return provider->Current().closeable; }, 60 * 3));
  provider->Close();
  // The manager has to notice the closing too, because it is the one that reports whether an ad
  // covers the game.
  ASSERT_TRUE(StepUntil([this] { return !huebox::AdsManager::Get()->FullScreenAdShowing(); }, 30));
  t.Step(30);
  Key(engine::KeyCode::UpArrow, 10);
  EXPECT_FALSE(Resting()) << "with the ad closed the keys steer again";
}

TEST_F(RunningGame, ASwipeThatStartsOnTheBannerOrAButtonDoesNotMoveTheCube) {
  // The banner's place on the screen is needed below, so it has to exist first.
  ASSERT_TRUE(StepUntil([this] { return Ads().Banner() != nullptr; }, 60 * 4));
  ASSERT_TRUE(StepUntil([this] { return Resting(); }, 60 * 3));
  const glm::vec2 banner = EnginePoint(*Ads().Banner());
  const glm::vec2 settings = EnginePoint(*GameUi()->m_SettingsButton);
  // Both swipes, 300 pixels up and 250 to the right, leave the element they began on. Only the
  // starting point may decide that they are no moves.
  for (glm::vec2 from : {banner, settings}) {
    Swipe(from, from + glm::vec2(0.0f, 300.0f), 20);
    Swipe(from, from + glm::vec2(250.0f, 0.0f), 20);
    EXPECT_TRUE(Resting()) << "a swipe from " << from.x << ", " << from.y << " moved the cube";
    EXPECT_EQ(Controller()->State(), GameStates::TITLE);
    // If a swipe opened the settings, they are closed again, so that the next one starts from the
    // game screen alone.
    if (Views()->OpenedViews().size() > 1) BackKey();
  }
  // The same kind of swipe from the middle must move the cube; without this the checks above could
  // pass with dead input.
  Swipe({360.0f, 640.0f}, {360.0f, 900.0f}, 20);
  EXPECT_FALSE(Resting()) << "a swipe over the play area steers";
}

TEST_F(RunningGame, ANewLevelMovesInShortlyAndTakesInputOnlyOnceItIsFramed) {
  huebox::LevelController* before = Controller();
  auto restart = std::make_unique<huebox::GameRestartEvent>();
  restart->State = GameStates::TITLE;
  restart->ShowInterstitial = false;
  TamberGameFramework::EventManager::Get()->SendEvent(std::move(restart));
  ASSERT_TRUE(StepUntil([&] { return Controller() != before && Controller()->ControlPlayer; }, 60));
  // Two frames into the new level, early enough to catch the camera still moving.
  t.Step(2);
  ASSERT_FALSE(Scene()->BoardFramed()) << "the camera moves in";
  // No frames are added after the swipe or the key, so that both fall within the short move in.
  Swipe({360.0f, 500.0f}, {560.0f, 500.0f}, 0);
  Key(engine::KeyCode::UpArrow, 0);
  EXPECT_EQ(Controller()->State(), GameStates::TITLE) << "input was taken during the move in";
  EXPECT_TRUE(StepUntil([this] { return Scene()->BoardFramed(); }, 30)) << "the move in is short";
  // The same swipe that was ignored before is taken now; only the framing has changed.
  Swipe({360.0f, 500.0f}, {560.0f, 500.0f}, 10);
  EXPECT_EQ(Controller()->State(), GameStates::GAME);
}

// The start, watched from its first frame.
class RunningGameFromTheSplash : public RunningGame {
 protected:
  // Does not call Start(), which returns only when the splash is long over. It makes its own
  // provider, because StepUntil needs one, and subscribes to no events, so sent stays empty.
  void SetUp() override {
    engine::PlayerPrefs::DeleteAll();
    provider = std::make_shared<engine::ads::HouseAdProvider>(engine::ads::AdFill::Always, 1, 0.01f);
    engine::ads::SetProvider(provider);
    huebox::RegisterGameComponents();
    ASSERT_TRUE(t.world().LoadSceneNow("SplashScene"));
  }
};

TEST_F(RunningGameFromTheSplash, TheSplashShowsTheNameTheCubeAndALoadingSignUntilTheGameScreen) {
  huebox::SplashScene* splash = nullptr;
  ASSERT_TRUE(StepUntil(
      [&] {
        splash = t.world().FindObjectOfType<huebox::SplashScene>();
        // The scene can be there before its panel, so both are waited for.
        return splash && splash->SplashPanel();
      },
      30))
      << "the splash stays dark";
  engine::ui::UIComponent* panel = splash->SplashPanel();
  // A weak pointer, so that the test does not keep the panel alive itself. The plain pointer must
  // not be used once the game screen is up.
  const std::weak_ptr<engine::ui::UIElement> kept = panel->weak_from_this();
  EXPECT_EQ(panel->GetChildAs<engine::ui::UIText>("name")->Text(), "HUEBOX");
  EXPECT_TRUE(panel->GetChild("icon")->EffectiveVisible());
  EXPECT_FALSE(panel->GetChild("loading")->EffectiveVisible()) << "no loading sign at first";
  // Seconds turned into frames at 60 a second; the two extra frames make up for the fraction that
  // int() drops.
  t.Step(int(huebox::SplashScene::kLoadingSignAfter * 60) + 2);
  EXPECT_TRUE(panel->GetChild("loading")->EffectiveVisible()) << "a loading sign once it takes longer";
  ASSERT_TRUE(StepUntil([this] { return GameUi() != nullptr; }, 60 * 10));
  t.Step(2);
  EXPECT_FALSE(t.world().FindObjectOfType<huebox::SplashScene>()) << "the splash went with its scene";
  // Either the panel is freed, or something still holds it but it has been disposed. expired() is
  // asked first, so lock() is used only on a panel that still exists.
  EXPECT_TRUE(kept.expired() || kept.lock()->IsDisposed()) << "its panel too";
}
