// The renderer for real, on an offscreen GL context (SDL_VIDEODRIVER=offscreen):
// what only pixels show. Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::SceneObject;

// Renders small scenes on an offscreen GL context and judges the pixels read back. The fixture
// opens the context over a TestWorld, or skips the test with the reason, and its helpers build
// cameras, cubes and lights. Frame steps the world, which draws it, and returns the picture;
// PixelAt then finds the pixel under a world point. Scene changes therefore show in the next
// Frame. Most colour checks use wide bounds, which leaves room for differences between drivers.
class GlScene : public ::testing::Test {
 protected:
  static constexpr int kWidth = 180;
  static constexpr int kHeight = 320;

  void SetUp() override {
    // An empty string means success. GTEST_SKIP returns from SetUp, so the renderer stays null,
    // and the test body does not run.
    if (const std::string why = gl.Open(tw.world(), kWidth, kHeight); !why.empty()) GTEST_SKIP() << why;
    renderer = gl.Renderer();
    renderer->SetAmbientLight({0.3f, 0.3f, 0.3f, 1.0f});
  }

  // GoogleTest calls this after a skipped SetUp too, so Close also runs when Open has failed.
  void TearDown() override { gl.Close(); }

  engine::Camera* MakeCamera(glm::vec3 position, Color background) {
    auto* object = SceneObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->GetTransform().SetPosition(position);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(background);
    return camera;
  }

  // Each cube gets a material of its own, so colouring one leaves the others alone and cubes do
  // not merge into one draw call.
  engine::MeshRenderer* MakeCube(glm::vec3 position, Color color, glm::vec3 scale = glm::vec3(1.0f)) {
    auto* object = SceneObject::Create("Cube");
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalScale(scale);
    auto* r = object->AddComponent<engine::MeshRenderer>();
    auto m = engine::Material::Create(engine::Shader::Find("Custom/CellShader"));
    m->SetColor(color);
    m->SetEnableInstancing(true);
    r->SetSharedMaterial(m);
    return r;
  }

  engine::Light* MakeLight(glm::vec3 euler, engine::LightShadows shadows) {
    auto* object = SceneObject::Create("Directional Light");
    object->GetTransform().SetEulerAngles(euler);
    auto* light = object->AddComponent<engine::Light>();
    light->SetShadows(shadows);
    light->SetShadowCustomResolution(1024);
    return light;
  }

  engine::Image Frame() {
    tw.Step();
    return renderer->ReadFrame();
  }

  // The picture's pixel under a world point as the camera sees it.
  static glm::u8vec4 PixelAt(const engine::Image& image, const engine::Camera& camera, glm::vec3 world) {
    const glm::vec3 s = camera.WorldToScreenPoint(world);
    // Screen y runs up and image rows run down, hence the flip: in a picture 320 high, screen y 0
    // is row 319.
    return image.At(int(s.x), image.height - 1 - int(s.y));
  }
  static int Brightness(glm::u8vec4 p) { return int(p.r) + int(p.g) + int(p.b); }

  testing_support::TestWorld tw;
  // Declared after the world it is opened on, so it is destroyed before that world.
  testing_support::OffscreenGl gl;
  engine::RenderSystem* renderer = nullptr;
};

TEST_F(GlScene, CubesAreDrawnWhereTheCameraProjectsThem) {
  engine::Camera* camera = MakeCamera({0, 0, -10}, Color(0, 0, 0, 1));
  MakeLight({20, 10, 0}, engine::LightShadows::None);
  MakeCube({2, 3, 0}, Color(1, 0, 0, 1));
  MakeCube({-1, -3, 0}, Color(0, 0, 1, 1));
  const engine::Image image = Frame();
  ASSERT_EQ(image.width, kWidth);
  // A unit cube at z 0 has its near face at z -0.5, the side turned to the camera at z -10. Aiming
  // there hits the middle of the visible face.
  const auto red = PixelAt(image, *camera, {2, 3, -0.5f});
  EXPECT_GT(red.r, 120);
  EXPECT_LT(red.g, 40);
  const auto blue = PixelAt(image, *camera, {-1, -3, -0.5f});
  EXPECT_GT(blue.b, 120);
  EXPECT_LT(blue.r, 40);
  EXPECT_EQ(Brightness(PixelAt(image, *camera, {2, -3, 0})), 0);  // nothing there: the clear colour
  // Two cubes with separate materials make two calls.
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, 2);
}

TEST_F(GlScene, ShadowsDarkenThePlaneBesideTheCube) {
  engine::Camera* camera = MakeCamera({0, 0, -10}, Color(0, 0, 0, 1));
  const glm::vec3 euler(30, 30, 0);
  engine::Light* light = MakeLight(euler, engine::LightShadows::Soft);
  MakeCube({0, 0, 0}, Color(0.9f, 0.5f, 0.1f, 1));
  // The slab is 0.1 thick, so its near face lies at 2.05 - 0.05 = 2.0, the z used for both sample
  // points. It casts no shadow, which leaves the cube as the one caster.
  auto* plane = MakeCube({0, 0, 2.05f}, Color(1, 1, 1, 1), {30, 30, 0.1f});
  plane->SetCastShadows(false);
  // Where the light's ray through the cube's centre meets the plane, and its mirror image.
  const glm::vec3 f = light->GetTransform().Forward();
  // Scaling the direction by 2 / f.z gives the point on the ray where z is 2. A direction of (0.3,
  // -0.6, 0.6), for example, becomes (1, -2, 2).
  const glm::vec3 shadowed = glm::vec3(0) + f * (2.0f / f.z);
  const glm::vec3 lit(-shadowed.x, -shadowed.y, 2.0f);
  for (const auto mode : {engine::LightShadows::Soft, engine::LightShadows::Hard}) {
    light->SetShadows(mode);
    const engine::Image withShadows = Frame();
    const int dark = Brightness(PixelAt(withShadows, *camera, shadowed));
    const int bright = Brightness(PixelAt(withShadows, *camera, lit));
    // The shadowed point keeps the ambient light, so it is compared with the lit one and not with
    // black. If the lit point sums to 600, the dark one must stay below 450.
    EXPECT_LT(dark, bright * 3 / 4) << int(mode) << ": " << dark << " vs " << bright;
    EXPECT_GT(renderer->LastFrameStats().shadowDrawCalls, 0);
  }
  // A receiver that does not receive shadows stays lit.
  plane->SetReceiveShadows(false);
  const engine::Image unshadowed = Frame();
  // The two points should now match; 12 is a small tolerance on a sum that can reach 765.
  EXPECT_NEAR(Brightness(PixelAt(unshadowed, *camera, shadowed)), Brightness(PixelAt(unshadowed, *camera, lit)), 12);
  // Switched back on so that the last part tests the light's own setting alone.
  plane->SetReceiveShadows(true);

  light->SetShadows(engine::LightShadows::None);
  const engine::Image without = Frame();
  EXPECT_NEAR(Brightness(PixelAt(without, *camera, shadowed)), Brightness(PixelAt(without, *camera, lit)), 12);
  EXPECT_EQ(renderer->LastFrameStats().shadowDrawCalls, 0);
}

TEST_F(GlScene, AnOverlaySpriteWithAHoleLetsTheSceneShowThrough) {
  const int ui = engine::Layers::NameToLayer("UI");
  engine::Camera* main = MakeCamera({0, 0, -10}, Color(0, 0, 0, 1));
  // The main camera leaves out the UI layer and the second camera draws nothing else, so the
  // sprite can come from the second one alone.
  main->SetCullingMask(~engine::Layers::MaskOf(ui));
  MakeLight({0, 0, 0}, engine::LightShadows::None);
  MakeCube({0, 0, 0}, Color(0, 1, 0, 1), {20, 20, 1});

  auto* overlayCamera = SceneObject::Create("Overlay Camera");
  overlayCamera->GetTransform().SetPosition({0, 500, -10});
  auto* second = overlayCamera->AddComponent<engine::Camera>();
  second->SetDepth(1);
  // Clearing depth but not colour keeps the main camera's picture underneath. The depth value set
  // above makes this camera draw later.
  second->SetClearFlags(engine::CameraClearFlags::Depth);
  second->SetCullingMask(engine::Layers::MaskOf(ui));
  second->SetOrthographic(true);
  second->SetOrthographicSize(1.0f);
  auto* overlay = SceneObject::Create("Overlay");
  overlay->SetLayer(ui);
  overlay->GetTransform().SetPosition({0, 500, 0});
  auto* sprite = overlay->AddComponent<engine::SpriteRenderer>();
  // An orthographic size of 1 is half the view height, so the view is 2 high and 2 * aspect wide,
  // and the sprite fills it exactly.
  sprite->SetSize({2.0f * second->Aspect(), 2.0f});
  auto picture = std::make_shared<engine::Texture2D>(32, 32, Color(0, 0, 1, 1));
  // Clears texels 12 to 19 of 32, a centred hole a quarter of the picture wide and high. On 180 x
  // 320 pixels it spans about x 68 to 112 and y 120 to 200, around the centre sampled below.
  for (int y = 12; y < 20; ++y) {
    for (int x = 12; x < 20; ++x) picture->SetPixel(x, y, Color(0, 0, 0, 0));
  }
  picture->SetFilterMode(engine::FilterMode::Point);
  // GetMaterial gives this sprite its own copy, so the picture does not land in the material that
  // sprites share by default.
  sprite->GetMaterial()->SetMainTexture(picture);

  const engine::Image image = Frame();
  const auto centre = image.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.g, 150);
  EXPECT_LT(centre.b, 30);
  const auto corner = image.At(5, 5);
  EXPECT_GT(corner.b, 200);
  EXPECT_LT(corner.g, 30);
  // Half transparent, the overlay tints the scene instead of hiding it.
  sprite->SetColor(Color(1, 1, 1, 0.5f));
  const auto mixed = Frame().At(5, 5);
  EXPECT_GT(mixed.g, 60);
  EXPECT_GT(mixed.b, 60);
}

TEST_F(GlScene, ALowerRenderResolutionIsDrawnAtThatSizeAndScaledToTheWindow) {
  engine::Screen::SetResolution(kWidth / 2, kHeight / 2, false);
  engine::Camera* camera = MakeCamera({0, 0, -10}, Color(0, 0, 0, 1));
  MakeLight({0, 0, 0}, engine::LightShadows::None);
  MakeCube({0, 0, 0}, Color(1, 0, 0, 1));
  const engine::Image image = Frame();
  EXPECT_EQ(image.width, kWidth / 2);
  EXPECT_EQ(image.height, kHeight / 2);
  // This hits the cube only if the camera projects to the reduced 90 x 160 size, where the origin
  // falls at (45, 80).
  EXPECT_GT(PixelAt(image, *camera, {0, 0, -0.5f}).r, 120);
}

TEST_F(GlScene, ACameraDrawsIntoARenderTextureThatABlitCopiesToTheScreen) {
  engine::Camera* camera = MakeCamera({0, 0, -10}, Color(0, 0, 0, 1));
  MakeLight({0, 0, 0}, engine::LightShadows::None);
  MakeCube({0, 0, 0}, Color(1, 1, 0, 1), {4, 4, 1});
  auto target = std::make_shared<engine::RenderTexture>(64, 64);
  camera->SetTargetTexture(target);
  camera->SetEnabled(false);  // drawn on demand only
  // Steps while the camera is disabled, so the frame's own drawing is over before the calls below.
  // They must run in this order: clear the target, render into it, copy it to the screen, which
  // the null destination stands for.
  tw.Step();
  renderer->Clear(target, Color(0, 0, 0, 1));
  camera->Render();
  renderer->Blit(target, nullptr);
  const engine::Image screen = renderer->ReadFrame();
  const auto centre = screen.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 120);
  EXPECT_GT(centre.g, 120);
  EXPECT_LT(centre.b, 40);
  // The corner lies outside the cube, so it shows the black the target was cleared to.
  EXPECT_EQ(Brightness(screen.At(2, 2)), 0);
}

TEST_F(GlScene, EveryContentShaderCompilesAsGlsl330AndAsGlslEs300) {
  // The environment variable, when set, takes the place of the asset folder built into the test.
  const auto root =
      std::filesystem::path(std::getenv("HUEBOX_ASSETS") ? std::getenv("HUEBOX_ASSETS") : HUEBOX_SOURCE_ASSETS_DIR) /
      "Shaders";
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".shader") continue;
    // The path below the root without its extension is the shader's name: Custom/CellShader.shader
    // gives Custom/CellShader. generic_string keeps forward slashes on each platform.
    std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
    auto shader = engine::Shader::Find(name);
    ASSERT_NE(shader, nullptr) << name;
    EXPECT_TRUE(renderer->ShaderCompiles(*shader, false)) << name;
    EXPECT_TRUE(renderer->ShaderCompiles(*shader, true)) << name;
    ++count;
  }
  // A folder with no shaders would pass the loop unchecked, so a minimum is required.
  EXPECT_GE(count, 4);
}

TEST_F(GlScene, ScreenshotsArePngFilesOfTheLastFrame) {
  MakeCamera({0, 0, -10}, Color(0.2f, 0.4f, 0.6f, 1));
  tw.Step();
  const char* tmp = std::getenv("HUEBOX_TEST_TMP");
  const auto dir = std::filesystem::path(tmp ? tmp : "/tmp");
  std::filesystem::create_directories(dir);
  const auto path = dir / "screenshot-test.png";
  ASSERT_TRUE(renderer->SaveScreenshot(path));
  const auto image = engine::LoadPng(path);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, kWidth);
  const auto p = image->At(10, 10);
  // The background's 0.6 * 255 is 153 and 0.4 * 255 is 102. The channels differ, so a swapped
  // order in the file would show.
  EXPECT_NEAR(p.b, 153, 2);
  EXPECT_NEAR(p.g, 102, 2);
}

}  // namespace
