// The running game in windows of other shapes than its own: the portrait
// frame is fitted in whole, with bars around it, and a finger lands where the
// player sees the frame. Pictures of a 17 x 25 level (level 313) on an
// offscreen GL context, checked pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "tests/game/ui/RunningGameFixture.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/ScreensFolder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

struct WindowShape {
  int width, height;
  const char* name;
  int level;  // a 17 x 25 level with a three-digit number
};

bool Same(glm::u8vec4 a, glm::u8vec4 b) { return glm::all(glm::lessThanEqual(glm::abs(glm::ivec4(a) - glm::ivec4(b)), glm::ivec4(2))); }

class WindowShapes : public running_game::RunningGame, public testing::WithParamInterface<WindowShape> {
 protected:
  testing_support::OffscreenGl gl;
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler driverAllocations;
#endif

  void SetUp() override {
    const std::string error = gl.Open(t.world(), GetParam().width, GetParam().height);
    if (!error.empty()) GTEST_SKIP() << error;
    startLevel = GetParam().level;
    Start(engine::ads::AdFill::Always);
    ASSERT_TRUE(StepUntil([this] { return provider->Current().bannerVisible; }, 60 * 4));
    t.Step(90);  // the camera settles on the board
  }
  void TearDown() override {
    RunningGame::TearDown();
    gl.Close();
  }
};

TEST_P(WindowShapes, TheWholeBoardAndInterfaceShowInTheFrameWithBarsAround) {
  const WindowShape shape = GetParam();
  const engine::PixelRect frame = engine::Screen::FrameIn({shape.width, shape.height});
  EXPECT_NEAR(float(frame.size.x) / float(frame.size.y), 9.0f / 16.0f, 0.002f);
  EXPECT_EQ(engine::Screen::Width(), frame.size.x) << "the game sees its frame as the screen";

  const engine::Image picture = gl.Renderer()->ReadFrame();
  ASSERT_EQ(picture.width, shape.width);
  ASSERT_EQ(picture.height, shape.height);
  std::filesystem::create_directories(testing_support::ScreensFolder());
  EXPECT_TRUE(engine::WritePng(picture, testing_support::ScreensFolder() / (std::string("game-window-") + shape.name + ".png")));

  // Bars: one colour from the window's edge up to the frame.
  const glm::u8vec4 bar = picture.At(0, 0);
  const bool pillarbox = frame.size.x < shape.width;
  const bool bars = frame.size != glm::ivec2(shape.width, shape.height);
  for (int i = 0; bars && i < 20; ++i) {
    const int along = i * (pillarbox ? shape.height : shape.width) / 20;
    const glm::ivec2 near = pillarbox ? glm::ivec2(frame.origin.x - 2, along) : glm::ivec2(along, shape.height - frame.origin.y + 1);
    const glm::ivec2 far = pillarbox ? glm::ivec2(shape.width - 1, along) : glm::ivec2(along, 0);
    EXPECT_TRUE(Same(picture.At(near.x, near.y), bar) && Same(picture.At(far.x, far.y), bar)) << "not a bar at " << along;
  }

  // The board: its corner cells inside the frame and above the banner.
  auto* level = Controller();
  ASSERT_TRUE(level);
  const glm::ivec2 cells = level->Dimensions;
  ASSERT_EQ(cells, glm::ivec2(17, 25));
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_TRUE(camera);
  auto* stage = engine::ui::UIStage::Current();
  const float bannerTop = float(Ads().Banner()->Height()) * stage->ContentScale();  // screen pixels, y up
  for (glm::vec3 cell : {glm::vec3(0, 0, 0), glm::vec3(cells.x - 1, 0, 0), glm::vec3(0, cells.y - 1, 0),
                         glm::vec3(cells.x - 1, cells.y - 1, 0)}) {
    const glm::vec3 p = camera->WorldToScreenPoint(cell);
    EXPECT_GE(p.x, 0.0f) << cell.x << ", " << cell.y;
    EXPECT_LE(p.x, float(frame.size.x)) << cell.x << ", " << cell.y;
    EXPECT_GT(p.y, bannerTop) << "cell " << cell.x << ", " << cell.y << " is under the banner";
    EXPECT_LE(p.y, float(frame.size.y)) << "cell " << cell.x << ", " << cell.y << " is cut off at the top";
    // In the picture a bottom cell is drawn, not a bar (the top row lies in
    // the far wall's shade, as dark as the bars, whatever the window).
    const int px = frame.origin.x + int(p.x), py = shape.height - frame.origin.y - int(p.y);
    if (cell.y == 0.0f) {
      EXPECT_FALSE(Same(picture.At(px, py), bar)) << "the cell at " << cell.x << ", 0 is not drawn";
    }
  }

  // The swipe hint would cover the lowest rows of a board this tall: it stays away.
  EXPECT_FALSE(GameUi()->GetChild("hand")->EffectiveVisible());
  // The interface: the banner spans the frame's width, drawn inside the frame.
  EXPECT_NEAR(Ads().Banner()->Width() * stage->ContentScale(), float(frame.size.x), 2.0f);
  const int bannerRow = shape.height - frame.origin.y - 4;
  EXPECT_FALSE(Same(picture.At(frame.origin.x + frame.size.x / 2, bannerRow), bar)) << "no banner at the frame's foot";
}

TEST_P(WindowShapes, AFingerOnTheWindowLandsInTheFrame) {
  // A tap on the settings button where the window shows it opens the settings.
  auto* ui = GameUi();
  ASSERT_TRUE(ui);
  const engine::PixelRect frame = engine::Screen::FrameIn({GetParam().width, GetParam().height});
  const glm::vec2 inFrame = EnginePoint(*ui->m_SettingsButton);  // frame pixels, y up
  const glm::vec2 window{float(frame.origin.x) + inFrame.x, float(GetParam().height - frame.origin.y) - inFrame.y};
  SDL_Event down{}, up{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = int(window.x);
  down.button.y = int(window.y);
  up = down;
  up.type = SDL_MOUSEBUTTONUP;
  auto& input = engine::Input::Current();
  input.HandleSdlEvent(down, {GetParam().width, GetParam().height});
  t.Step();
  input.HandleSdlEvent(up, {GetParam().width, GetParam().height});
  t.Step(40);
  EXPECT_EQ(Views()->OpenedViews().size(), 2u) << "the tap missed the settings button";
}

// A level disc's number stays inside the disc, also with three digits: the
// digits keep clear of the disc's rim on both sides.
TEST_P(WindowShapes, ThreeDigitLevelNumbersStayInsideTheirDiscs) {
  const WindowShape shape = GetParam();
  auto* ui = GameUi();
  ASSERT_TRUE(ui);
  ASSERT_EQ(ui->m_CurLevelLabel->Text(), std::to_string(shape.level));
  const engine::Image picture = gl.Renderer()->ReadFrame();
  const engine::PixelRect frame = engine::Screen::FrameIn({shape.width, shape.height});
  const int top = shape.height - frame.origin.y - frame.size.y;
  const float scale = engine::ui::UIStage::Current()->ContentScale();
  const struct {
    engine::ui::UIText* label;
    bool (*isDigit)(glm::u8vec4);
  } discs[] = {
      {ui->m_CurLevelLabel, [](glm::u8vec4 c) { return c.r < 130 && c.g < 110; }},               // dark on yellow
      {ui->m_NextLevelLabel, [](glm::u8vec4 c) { return c.r > 200 && c.g > 200 && c.b > 200; }},  // white in a ring
  };
  for (const auto& disc : discs) {
    const glm::vec2 centre = disc.label->LocalToGlobal(disc.label->Size() * 0.5f) * scale +
                             glm::vec2(float(frame.origin.x), float(top));
    const float radius = disc.label->Width() * 0.5f * scale;
    float farthest = 0.0f;  // the digits' reach from the centre, across, in radii
    int digitPixels = 0;
    for (int y = int(centre.y - radius); y <= int(centre.y + radius); ++y) {
      for (int x = int(centre.x - radius); x <= int(centre.x + radius); ++x) {
        const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre);
        // Inside the rim only: the dark level shows around the yellow disc.
        if (d > radius * 0.95f || !disc.isDigit(picture.At(x, y))) continue;
        ++digitPixels;
        farthest = std::max(farthest, std::abs(float(x) + 0.5f - centre.x) / radius);
      }
    }
    EXPECT_GT(digitPixels, 20) << disc.label->Text() << ": no digits found";
    // Unfitted, "606" spans 0.77 of the radius each way and all but touches the rim.
    EXPECT_LT(farthest, 0.7f) << disc.label->Text() << " reaches the rim of its disc";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes,
                         testing::Values(WindowShape{1280, 720, "landscape", 313},
                                         WindowShape{540, 1200, "narrow", 313},
                                         WindowShape{720, 1280, "portrait", 606}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
