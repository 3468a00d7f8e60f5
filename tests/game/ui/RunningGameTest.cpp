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
