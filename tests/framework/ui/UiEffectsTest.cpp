// The UI effects without pixels: the blur's animation and working sizes,
// drag and drop, and the model viewers' objects and life on the stage.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIStage.h"
#include "framework/ui/UIWidgetDragDropManager.h"
#include "framework/ui/UIWidgetModelViewerGoWrapper.h"
#include "framework/ui/UIWidgetModelViewerRTT.h"
#include "framework/ui/WidgetBlurFilter.h"
#include "tests/support/TestWorld.h"

namespace TamberGameFramework {
namespace {

using engine::TouchPhase;

// The working size is the full size times the sample scale over eight: 1024 * 1 / 8 = 128 and 768
// * 1 / 8 = 96 at the start, and the full size at scale 8.
TEST(WidgetBlurFilterTest, WorkingSizeFollowsTheSampleScale) {
  testing_support::TestWorld world;
  WidgetBlurFilter filter;
  EXPECT_EQ(filter.WorkingSize(1024, 768), glm::ivec2(128, 96));  // scale 1: an eighth
  // With no duration the reverse run is over within the two steps, which leaves the scale at its
  // end value of 8.
  filter.duration = 0.0f;
  filter.PlayReverse();
  world.Step(2);
  EXPECT_FLOAT_EQ(filter.SampleScale(), 8.0f);
  EXPECT_EQ(filter.WorkingSize(1024, 768), glm::ivec2(1024, 768));  // scale 8: full size
}

// The reverse run climbs from 1 to 8. Halfway through either direction the scale is (1 + 8) / 2 =
// 4.5, so one expected value serves both.
TEST(WidgetBlurFilterTest, PlayReverseRestartsFromItsOwnStart) {
  testing_support::TestWorld world;
  WidgetBlurFilter filter;
  filter.duration = 0.5f;
  filter.Play();
  EXPECT_EQ(filter.State(), WidgetBlurFilter::eStates::PLAY);
  world.Step(15);  // 0.25 s
  EXPECT_NEAR(filter.SampleScale(), 4.5f, 0.05f);
  filter.Play();  // already playing: nothing changes
  EXPECT_NEAR(filter.SampleScale(), 4.5f, 0.05f);
  bool completed = false;
  filter.PlayReverse([&] { completed = true; });
  // Read before any step: the call itself puts the scale at 1 instead of going on from the 4.5
  // that the forward run had reached.
  EXPECT_FLOAT_EQ(filter.SampleScale(), 1.0f);
  world.Step(15);
  EXPECT_NEAR(filter.SampleScale(), 4.5f, 0.05f);
  // Half of the 0.5 s has passed, so the callback must still be waiting.
  EXPECT_FALSE(completed);
  // 15 + 20 steps make about 0.58 s, past the 0.5 s duration. The scale must stop at 8 rather than
  // run on, and the state goes back to NONE.
  world.Step(20);
  EXPECT_FLOAT_EQ(filter.SampleScale(), 8.0f);
  EXPECT_TRUE(completed);
  EXPECT_EQ(filter.State(), WidgetBlurFilter::eStates::NONE);
}

// Looks at the draw list alone. BuildDrawList is called directly, so neither a GL context nor a
// world step is needed.
TEST(WidgetBlurFilterTest, TheTargetPaintsThroughItsOwnTextureWhileFiltered) {
  testing_support::TestWorld world;
  auto panel = std::make_shared<engine::ui::UIComponent>();
  panel->SetSize(100, 100);
  auto image = std::make_shared<engine::ui::UIImage>();
  image->SetSize(100, 100);
  panel->AddChild(image);
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  stage->AttachPanel(panel, 1);
  {
    // The inner scope ends the filter's life while the panel still exists, so the check after it
    // sees what the destructor did. The filter gets a plain pointer to the panel.
    WidgetBlurFilter filter;
    filter.SetTarget(panel.get());
    engine::ui::DrawList list;
    stage->BuildDrawList(list, 720, 1280);
    // Must hold before layers[0] is read below.
    ASSERT_EQ(list.layers.size(), 1u);
    EXPECT_EQ(list.layers[0].content->QuadCount(), 1u);  // the image went into the layer
    EXPECT_EQ(list.QuadCount(), 1u);                     // the layer's own quad
  }
  EXPECT_FALSE(panel->PaintingMode());  // a filter going away takes painting mode with it
}

// A screen with a 40 x 40 agent and a drop target covering 400 to 600 on both axes. The icon fills
// the target's top left 100 x 100, so a touch at (420, 420) lands on the icon and not on bare
// target. The drag manager is reached through inst(), so SetUp gives it this test's own agent.
class DragDropTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  // Members are initialised in the order they are declared. The world has to stay above this line
  // so that it exists when the current stage is asked for.
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  engine::ui::UIComponentPtr screen = std::make_shared<engine::ui::UIComponent>();
  std::shared_ptr<engine::ui::UIImage> agent = std::make_shared<engine::ui::UIImage>();
  engine::ui::UIComponentPtr target = std::make_shared<engine::ui::UIComponent>();
  std::shared_ptr<engine::ui::UIImage> targetIcon = std::make_shared<engine::ui::UIImage>();
  std::vector<std::string> delivered;

  void SetUp() override {
    stage->SetScreenSize(720, 1280);
    screen->SetSize(720, 1280);
    agent->SetSize(40, 40);
    screen->AddChild(agent);
    target->SetXY(400, 400);
    target->SetSize(200, 200);
    targetIcon->SetSize(100, 100);
    targetIcon->SetTouchable(true);  // no drop listener of its own: its parent takes the drop
    target->AddChild(targetIcon);
    // any_cast throws for a payload of another type. The tests therefore pass std::string("gem"):
    // a bare literal would be stored as a const char*.
    target->TouchHooks().drop.Add(
        [this](const std::any& payload) { delivered.push_back(std::any_cast<std::string>(payload)); });
    screen->AddChild(target);
    stage->AttachPanel(screen, 1);
    // Comes after the agent was added to the screen: the manager takes it out of that parent here,
    // and ClearDragAgent later puts it back there.
    UIWidgetDragDropManager::inst()->SetDragAgent(agent);
  }
  // Handles each phase at once, without a world step, so the results can be checked right after
  // the call.
  void Touch(glm::vec2 p, TouchPhase phase) {
    stage->OnTouch(0, p, phase);
    stage->ProcessInput();
  }
  // A whole drag: the finger goes down before StartDrag, moves to the goal and is lifted at that
  // same point, which is where the drop is decided.
  void DragTo(glm::vec2 to) {
    Touch({100, 100}, TouchPhase::Began);
    UIWidgetDragDropManager::inst()->StartDrag(nullptr, std::string("gem"), 0);
    Touch(to, TouchPhase::Moved);
    Touch(to, TouchPhase::Ended);
  }
};

// Follows one drag in detail: where the agent stands after each move, and that the payload arrives
// once although a second StartDrag came in between.
TEST_F(DragDropTest, TheAgentFollowsTheFingerAndDeliversToTheTargetsParent) {
  auto* manager = UIWidgetDragDropManager::inst();
  EXPECT_EQ(agent->Parent(), nullptr);  // taken out of its parent until a drag
  Touch({100, 100}, TouchPhase::Began);
  manager->StartDrag(nullptr, std::string("gem"), 0);
  EXPECT_TRUE(manager->dragging());
  // The agent is centred on the finger: 100 - 40 / 2 = 80 on both axes.
  EXPECT_EQ(agent->Position(), glm::vec2(80, 80));
  Touch({150, 120}, TouchPhase::Moved);
  // Again half its size back from the finger: 150 - 20 and 120 - 20.
  EXPECT_EQ(agent->Position(), glm::vec2(130, 100));
  manager->StartDrag(nullptr, std::string("other"), 0);  // ignored while dragging
  Touch({420, 420}, TouchPhase::Moved);
  Touch({420, 420}, TouchPhase::Ended);
  // A single "gem" shows that the refused second call did not replace the payload.
  EXPECT_EQ(delivered, std::vector<std::string>{"gem"});
  EXPECT_FALSE(manager->dragging());
}

TEST_F(DragDropTest, ADropOutsideEveryTargetOrACancelDeliversNothing) {
  // This point is on the screen panel but outside the target, and the screen has no drop listener.
  DragTo({50, 900});
  EXPECT_TRUE(delivered.empty());
  Touch({100, 100}, TouchPhase::Began);
  UIWidgetDragDropManager::inst()->StartDrag(nullptr, std::string("gem"), 0);
  UIWidgetDragDropManager::inst()->Cancel();
  // The finger is lifted over the icon, where a live drag would have delivered.
  Touch({420, 420}, TouchPhase::Ended);
  EXPECT_TRUE(delivered.empty());
  UIWidgetDragDropManager::inst()->ClearDragAgent();
  EXPECT_EQ(agent->Parent(), screen.get());  // back home
  EXPECT_FALSE(agent->Visible());
}

// Builds a viewer by hand, with a child named "Holder" smaller than the viewer itself.
// OnConstructed is called here because no package creates the viewer, and it comes last so that
// the holder is already in place.
template <class Viewer>
std::shared_ptr<Viewer> MakeViewer() {
  auto viewer = std::make_shared<Viewer>();
  viewer->SetSize(200, 200);
  auto holder = std::make_shared<engine::ui::UIImage>();
  holder->SetName("Holder");
  holder->SetSize(160, 160);
  holder->SetXY(20, 20);
  viewer->AddChild(holder);
  viewer->OnConstructed();
  return viewer;
}

TEST(ModelViewerTest, TheRttViewerRendersOnlyOnTheStage) {
  testing_support::TestWorld world;
  auto viewer = MakeViewer<UIWidgetModelViewerRTT>();
  std::vector<std::string> seen;
  // Both handlers are set before LoadModel so that the load is seen. They hold the local list by
  // reference, and the model is unloaded before the test ends.
  viewer->OnModelLoaded = [&](engine::SceneObject* m) { seen.push_back("loaded " + m->Name()); };
  viewer->OnModelUnloaded = [&](engine::SceneObject*) { seen.push_back("unloaded"); };
  viewer->LoadModel("Objects/Player", "objects.assetbundle");
  ASSERT_NE(viewer->ModelObject(), nullptr);
  // The two sides are compared by the address of their scene objects: the model's parent must be
  // the viewer's model root.
  EXPECT_EQ(&viewer->ModelObject()->GetTransform().Parent()->GetSceneObject(), &viewer->ModelRoot()->GetSceneObject());
  EXPECT_EQ(viewer->RenderCamera()->CullingMask(), engine::Layers::GetMask({"UI"}));
  // The texture takes the viewer's width of 200, not the holder's 160.
  EXPECT_EQ(viewer->RenderTexture()->Width(), 200);
  // While the viewer is off the stage the loaded model is on the Default layer, which the camera's
  // UI mask leaves out.
  EXPECT_EQ(viewer->ModelObject()->Layer(), engine::Layers::NameToLayer("Default"));

  engine::ui::UIStage::Current()->AttachPanel(viewer, 1);
  world.Step(2);
  EXPECT_TRUE(viewer->OnStage());
  EXPECT_TRUE(viewer->RenderCamera()->GetSceneObject().ActiveSelf());
  engine::ui::UIStage::Current()->DetachPanel(viewer.get());
  world.Step(2);
  EXPECT_FALSE(viewer->OnStage());
  EXPECT_EQ(viewer->RenderTexture(), nullptr);  // the texture lives only on the stage
  EXPECT_FALSE(viewer->RenderCamera()->GetSceneObject().ActiveSelf());

  // Leaving the stage drops the texture but keeps the model, so it can still be turned.
  viewer->RotateY(30.0f);
  EXPECT_NEAR(viewer->ModelObject()->GetTransform().LocalEulerAngles().y, 30.0f, 1e-3f);
  viewer->UnloadModel();
  ASSERT_EQ(seen.size(), 2u);
  // rfind with position 0 tests for a prefix, so the object's name may carry something after
  // "Player".
  EXPECT_EQ(seen[0].rfind("loaded Player", 0), 0u);
  EXPECT_EQ(seen[1], "unloaded");
  viewer->Release();
  EXPECT_EQ(viewer->RenderImage(), nullptr);
}

// The default offset is (0, 0, 100). It is added to each position given, except through the call
// that leaves it out.
TEST(ModelViewerTest, TheGoWrapperPutsTheObjectInFrontOfTheUiPlane) {
  testing_support::TestWorld world;
  auto viewer = MakeViewer<UIWidgetModelViewerGoWrapper>();
  viewer->SetPosition({1, 2, 3});  // no object yet: nothing happens
  viewer->LoadModel("Objects/Player", "objects.assetbundle");
  ASSERT_NE(viewer->ModelObject(), nullptr);
  // The position set before loading was not remembered, or this would read (1, 2, 103).
  EXPECT_EQ(viewer->ModelObject()->GetTransform().LocalPosition(), glm::vec3(0, 0, 100));
  viewer->SetPosition({1, 2, 3});
  // 3 + 100 = 103: the offset is added to the given position and not to the place where the object
  // already stood.
  EXPECT_EQ(viewer->ModelObject()->GetTransform().LocalPosition(), glm::vec3(1, 2, 103));
  viewer->SetPositionWithOutDefaultOffset({1, 2, 3});
  EXPECT_EQ(viewer->ModelObject()->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
  viewer->Release();
  EXPECT_EQ(viewer->ModelObject(), nullptr);
}

}  // namespace
}  // namespace TamberGameFramework
