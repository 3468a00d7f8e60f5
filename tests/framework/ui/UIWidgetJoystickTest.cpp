// The virtual joystick: direction and strength at finger positions, the dead
// zone, one finger at a time, and the knob's return.
#include <gtest/gtest.h>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIStage.h"
#include "framework/ui/UIWidgetJoystick.h"
#include "tests/support/TestWorld.h"

namespace TamberGameFramework {
namespace {

using engine::TouchPhase;

// What a callback was given: the offset of the stick, with y pointing up, and a strength from 0 to
// 1.
struct Report {
  float x, y, strength;
};

// Builds the joystick's component tree on the stage and collects the callbacks in three lists.
// Touches are given in the component's own coordinates and handled at once, so game time passes
// only where a test steps the world.
class JoystickTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  engine::ui::UIComponentPtr native = std::make_shared<engine::ui::UIComponent>();
  std::shared_ptr<engine::ui::UIButton> knob = std::make_shared<engine::ui::UIButton>();
  std::unique_ptr<UIWidgetJoystick> joystick;
  std::vector<Report> begins, moves, ends;

  void SetUp() override {
    stage->SetScreenSize(720, 1280);
    native->SetSize(300, 300);
    native->SetXY(100, 200);
    auto area = std::make_shared<engine::ui::UIImage>();
    area->SetName("joystick_touch");
    area->SetSize(300, 300);
    auto base = std::make_shared<engine::ui::UIImage>();
    base->SetName("joystick_center");
    base->SetSize(120, 120);
    // A base of 120 at 90 has its centre at 150 on both axes, the middle of the 300 wide area.
    base->SetXY(90, 90);
    knob->SetName("joystick");
    knob->SetSize(60, 60);
    native->AddChild(area);
    native->AddChild(base);
    native->AddChild(knob);
    stage->AttachPanel(native, 1);
    // From receives nothing but the parent component, so the three parts must have been named and
    // added before this call.
    joystick = UIWidgetJoystick::From(native);
    joystick->SetBeginCallback([this](float x, float y, float s, UIWidgetJoystick*) {
              begins.push_back({x, y, s});
            })
        ->SetMoveCallback([this](float x, float y, float s, UIWidgetJoystick*) {
          moves.push_back({x, y, s});
        })
        ->SetEndCallback([this](float x, float y, float s, UIWidgetJoystick*) {
          ends.push_back({x, y, s});
        });
  }
  // A point in the joystick component's coordinates, as the screen sees it.
  void Touch(int id, glm::vec2 local, TouchPhase phase) {
    stage->OnTouch(id, native->LocalToGlobal(local), phase);
    // Handling the input right away lets the callbacks run before Touch returns, without stepping
    // a frame that would also move a returning knob.
    stage->ProcessInput();
  }
  // The position is the top left corner, so half the size is added: a knob of 60 at 120 is centred
  // at 150.
  glm::vec2 KnobCentre() const { return knob->Position() + knob->Size() * 0.5f; }
};

TEST_F(JoystickTest, DirectionAndStrengthAtFingerPositions) {
  // Offsets are cut to a length of 50, so 100 becomes 50, and y is flipped, so (30, 40) gives (30,
  // -40). Strength is the length divided by 50, 20 giving 0.4. Inside the dead zone the strength
  // is 0 but the offset is still reported; outside it the strength is not rescaled, so 20 with a
  // dead zone of 10 remains 0.4.
  const struct {
    glm::vec2 drag;
    float effectRadius;
    Report expected;
  } cases[] = {
      {{100, 0}, 0, {50, 0, 1}},     {{30, 40}, 0, {30, -40, 1}}, {{0, 0}, 0, {0, 0, 0}},
      {{-20, 0}, 0, {-20, 0, 0.4f}}, {{0, -80}, 0, {0, 50, 1}},   {{5, 0}, 10, {5, 0, 0}},
      {{20, 0}, 10, {20, 0, 0.4f}},  {{10, 0}, 10, {10, 0, 0}},  // the edge of the dead zone is inside
  };
  // The resting centre of the base, so the drag alone decides the offset.
  const glm::vec2 start{150, 150};
  for (const auto& c : cases) {
    joystick->SetJoyEffectValue(c.effectRadius);
    // The ends list is not cleared, so that it can be checked once for all cases after the loop.
    moves.clear();
    Touch(0, start, TouchPhase::Began);
    Touch(0, start + c.drag, TouchPhase::Moved);
    Touch(0, start + c.drag, TouchPhase::Ended);
    // A move to the same place, as in the case with no drag, is reported as well.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NEAR(moves[0].x, c.expected.x, 1e-3f) << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(moves[0].y, c.expected.y, 1e-3f) << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(moves[0].strength, c.expected.strength, 1e-3f) << c.drag.x << "," << c.drag.y;
  }
  ASSERT_EQ(ends.size(), std::size(cases));
  EXPECT_EQ(ends.back().strength, 0.0f);
}

TEST_F(JoystickTest, BeginReportsFromTheRestingCentreAndFollowsTheFinger) {
  Touch(0, {200, 150}, TouchPhase::Began);
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_FLOAT_EQ(begins[0].x, 50.0f);  // the base rests centred at (150, 150)
  EXPECT_FLOAT_EQ(begins[0].strength, 1.0f);
  EXPECT_EQ(KnobCentre(), glm::vec2(200, 150));  // the hidden style moves the stick to the finger
  EXPECT_TRUE(knob->Selected());
  Touch(0, {230, 150}, TouchPhase::Moved);
  Touch(0, {260, 150}, TouchPhase::Moved);
  // The finger landed at 200 and is now 60 away, which is cut to 50: 200 + 50 = 250.
  EXPECT_EQ(KnobCentre(), glm::vec2(250, 150));  // 50 from where the finger landed
  Touch(1, {20, 20}, TouchPhase::Began);         // a second finger is ignored
  EXPECT_EQ(begins.size(), 1u);
  Touch(1, {40, 20}, TouchPhase::Moved);
  // Still the two moves of the first finger; the drag of the second added none.
  EXPECT_EQ(moves.size(), 2u);
}

TEST_F(JoystickTest, TheKnobReturnsAndANewTouchStopsItWhereItIs) {
  Touch(0, {150, 150}, TouchPhase::Began);
  Touch(0, {250, 150}, TouchPhase::Moved);
  Touch(0, {250, 150}, TouchPhase::Ended);
  EXPECT_TRUE(joystick->Returning());
  world.Step(6);  // 0.1 of 0.3 s
  const glm::vec2 midway = KnobCentre();
  // The knob was let go at 200 and travels back to 150, so a third of the way through the time it
  // must lie strictly between.
  EXPECT_GT(midway.x, 150.0f);
  EXPECT_LT(midway.x, 200.0f);
  Touch(0, {150, 150}, TouchPhase::Began);
  EXPECT_FALSE(joystick->Returning());
  Touch(0, {150, 150}, TouchPhase::Ended);
  // Thirty frames are 0.5 s, more than the 0.3 s of the return, so the knob has come to rest.
  world.Step(30);
  EXPECT_EQ(KnobCentre(), glm::vec2(150, 150));
  EXPECT_FALSE(knob->Selected());
}

TEST_F(JoystickTest, APooledJoystickNoLongerAnswersItsOldComponent) {
  // The callbacks stay set and the component is still on the stage, so an empty list shows that
  // the touch no longer reaches the joystick.
  joystick->Disconnect();
  Touch(0, {150, 150}, TouchPhase::Began);
  EXPECT_TRUE(begins.empty());
}

}  // namespace
}  // namespace TamberGameFramework
