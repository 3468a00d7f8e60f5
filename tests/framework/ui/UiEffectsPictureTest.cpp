// The UI effects as pixels show them (offscreen GL; skipped without a context):
// the widget and camera blurs really blur, and a zero blur leaves the image as it was.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIStage.h"
#include "framework/ui/CameraBlurEffect.h"
#include "framework/ui/WidgetBlurFilter.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/TestWorld.h"

namespace TamberGameFramework {
namespace {

// Fixture that holds a test world and an offscreen GL context and turns one world step into one
// readable image. The tests compare images taken before, during and after a blur, so nothing else
// in the scene may change between frames.
class UiEffectsPicture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 240, kHeight = 320;
  testing_support::TestWorld tw;
  testing_support::OffscreenGl gl;

  void SetUp() override {
    // GTEST_SKIP leaves SetUp and the test body is not run, but gtest still calls TearDown, so
    // Close is also reached after an Open that failed.
    if (const std::string why = gl.Open(tw.world(), kWidth, kHeight); !why.empty()) GTEST_SKIP() << why;
  }
  void TearDown() override { gl.Close(); }

  engine::Image Frame() {
    // The step comes first so that the image shows what the test changed since the last frame.
    tw.Step();
    return gl.Renderer()->ReadFrame();
  }
  // The largest step in brightness between neighbours along row y, from x0 to x1.
  static int EdgeContrast(const engine::Image& image, int y, int x0, int x1) {
    int best = 0;
    // Each pass also reads column x + 1, so x1 may be at most the width minus one. Only the red
    // channel is compared, so an edge must show in red to be measured.
    for (int x = x0; x < x1; ++x) best = std::max(best, std::abs(int(image.At(x + 1, y).r) - int(image.At(x, y).r)));
    return best;
  }
};

TEST_F(UiEffectsPicture, TheWidgetBlurSoftensTheEdgesOfItsElement) {
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  auto panel = std::make_shared<engine::ui::UIComponent>();
  panel->SetSize(160, 160);
  panel->SetXY(40, 80);
  // The stripes start at 0, 40, 80 and 120 inside the panel. Odd indexes are white, which gives
  // three hard black and white edges.
  for (int i = 0; i < 4; ++i) {  // black and white stripes
    auto stripe = std::make_shared<engine::ui::UIImage>();
    stripe->SetSize(40, 160);
    stripe->SetXY(40.0f * float(i), 0);
    stripe->SetColor(i % 2 ? engine::ui::Color::White() : engine::ui::Color::Black());
    panel->AddChild(stripe);
  }
  stage->AttachPanel(panel, 1);
  // Halfway down the panel: 80 + 160 / 2. The columns 45 to 195 used below stay inside its span of
  // 40 to 200, so its outer border is not measured.
  const int row = 160;
  const int sharp = EdgeContrast(Frame(), row, 45, 195);
  EXPECT_GT(sharp, 200);

  WidgetBlurFilter filter;
  filter.blurSize = 2.0f;
  filter.SetTarget(panel.get());
  const engine::Image blurred = Frame();
  // Integer division: a sharp step of 255 would have to fall below 85.
  EXPECT_LT(EdgeContrast(blurred, row, 45, 195), sharp / 3);
  // Column 120 is where the white second stripe meets the black third one (40 + 2 * 40), so a
  // blurred value there must be neither pure black nor pure white.
  EXPECT_GT(blurred.At(120, row).r, 20);  // the panel is still there, softened
  EXPECT_LT(blurred.At(120, row).r, 235);

  filter.Dispose();
  EXPECT_FALSE(panel->PaintingMode());
  // Exact equality, since a disposed filter must leave no trace in the picture.
  EXPECT_EQ(EdgeContrast(Frame(), row, 45, 195), sharp);
}

TEST_F(UiEffectsPicture, TheCameraBlurSoftensTheImageAndAZeroBlurCopiesIt) {
  auto* cameraObject = engine::SceneObject::Create("Main Camera");
  // The cube stays at the origin, so the camera is moved back along z to have it in view.
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor({0, 0, 0, 1});
  auto* cube = engine::SceneObject::Create("Cube");
  cube->GetTransform().SetLocalScale({3, 3, 3});
  auto* r = cube->AddComponent<engine::MeshRenderer>();
  auto m = engine::Material::Create(engine::Shader::Find("Sprites/Default"));
  r->SetSharedMaterial(m);
  const engine::Image plain = Frame();
  const int row = kHeight / 2;
  // The end is kWidth - 1 because EdgeContrast reads one column further, up to 239.
  const int sharp = EdgeContrast(plain, row, 0, kWidth - 1);
  // An assertion that ends the test: without a strong edge the later limit of a third would say
  // nothing.
  ASSERT_GT(sharp, 150);

  auto* blur = cameraObject->AddComponent<CameraBlurEffect>();
  blur->BlurSize = 0.0f;
  // The effect is attached and enabled here, yet every pixel has to match the frame taken without
  // it.
  EXPECT_EQ(Frame().pixels, plain.pixels);
  blur->BlurSize = 1.0f;
  EXPECT_LT(EdgeContrast(Frame(), row, 0, kWidth - 1), sharp / 3);
  blur->SetEnabled(false);
  EXPECT_EQ(Frame().pixels, plain.pixels);
}

}  // namespace
}  // namespace TamberGameFramework
