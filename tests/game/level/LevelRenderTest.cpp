// Levels drawn for real on an offscreen GL context (SDL_VIDEODRIVER=offscreen)
// from the game scene's content: level 1 after a claimed rectangle with a
// trail open, a dark level under the overlay with the cube's breathing light,
// and the first picture level. The pictures go to the test folder. Skipped
// without a GL context.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/level/EnemyActor.h"
#include "game/level/PlayTestController.h"
#include "game/level/TexturedController.h"
#include "tests/game/level/LevelFixture.h"
#include "tests/support/OffscreenGl.h"

using namespace huebox;

namespace {

// The level's grid and cube without its stage's enemies and obstacles.
class BareLevel : public PlayTestController {
 public:
  std::string ExtraId() const override { return "none"; }
};

class LevelRenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  void SetUp() override {
    if (const std::string why = gl.Open(tw.world(), kWidth, kHeight); !why.empty()) GTEST_SKIP() << why;
    renderer = gl.Renderer();
    renderer->SetAmbientLight({0.45f, 0.45f, 0.48f, 1.0f});
    RegisterGameComponents();
    SkinConfig::Get()->Init();
    LevelConfig::Get()->Init();
    ASSERT_TRUE(tw.world().LoadSceneNow("GameScene"));
    scene = engine::SceneObject::Create("GameScene")->AddComponent<GameScene>();
    scene->FindLevelServices();
    ASSERT_NE(scene->LightLayer(), nullptr);
    scene->LightLayer()->SetMaxLights(8);
  }

  void TearDown() override {
    gl.Close();
    if (auto* s = SkinConfig::Existing()) s->Dispose();
    if (auto* l = LevelConfig::Existing()) l->Dispose();
    if (auto* bus = TamberGameFramework::EventManager::Existing()) bus->Dispose();
  }

  template <class Controller = PlayTestController>
  PlayTestController* Play(int levelId) {
    auto* object = engine::SceneObject::Create("Level");
    auto* controller = object->AddComponent<Controller>();
    controller->SetLevelId(levelId);
    controller->SetParentScene(scene);
    tw.Step(90);  // set up, and the camera settles
    return controller;
  }
  void Key(engine::KeyCode key, int framesAfter) {
    engine::Input::Current().KeyDown(key);
    tw.Step();
    engine::Input::Current().KeyUp(key);
    tw.Step(framesAfter);
  }
  std::filesystem::path Out(const char* name) {
    const char* dir = std::getenv("HUEBOX_TEST_TMP");
    std::filesystem::path folder = dir ? dir : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(folder);
    return folder / name;
  }
  glm::u8vec4 PixelAt(const engine::Image& image, glm::vec3 world) {
    const glm::vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
    return image.At(int(s.x), image.height - 1 - int(s.y));
  }

  testing_support::TestWorld tw;
  testing_support::OffscreenGl gl;
  engine::RenderSystem* renderer = nullptr;
  GameScene* scene = nullptr;
};

TEST_F(LevelRenderTest, LevelOneAfterAClaimedRectangleWithATrailOpen) {
  auto* level = Play(1);
  ASSERT_FALSE(level->ConfigItem().DarkEnabled);
  EXPECT_FALSE(scene->LightLayer()->GetSceneObject().ActiveSelf());
  // Up three cells, then right into the wall: the L closes and the 4 x 3 block below it is cut off.
  Key(engine::KeyCode::UpArrow, 22);
  Key(engine::KeyCode::RightArrow, 60);
  EXPECT_TRUE(level->CellAt(7, 2)->IsDrawn);
  EXPECT_TRUE(level->CellAt(9, 4)->IsDrawn);
  EXPECT_FALSE(level->CellAt(4, 2)->IsDrawn);
  // Then up the right column with the trail open.
  Key(engine::KeyCode::UpArrow, 14);
  ASSERT_TRUE(level->ControlPlayer->IsDrawing);
  tw.Step(2);
  const engine::Image image = renderer->ReadFrame();
  ASSERT_TRUE(renderer->SaveScreenshot(Out("level-lit.png")));
  // A claimed cell shows the player's orange, an open one the grey background.
  const auto claimed = PixelAt(image, {7, 2, 2.0f});
  EXPECT_GT(claimed.r, claimed.b + 80);
  const auto open = PixelAt(image, {2, 7, 2.55f});
  EXPECT_LT(std::abs(int(open.r) - int(open.b)), 40);
}

TEST_F(LevelRenderTest, ADarkLevelUnderTheOverlayWithTheCubesLight) {
  auto* level = Play<BareLevel>(11);
  ASSERT_TRUE(level->ConfigItem().DarkEnabled);
  EXPECT_TRUE(scene->LightLayer()->GetSceneObject().ActiveSelf());
  EXPECT_EQ(scene->LightLayer()->ActiveLights().size(), 1u);
  Key(engine::KeyCode::UpArrow, 30);
  Key(engine::KeyCode::LeftArrow, 40);
  tw.Step(110);  // the breathing light is on its way back, at about half its widest
  const engine::Image image = renderer->ReadFrame();
  ASSERT_TRUE(renderer->SaveScreenshot(Out("level-dark.png")));
  const glm::vec3 cube = level->ControlPlayer->GetTransform().Position();
  const auto lit = PixelAt(image, cube);
  const auto dark = PixelAt(image, {8, 8, 2.55f});
  EXPECT_GT(int(lit.r) + lit.g + lit.b, int(dark.r) + dark.g + dark.b + 120);
  EXPECT_LT(int(dark.r) + dark.g + dark.b, 60);
}

TEST_F(LevelRenderTest, EveryGridSizeIsFramedWhollyOnAPortraitScreen) {
  for (int id : {1, 4, 9, 6}) {  // 11 x 11, 13 x 13, 17 x 17, 17 x 25
    auto* level = Play(id);
    const auto& item = level->ConfigItem();
    SCOPED_TRACE(item.StageName);
    engine::Camera* cam = engine::Camera::Main();
    // The centres of the corner walls are on screen (their outer halves may not be).
    const glm::vec3 lowLeft = cam->WorldToViewportPoint({0.0f, 0.0f, 2.0f});
    const glm::vec3 upRight = cam->WorldToViewportPoint({item.Width - 1.0f, item.Height - 1.0f, 2.0f});
    EXPECT_GT(lowLeft.x, 0.0f);
    EXPECT_LT(upRight.x, 1.0f);
    EXPECT_GT(lowLeft.y, 0.0f);
    EXPECT_LT(upRight.y, 1.0f);
    // The grid fills most of the width.
    EXPECT_GT(upRight.x - lowLeft.x, 0.8f);
    if (id == 6) {
      ASSERT_TRUE(renderer->SaveScreenshot(Out("level-tall.png")));
    }
    level->Cleanup();
    engine::SceneObject::Destroy(&level->GetSceneObject());
    tw.Step();
  }
}

TEST_F(LevelRenderTest, PictureLevelOneShowsTheHeartUprightAcrossItsEnemies) {
  engine::PlayerPrefs::DeleteKey("image_level_id");
  auto* level = engine::SceneObject::Create("Level")->AddComponent<TexturedController>();
  level->SetParentScene(scene);
  tw.Step(90);
  EXPECT_FALSE(scene->LightLayer()->GetSceneObject().ActiveSelf());
  ASSERT_EQ(level->XRange(), glm::ivec2(7, 9));
  ASSERT_EQ(level->YRange(), glm::ivec2(8, 11));
  const engine::Image image = renderer->ReadFrame();
  ASSERT_TRUE(renderer->SaveScreenshot(Out("level-picture.png")));
  // The picture is cut 3 x 4; a point on an enemy's tile, (0, 0) its bottom-left
  // and (1, 1) its top-right corner.
  auto tilePixel = [&](int x, int y, float u, float v) {
    for (EnemyActor* e : level->Enemies()) {
      if (e->GridPosition == GridPosition{x, y}) {
        return PixelAt(image, e->TexRenderer()->GetTransform().TransformPoint({u - 0.5f, v - 0.5f, 0.0f}));
      }
    }
    ADD_FAILURE() << "no enemy at " << x << ", " << y;
    return glm::u8vec4{};
  };
  auto Rgb = [](glm::u8vec4 p) { return std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b); };
  auto red = [](glm::u8vec4 p) { return p.r > p.g + 80 && p.r > p.b + 60; };
  auto blue = [](glm::u8vec4 p) { return p.b > p.r + 60; };
  // The heart is wide above and pointed below: left of the middle, the third
  // row of tiles is red and the second the sky around the point.
  EXPECT_TRUE(red(tilePixel(7, 10, 0.5f, 0.5f))) << Rgb(tilePixel(7, 10, 0.5f, 0.5f));
  EXPECT_TRUE(blue(tilePixel(7, 9, 0.5f, 0.5f))) << Rgb(tilePixel(7, 9, 0.5f, 0.5f));
  EXPECT_TRUE(blue(tilePixel(7, 11, 0.5f, 0.5f)));
  // Its highlight is on the upper left lobe, not the right one.
  const auto highlight = tilePixel(7, 10, 0.66f, 0.87f);
  EXPECT_GT(std::min({highlight.r, highlight.g, highlight.b}), 150) << Rgb(highlight);
  const auto mirrored = tilePixel(9, 10, 0.34f, 0.87f);
  EXPECT_TRUE(red(mirrored)) << Rgb(mirrored);
}

}  // namespace
