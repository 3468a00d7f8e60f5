// Touch routing beyond clicks: touch-begin listeners up the parents of the
// element under the finger, stage-wide move and end listeners for every
// finger, and a dragged element following its finger in its parent's units.
#include <gtest/gtest.h>

#include "engine/ui/UIImage.h"
#include "engine/ui/UIStage.h"
#include "tests/support/TestWorld.h"

namespace engine::ui {
namespace {

class StageTouchRouterTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  UIStage* stage = UIStage::Current();
  UIComponentPtr panel = std::make_shared<UIComponent>();
  std::shared_ptr<UIImage> button = std::make_shared<UIImage>();

  void SetUp() override {
    stage->SetScreenSize(720, 1280);
    panel->SetSize(400, 400);
    panel->SetXY(100, 100);
    button->SetSize(100, 100);
    button->SetTouchable(true);
    panel->AddChild(button);
    stage->AttachPanel(panel, 1);
  }
  void Touch(int id, glm::vec2 p, TouchPhase phase) {
    stage->OnTouch(id, p, phase);
    stage->ProcessInput();
  }
};

TEST_F(StageTouchRouterTest, BeginsReachTheElementAndItsParentsAndEveryFingerIsFollowed) {
  std::vector<std::string> heard;
  button->TouchHooks().touchBegin.Add([&](TouchEvent& e) { heard.push_back("button " + std::to_string(e.touchId)); });
  panel->TouchHooks().touchBegin.Add([&](TouchEvent&) { heard.push_back("panel"); });
  auto& router = stage->TouchRouter();
  const int move =
      router.AddTouchMoveListener([&](TouchEvent& e) { heard.push_back("move " + std::to_string(e.touchId)); });
  router.AddTouchEndListener([&](TouchEvent& e) { heard.push_back("end " + std::to_string(e.touchId)); });
  Touch(0, {150, 150}, TouchPhase::Began);
  Touch(3, {600, 900}, TouchPhase::Began);  // over nothing: no element hears it
  EXPECT_EQ(router.TouchPosition(3), glm::vec2(600, 900));
  Touch(3, {610, 900}, TouchPhase::Moved);  // a second finger is followed all the same
  router.RemoveTouchMoveListener(move);
  Touch(0, {160, 150}, TouchPhase::Moved);
  Touch(0, {160, 150}, TouchPhase::Ended);
  EXPECT_EQ(heard, (std::vector<std::string>{"button 0", "panel", "move 3", "end 0"}));
  EXPECT_FALSE(router.TouchPosition(0).has_value());
}

TEST_F(StageTouchRouterTest, ADraggedElementFollowsItsFingerInItsParentsUnits) {
  panel->SetScale(2.0f, 2.0f);  // a finger's 20 pixels are 10 of the panel's units
  int ended = 0;
  button->TouchHooks().dragEnd.Add([&](TouchEvent&) { ++ended; });
  Touch(0, {150, 150}, TouchPhase::Began);
  stage->TouchRouter().StartDrag(button.get(), 0, {150, 150});
  Touch(1, {500, 500}, TouchPhase::Began);
  Touch(1, {560, 500}, TouchPhase::Moved);  // another finger moves nothing
  Touch(0, {170, 190}, TouchPhase::Moved);
  EXPECT_EQ(button->Position(), glm::vec2(10, 20));
  Touch(0, {170, 190}, TouchPhase::Ended);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(stage->TouchRouter().DraggingElement(), nullptr);
  Touch(0, {150, 150}, TouchPhase::Began);
  Touch(0, {250, 150}, TouchPhase::Moved);
  EXPECT_EQ(button->Position(), glm::vec2(10, 20));  // the drag is over
}

}  // namespace
}  // namespace engine::ui
