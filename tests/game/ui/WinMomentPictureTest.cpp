// The moment a level is won, drawn through the engine's own frame on an
// offscreen GL context: the "level complete" text over the filled board.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Image.h"
#include "tests/game/ui/RunningGameFixture.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/ScreensFolder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

class WinMomentPicture : public running_game::RunningGame {
 protected:
  testing_support::OffscreenGl gl;
#if defined(__SANITIZE_ADDRESS__)
  // As a member it lasts as long as the fixture, so leak checking is off for what this thread
  // allocates from before gl.Open until the end.
  __lsan::ScopedDisabler driverAllocations;
#endif

  // The context opens before the game starts, so that the first frames can already be drawn.
  // Without one the test is skipped, but TearDown still runs although Start was never reached.
  void SetUp() override {
    const std::string error = gl.Open(t.world(), 720, 1280);
    if (!error.empty()) GTEST_SKIP() << error;
    Start(engine::ads::AdFill::Always, engine::SystemLanguage::English, "PocketWin.json");
  }
  // The game goes first, while the context it draws with is still open.
  void TearDown() override {
    RunningGame::TearDown();
    gl.Close();
  }
};

TEST_F(WinMomentPicture, TheWonLevelShowsLevelCompleteOverTheFilledBoard) {
  for (glm::vec2 direction : {kLeft, kUp, kRight, kDown}) SwipeWhenResting(direction);
  auto* moment = GameUi()->GetChildAs<engine::ui::UIText>("levelComplete");
  ASSERT_TRUE(moment);
  ASSERT_TRUE(StepUntil([&] { return moment->EffectiveVisible(); }, 60 * 2));
  t.Step(30);  // the board has filled
  ASSERT_TRUE(moment->EffectiveVisible()) << "the moment lasts until the next level";
  const engine::Image picture = gl.Renderer()->ReadFrame();
  std::filesystem::create_directories(testing_support::ScreensFolder());
  EXPECT_TRUE(engine::WritePng(picture, testing_support::ScreensFolder() / "game-win-en.png"));
  // The text's white letters inside its box.
  const float scale = engine::ui::UIStage::Current()->ContentScale();
  // Stage units times the scale give picture pixels. Both count y downwards, so nothing is flipped
  // here, unlike for a touch point.
  const glm::vec2 origin = moment->LocalToGlobal({0.0f, 0.0f}) * scale;
  int white = 0;
  // Every second pixel both ways is a quarter of the box, so 200 hits stand for roughly 800 white
  // pixels.
  for (int y = int(origin.y); y < int(origin.y + moment->Height() * scale); y += 2) {
    for (int x = int(origin.x); x < int(origin.x + moment->Width() * scale); x += 2) {
      const auto c = picture.At(x, y);
      white += c.r > 235 && c.g > 235 && c.b > 235;
    }
  }
  EXPECT_GT(white, 200) << "no text drawn";
}

}  // namespace
