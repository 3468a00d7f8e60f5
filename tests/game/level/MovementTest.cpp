// The cube driven headless through synthetic input and the physics world:
// swipe reading, the pending turn, wall stops and the speed rule.
#include "tests/game/level/LevelFixture.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"

using namespace huebox;
using namespace level_testing;

namespace {

class MovementTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::Screen::SetDisplay({1080, 1920}, {0, 0}, 96.0f, 60);
  }
  engine::Input& In() { return engine::Input::Current(); }
  // A press, one move to `to` and the release, each in its own frame.
  void Swipe(glm::vec2 from, glm::vec2 to) {
    In().TouchDown(0, from);
    tw.Step();
    In().TouchMove(0, to);
    tw.Step();
    In().TouchUp(0, to);
    tw.Step();
  }
  void Key(engine::KeyCode key) {
    In().KeyDown(key);
    tw.Step();
    In().KeyUp(key);
    tw.Step();
  }
  // Frames until the condition holds, at most `limit`.
  template <class F>
  bool StepUntil(F condition, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      tw.Step();
    }
    return condition();
  }
  glm::vec3 Position() { return Player()->GetTransform().Position(); }
  float Speed() { return glm::length(Player()->PhysicsBody()->Velocity()); }
};

TEST_F(MovementTest, ASwipeMustExceedFourPercentOfTheWidthOnOneAxisMeasuredAgainstTheWidth) {
  Start(11, 11);
  // 43 of 1080 pixels is below 4 %: nothing happens, and the reference point stays.
  In().TouchDown(0, {500, 500});
  tw.Step();
  In().TouchMove(0, {543, 500});
  tw.Step();
  EXPECT_FALSE(Player()->IsMoving);
  In().TouchMove(0, {544, 500});  // 44 pixels from the press: accepted while still held
  tw.Step();
  EXPECT_TRUE(Player()->IsMoving);
  EXPECT_EQ(Player()->DirectionAfterGridChange, Direction::Right);
  // Vertical swipes are measured against the width too: 44 pixels up is enough.
  In().TouchMove(0, {544, 544});
  tw.Step();
  EXPECT_EQ(Player()->DirectionAfterGridChange, Direction::Top);
  In().TouchUp(0, {544, 544});
  tw.Step();
}

TEST_F(MovementTest, DiagonalSwipesReadAsVerticalAndDirectionsFollowTheSigns) {
  Start(11, 11);
  struct Case {
    glm::vec2 delta;
    Direction expected;
  };
  const Case cases[] = {{{60, 60}, Direction::Top},   {{-60, -60}, Direction::Bottom}, {{60, -60}, Direction::Bottom},
                        {{-80, 10}, Direction::Left}, {{80, -10}, Direction::Right},   {{5, 80}, Direction::Top}};
  for (const auto& c : cases) {
    Player()->IsMoving = false;
    Swipe({500, 500}, glm::vec2(500, 500) + c.delta);
    EXPECT_EQ(Player()->DirectionAfterGridChange, c.expected) << c.delta.x << "," << c.delta.y;
  }
}

TEST_F(MovementTest, TheFirstSwipeLeavesTheTitleExactlyOnce) {
  Start(11, 11);
  EXPECT_EQ(level->State(), GameStates::TITLE);
  Swipe({500, 500}, {500, 600});
  Swipe({500, 500}, {600, 500});
  EXPECT_EQ(states, (std::vector<GameStates>{GameStates::GAME}));
  EXPECT_EQ(level->State(), GameStates::GAME);
}

TEST_F(MovementTest, WhileDrawingAtSpeedAReversalIsIgnoredAndASideTurnWaitsForTheNextCentre) {
  Start(11, 11);
  Key(engine::KeyCode::UpArrow);
  ASSERT_TRUE(StepUntil([&] { return Player()->IsDrawing; }));
  EXPECT_EQ(Player()->MovingDirection, Direction::Top);
  Swipe({500, 500}, {500, 400});  // back down onto the trail: dropped
  EXPECT_EQ(Player()->DirectionAfterGridChange, Direction::Top);
  Key(engine::KeyCode::D);  // a side turn
  EXPECT_EQ(Player()->DirectionAfterGridChange, Direction::Right);
  ASSERT_TRUE(StepUntil([&] { return Player()->MovingDirection == Direction::Right; }, 60));
  // The turn was taken within a tenth of a cell of a centre, and the cube is kept on its row.
  tw.Step(2);
  const glm::vec3 p = Position();
  EXPECT_NEAR(p.y, std::round(p.y), 1e-4f);
  EXPECT_GT(Player()->PhysicsBody()->Velocity().x, 0.0f);
  EXPECT_NEAR(Player()->PhysicsBody()->Velocity().y, 0.0f, 1e-4f);
}

TEST_F(MovementTest, AWallStopsTheCubeClosesTheTrailAndTheNextTurnIsTakenAtOnce) {
  Start(11, 11);
  Key(engine::KeyCode::RightArrow);
  ASSERT_TRUE(StepUntil([&] { return Player()->IsMoving && Speed() < 0.1f && Position().x > 8.5f; }));
  // Against the right wall: the row from x = 6 to 9 was a trail and is claimed now.
  EXPECT_FALSE(Player()->IsDrawing);
  for (int x = 5; x <= 9; ++x) EXPECT_TRUE(Cell(x, 1)->IsDrawn) << x;
  EXPECT_EQ(Player()->sounds.size(), 1u);
  EXPECT_EQ(Player()->GridPosition, (GridPosition{9, 1}));
  tw.Step(30);  // held against the wall on claimed ground: nothing changes
  EXPECT_EQ(Player()->GridPosition, (GridPosition{9, 1}));
  EXPECT_EQ(Player()->sounds.size(), 1u);
  Key(engine::KeyCode::LeftArrow);
  tw.Step(2);
  EXPECT_EQ(Player()->MovingDirection, Direction::Left);
  EXPECT_LT(Player()->PhysicsBody()->Velocity().x, 0.0f);
  EXPECT_NEAR(Speed(), 7.0f, 1e-3f);  // on claimed ground: base speed
}

TEST_F(MovementTest, SpeedRisesOverFourSecondsOfDrawingAndDropsOnClaimedGround) {
  Start(11, 11);
  auto* p = Player();
  p->IsDrawing = true;
  p->UpdateSpeed(2.0f);
  EXPECT_FLOAT_EQ(p->MovingSpeed, 10.5f);
  p->UpdateSpeed(2.0f);
  EXPECT_FLOAT_EQ(p->MovingSpeed, 14.0f);
  p->UpdateSpeed(3.0f);
  EXPECT_FLOAT_EQ(p->MovingSpeed, 14.0f);
  p->IsDrawing = false;
  p->UpdateSpeed(0.016f);
  EXPECT_FLOAT_EQ(p->MovingSpeed, 7.0f);
  EXPECT_FLOAT_EQ(p->TimeSpentOutside, 0.0f);
}

TEST_F(MovementTest, TheCubeSpeedsUpOffClaimedGroundInPlay) {
  Start(17, 25);
  Key(engine::KeyCode::W);
  ASSERT_TRUE(StepUntil([&] { return Player()->IsDrawing; }));
  tw.Step(60);  // about a second of drawing up the long column
  EXPECT_TRUE(Player()->IsDrawing);
  EXPECT_GT(Speed(), 8.2f);
  EXPECT_LT(Speed(), 9.2f);
  ASSERT_TRUE(StepUntil([&] { return !Player()->IsDrawing; }));  // the top wall closes the trail
  Key(engine::KeyCode::S);                                       // back down the claimed column
  tw.Step(5);
  EXPECT_NEAR(Speed(), 7.0f, 1e-3f);
  EXPECT_FALSE(Player()->IsDrawing);
}

TEST_F(MovementTest, NoInputIsTakenWhileInputIsDisabled) {
  Start(11, 11);
  Player()->IsInputDisabled = true;
  Swipe({500, 500}, {700, 500});
  Key(engine::KeyCode::UpArrow);
  EXPECT_FALSE(Player()->IsMoving);
  EXPECT_TRUE(states.empty());
}

}  // namespace
