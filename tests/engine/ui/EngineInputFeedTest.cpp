// The UI stage fed from the engine's input each frame: the mouse (touch 0) and
// touches press and click buttons, y is turned from the engine's lower-left
// origin into the UI's upper-left one, keys reach the key-down listeners, and
// a new render resolution reaches the stage and its content scaler.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIPanel.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine::ui;

namespace {

struct Feed : testing::Test {
  testing_support::TestWorld t;
  UIStage* stage = nullptr;
  UIComponent* view = nullptr;

  void SetUp() override {
    ui_test::LoadSample();
    stage = &ui_test::GameStage();
    engine::SceneObject* object = engine::SceneObject::Create("Sample");
    auto* panel = object->AddComponent<UIPanel>();
    panel->SetPackageName("Sample");
    panel->SetComponentName("SampleView");
    panel->CreateUI();
    view = panel->UI().get();
    view->SetSize(stage->RootWidth(), stage->RootHeight());
    t.Step();
  }
  void TearDown() override {
    engine::Screen::ResetResolution();
    UIPackage::RemoveAllPackages();
  }
  // The element's centre in the engine's pixels: y counts up from the bottom.
  glm::vec2 EnginePoint(const UIElement& e) {
    const glm::vec2 p = e.LocalToGlobal(e.Size() * 0.5f) * stage->ContentScale();
    return {p.x, float(stage->ScreenHeight()) - p.y};
  }
};

TEST_F(Feed, TouchesAndTheMouseClickButtonsThroughTheEngineInput) {
  UIElement* settings = view->GetChild("m_SettingsButton");
  UIElement* shop = view->GetChild("m_ShopButton");
  int settingsClicks = 0, shopClicks = 0;
  settings->AddClickListener([&] { ++settingsClicks; });
  shop->AddClickListener([&] { ++shopClicks; });
  auto& input = engine::Input::Current();

  input.TouchDown(engine::Input::kMouseTouchId, EnginePoint(*settings));
  t.Step();
  EXPECT_EQ(stage->TouchTarget(), settings) << "the finger is over the button";
  input.TouchUp(engine::Input::kMouseTouchId, EnginePoint(*settings));
  t.Step();
  EXPECT_EQ(settingsClicks, 1);
  EXPECT_EQ(shopClicks, 0) << "the lower-left origin is turned into the UI's upper-left one";

  // A second finger on the shop button, pressed and released in one frame.
  input.TouchDown(3, EnginePoint(*shop));
  input.TouchUp(3, EnginePoint(*shop));
  t.Step(3);
  EXPECT_EQ(shopClicks, 1);

  // A press on the empty middle of the screen is over no UI.
  input.TouchDown(0, {360.0f, 640.0f});
  t.Step();
  EXPECT_EQ(stage->TouchTarget(), nullptr);
  input.TouchUp(0, {360.0f, 640.0f});
  t.Step();
}

TEST_F(Feed, KeysPressedThisFrameReachTheKeyDownListeners) {
  std::vector<int> keys;
  stage->AddKeyDownListener([&](InputContext& context) { keys.push_back(int(context.keyCode)); });
  auto& input = engine::Input::Current();
  input.KeyDown(engine::KeyCode::Escape);
  t.Step();
  t.Step();  // held: not pressed again
  input.KeyUp(engine::KeyCode::Escape);
  input.KeyDown(engine::KeyCode::Space);
  t.Step(2);
  EXPECT_EQ(keys, (std::vector<int>{int(engine::KeyCode::Escape), ' '}));
}

TEST_F(Feed, ANewRenderResolutionReachesTheStageAndItsScaler) {
  EXPECT_EQ(stage->ScreenWidth(), 720);
  engine::Screen::SetResolution(540, 960, false);
  t.Step();
  EXPECT_EQ(stage->ScreenWidth(), 540);
  EXPECT_FLOAT_EQ(stage->ContentScale(), 0.75f);
  EXPECT_FLOAT_EQ(stage->RootWidth(), 720.0f);
  EXPECT_FLOAT_EQ(stage->RootHeight(), 1280.0f);
  // A size set by hand stays until the screen really changes again.
  stage->SetScreenSize(1080, 1920);
  t.Step();
  EXPECT_EQ(stage->ScreenWidth(), 1080);
}

}  // namespace
