// The framework showcase scene end to end: headless, its scripted hand drives
// the joystick and the drag and drop while the actor's clip events spawn
// effects and play sounds; on an offscreen GL context (skipped without one)
// the pixels show the blurs blurring and both model viewers showing the cube.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIStage.h"
#include "framework/assets/config/ConfigFiles.h"
#include "game/app/GameComponents.h"
#include "game/shared/SkinConfig.h"
#include "game/showcase/FrameworkShowcase.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/TestWorld.h"

namespace huebox {
namespace {

class ShowcaseTest : public ::testing::Test {
 protected:
  testing_support::TestWorld tw;
  FrameworkShowcase* showcase = nullptr;

  void Load() {
    RegisterGameComponents();
    ASSERT_TRUE(tw.world().LoadSceneNow("FrameworkShowcase"));
    showcase = tw.world().FindObjectOfType<FrameworkShowcase>();
    ASSERT_NE(showcase, nullptr);
  }
  void TearDown() override {
    if (auto* files = TamberGameFramework::ConfigFiles::Existing()) files->Dispose();
    if (auto* skins = SkinConfig::Existing()) skins->Dispose();
  }
};

TEST_F(ShowcaseTest, EveryServiceRunsOnItsOwn) {
  const auto written = engine::Application::PersistentDataPath() / "Configs" / "ShowcaseItems.csv";
  std::filesystem::remove(written);
  Load();
  engine::SceneObject* rover = engine::SceneObject::Find("Rover");
  const glm::vec3 start = rover->GetTransform().Position();
  tw.Step(120);
  EXPECT_GE(showcase->EffectsSpawned(), 1);  // the hop clip's events reached the agents
  EXPECT_GE(showcase->SoundsPlayed(), 1);
  EXPECT_GT(glm::length(showcase->Steering()), 0.5f);  // the joystick is held out
  EXPECT_GT(rover->GetTransform().Position().x, start.x);
  EXPECT_EQ(showcase->Drops(), 1);
  ASSERT_TRUE(std::filesystem::exists(written));
  std::ifstream in(written, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\r\n1,Gem,4,120"), std::string::npos) << text.str();
  EXPECT_EQ(showcase->Items()->Count(), 3u);                    // the closed item stays out
  EXPECT_FLOAT_EQ(showcase->PanelBlur()->SampleScale(), 1.0f);  // the blur has grown in full

  // Once the scripted hand has lifted its fingers, the two switches take the blurs back.
  tw.Step(60);
  for (const char* name : {"blur_toggle", "camera_toggle"}) {
    engine::ui::UIElement* toggle = showcase->View()->GetChild(name);
    ASSERT_NE(toggle, nullptr) << name;
    engine::ui::UIStage* stage = engine::ui::UIStage::Current();
    const glm::vec2 p = toggle->LocalToGlobal(toggle->Size() * 0.5f) * stage->ContentScale();
    stage->OnTouch(0, p, engine::TouchPhase::Began);
    tw.Step();
    stage->OnTouch(0, p, engine::TouchPhase::Ended);
    tw.Step();
  }
  EXPECT_EQ(showcase->PanelBlur()->State(), TamberGameFramework::WidgetBlurFilter::eStates::PLAY_REVERSE);
  EXPECT_FALSE(showcase->BackdropBlur()->Enabled());
}

class ShowcasePicture : public ShowcaseTest {
 protected:
  static constexpr int kWidth = 360, kHeight = 640;
  testing_support::OffscreenGl gl;

  void SetUp() override {
    if (const std::string why = gl.Open(tw.world(), kWidth, kHeight); !why.empty()) GTEST_SKIP() << why;
  }
  void TearDown() override {
    gl.Close();
    ShowcaseTest::TearDown();
  }
  engine::Image Frame() {
    tw.Step();
    return gl.Renderer()->ReadFrame();
  }
  // A point of the UI's design space (720 x 1280) on the picture.
  static glm::ivec2 At(float x, float y) { return {int(x * kWidth / 720.0f), int(y * kHeight / 1280.0f)}; }
  static int Contrast(const engine::Image& image, glm::ivec2 from, glm::ivec2 to) {
    int best = 0;
    for (int y = from.y; y < to.y; y += 2) {
      for (int x = from.x; x < to.x; ++x) {
        const auto a = image.At(x, y), b = image.At(x + 1, y);
        best = std::max(best,
                        std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b)));
      }
    }
    return best;
  }
  static bool IsPlayerOrange(glm::u8vec4 p) { return p.r > 200 && p.b < 120 && p.r > p.b + 100; }
};

TEST_F(ShowcasePicture, TheBlursBlurAndBothViewersShowTheCube) {
  Load();
  tw.Step(120);
  const engine::Image shot = Frame();
  // The blurred panel (its stripes) and the backdrop between the two viewers.
  const glm::ivec2 panelFrom = At(40, 180), panelTo = At(320, 300);
  const glm::ivec2 backdropFrom = At(310, 760), backdropTo = At(410, 960);
  const int blurredPanel = Contrast(shot, panelFrom, panelTo);
  const int blurredBackdrop = Contrast(shot, backdropFrom, backdropTo);
  for (const glm::ivec2 centre : {At(180, 860), At(540, 860)}) {
    EXPECT_TRUE(IsPlayerOrange(shot.At(centre.x, centre.y)))
        << int(shot.At(centre.x, centre.y).r) << "," << int(shot.At(centre.x, centre.y).g) << ","
        << int(shot.At(centre.x, centre.y).b);
  }
  showcase->PanelBlur()->Dispose();
  showcase->BackdropBlur()->SetEnabled(false);
  const engine::Image sharp = Frame();
  EXPECT_LT(blurredPanel * 2, Contrast(sharp, panelFrom, panelTo));
  EXPECT_LT(blurredBackdrop * 2, Contrast(sharp, backdropFrom, backdropTo));
}

}  // namespace
}  // namespace huebox
