// How an attempt ends, on the game clock: the win's fill, ripple and restart;
// the failure's countdown and restart; the continue and its restore point.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Haptics.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/level/EnemyActor.h"
#include "services/device/Platform.h"
#include "tests/game/level/LevelFixture.h"

using namespace huebox;

namespace {

// Plays whole attempts on a simulated clock and checks what happens and when. RunUntil steps the
// world in slices of 1/120 s and adds each slice to now, while the handlers from SetUp store
// countdown, restart and state events with the value of now. A test starts a level, triggers a
// win, failure or continue, lets time run, and then reads those lists. The clock moves only inside
// RunUntil, so it still reads 0 at a first trigger and event times count from there. An event
// raised during a step carries the time before that step, which the 0.02 tolerances absorb.
class OutcomeTest : public level_testing::LevelTest {
 protected:
  static constexpr float kDt = 1.0f / 120.0f;

  void SetUp() override {
    LevelTest::SetUp();
    timed.SubscribeToEvent(GameReviveCounterEvent::EVENT_NAME, [this](TamberGameFramework::BaseEvent& e) {
      counters.emplace_back(now, static_cast<GameReviveCounterEvent&>(e).Time);
    });
    timed.SubscribeToEvent(GameRestartEvent::EVENT_NAME, [this](TamberGameFramework::BaseEvent& e) {
      auto& restart = static_cast<GameRestartEvent&>(e);
      restarts.push_back({now, restart.State, restart.ShowInterstitial});
    });
    timed.SubscribeToEvent(GameChangeStateEvent::EVENT_NAME, [this](TamberGameFramework::BaseEvent& e) {
      stateTimes.emplace_back(now, static_cast<GameChangeStateEvent&>(e).State);
    });
  }
  // The handlers write into this fixture's vectors, so they are removed before the base class
  // takes the world down.
  void TearDown() override {
    timed.UnsubscribeFromAllEvents();
    LevelTest::TearDown();
  }
  // Checks the condition before the first step, so one that already holds returns at once without
  // moving the clock. A timeout gives -1, which no expected time can match.
  double RunUntil(const std::function<bool()>& done, double limit) {
    const double start = now;
    while (now - start <= limit) {
      if (done()) return now;
      tw.Step(1, kDt);
      now += kDt;
    }
    return -1;
  }
  // The condition never holds, so this plays the full span and the -1 is dropped.
  void Run(double seconds) { RunUntil([] { return false; }, seconds); }

  struct Restart {
    double at;
    GameStates state;
    bool interstitial;
  };
  TamberGameFramework::EventReceiver timed;
  double now = 0;
  std::vector<std::pair<double, int>> counters;
  std::vector<std::pair<double, GameStates>> stateTimes;
  std::vector<Restart> restarts;
};

TEST_F(OutcomeTest, AWinFillsTheGridRipplesTheEnemiesLowestFirstAndRestartsInPlay) {
  Start(11, 11, {}, R"({"MonsterConfigs": [{"X": 3, "Y": 7}, {"X": 6, "Y": 3}, {"X": 8, "Y": 5}]})");
  std::vector<EnemyActor*> enemies = level->Enemies();
  ASSERT_TRUE(level->GameWin());
  EXPECT_FALSE(level->GameWin()) << "a second win does nothing";
  EXPECT_TRUE(Player()->IsInputDisabled);
  // 81 is the 9 by 9 interior of an 11 by 11 level, so this waits until the whole grid is claimed.
  const double filled = RunUntil([&] { return Claimed() == 81; }, 1.0);
  EXPECT_NEAR(filled, 0.3, 0.02);
  std::vector<double> bangs(3, -1);
  // The condition doubles as a probe: after each step it notes the first moment each enemy's body
  // is hidden, and it ends the run at the restart.
  RunUntil([&] {
    for (std::size_t i = 0; i < 3; ++i)
      if (bangs[i] < 0 && !enemies[i]->BodyRenderer->Enabled()) bangs[i] = now;
    return !restarts.empty();
  }, 2.0);
  // Rows 3, 5, 7: enemies 1, 2, 0.
  EXPECT_NEAR(bangs[1], 0.3 + 0.8 / 15, 0.02);
  // Neighbouring enemies in the ripple are 0.8 / 15, about 0.053 s, apart. That is more than twice
  // the tolerance, so a swapped order would fail.
  EXPECT_NEAR(bangs[2], 0.3 + 1.6 / 15, 0.02);
  EXPECT_NEAR(bangs[0], 0.3 + 2.4 / 15, 0.02);
  ASSERT_EQ(restarts.size(), 1u);
  EXPECT_NEAR(restarts[0].at, 1.5, 0.02);
  EXPECT_EQ(restarts[0].state, GameStates::GAME);
  EXPECT_TRUE(restarts[0].interstitial);
}

TEST_F(OutcomeTest, AFailureWithoutAContinueCountsTenDownAndRestartsOnTheTitlePage) {
  Start(11, 11);
  level->GameOver();
  EXPECT_FALSE(Player()->BodyRenderer->Enabled()) << "the cube has exploded";
  // Long enough to pass the last count at 9.5 s and the restart at 10.5 s.
  Run(11.0);
  ASSERT_EQ(counters.size(), 10u);
  // Count 10 is due at 0.5 s, count 9 at 1.5 s, and so on to count 1 at 9.5 s.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(counters[std::size_t(i)].second, 10 - i);
    EXPECT_NEAR(counters[std::size_t(i)].first, 0.5 + i, 0.02);
  }
  ASSERT_FALSE(stateTimes.empty());
  EXPECT_EQ(stateTimes[0].second, GameStates::REVIVE);
  EXPECT_NEAR(stateTimes[0].first, 0.5, 0.02);
  ASSERT_EQ(restarts.size(), 1u);
  EXPECT_NEAR(restarts[0].at, 10.5, 0.02);
  EXPECT_EQ(restarts[0].state, GameStates::TITLE);
  EXPECT_FALSE(restarts[0].interstitial);
}

TEST_F(OutcomeTest, AContinueStopsTheCountdownAndReturnsToPlay) {
  Start(11, 11);
  level->GameOver();
  // Count 4 is due at 6.5 s, inside the limit of 8 s.
  RunUntil([&] { return !counters.empty() && counters.back().second == 4; }, 8.0);
  level->Revive();
  // Without the continue the restart would come 4 s later, so 8 s would show both further counts
  // and a restart.
  Run(8.0);
  EXPECT_EQ(counters.back().second, 4);
  EXPECT_TRUE(restarts.empty());
  EXPECT_EQ(level->State(), GameStates::GAME);
  EXPECT_TRUE(Player()->BodyRenderer->Enabled());
  EXPECT_FALSE(Player()->IsInputDisabled);
}

TEST_F(OutcomeTest, AReviveRestoresTheCubeWhereItSetOffAndWipesOnlyTheOpenTrail) {
  Start(11, 11, {}, R"({"MonsterConfigs": [{"X": 8, "Y": 8, "MoveDirection": "UP_DOWN", "Speed": 1, "FirstOffset": -2}]})");
  Enter({{5, 2}, {5, 3}});
  // Closes the first trail, so (5, 2) and (5, 3) are claimed ground before the second one begins.
  Player()->EndDrawing();
  Enter({{5, 4}, {5, 5}, {6, 5}});  // a trail set off from (5, 3)
  level->GameOver();
  // Runs past the 0.5 s at which the countdown opens, so the continue comes while it is counting.
  Run(1.0);
  const float enemyY = level->Enemies().at(0)->GetTransform().Position().y;
  level->Revive();
  EXPECT_EQ(Player()->GridPosition, (GridPosition{5, 3}));
  // The physics body has to return along with the grid position, or the two would disagree about
  // where the cube is.
  EXPECT_EQ(glm::vec2(Player()->PhysicsBody()->Position()), glm::vec2(5, 3));
  for (GridPosition p : {GridPosition{5, 4}, GridPosition{5, 5}, GridPosition{6, 5}}) {
    EXPECT_FALSE(Cell(p.x, p.y)->IsDrawing || Cell(p.x, p.y)->IsDrawn) << p.ToString();
    EXPECT_FALSE(Cell(p.x, p.y)->BodyRenderer->Enabled()) << p.ToString();
  }
  EXPECT_TRUE(Cell(5, 2)->IsDrawn && Cell(5, 3)->IsDrawn);
  EXPECT_TRUE(Player()->DrawnCells.empty());
  EXPECT_FALSE(Player()->IsMoving) << "it waits for a swipe";
  Run(0.5);
  EXPECT_NE(level->Enemies().at(0)->GetTransform().Position().y, enemyY) << "the enemies move on";
}

TEST_F(OutcomeTest, TheCubesExplosionVibratesOnlyWhenThePlayerAllowsIt) {
  for (bool allowed : {true, false}) {
    TamberGameFramework::Platform::Get()->SetVibrateEnabled(allowed);
    engine::Haptics* haptics = engine::Haptics::Current();
    haptics->SetSink([](const engine::VibrationRequest&) { return true; });
    // The request count is compared with its value at the start of the pass, so requests from an
    // earlier pass do not matter.
    const long long before = haptics->Requests();
    Start(11, 11);
    level->GameOver();
    EXPECT_EQ(haptics->Requests() - before, allowed ? 1 : 0) << allowed;
    EXPECT_EQ(Player()->sounds.back(), "player_bomb");
    // The first level is cleaned up, destroyed and stepped once before the next pass builds its
    // own in the same world.
    level->Cleanup();
    engine::SceneObject::Destroy(&level->GetSceneObject());
    tw.Step();
  }
  engine::PlayerPrefs::DeleteKey("vibrate_enabled");
}

TEST_F(OutcomeTest, NothingFailsOnceTheLevelIsWon) {
  Start(11, 11);
  ASSERT_TRUE(level->GameWin());
  level->GameOver();
  EXPECT_TRUE(Player()->BodyRenderer->Enabled());
  // One second is past the 0.5 s at which a failure would open its countdown, and short of the
  // win's own restart at 1.5 s.
  Run(1.0);
  EXPECT_TRUE(counters.empty());
  for (const auto& [at, state] : stateTimes) EXPECT_NE(state, GameStates::REVIVE);
}

}  // namespace
