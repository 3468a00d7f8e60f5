// Pictures of the game's screens drawn by the engine's own frame (cameras,
// then the UI pass) on an offscreen GL context, in English and Chinese, over
// a small level built from cubes: the title page, play with the banner, game
// over, settings, customize, the two full-screen house ads and the local
// leaderboard. The pictures
// go to the test folder, or to $HUEBOX_SCREENS_OUT; the docs' copies are made
// with scripts/screens-pictures.sh. Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/BuildSettings.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/social/LocalGameServices.h"
#include "tests/game/ui/RunningGameFixture.h"
#include "tests/game/ui/ScreensFixture.h"
#include "tests/support/ScreensFolder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace screens_test;
using engine::Color;
using huebox::GameStates;

namespace {

// The window and its context live for the whole process: tearing a GL
// driver down between tests only makes the leak checker's job harder.
engine::Window* SharedWindow(std::string* error) {
  // Made on the first call and then shared. A failure is remembered too: tried stays true, so
  // later tests skip with the same reason instead of asking the driver again.
  static std::unique_ptr<engine::Window> window;
  static std::string reason;
  static bool tried = false;
  if (!tried) {
    tried = true;
    // The last argument 0 keeps a driver already chosen in the environment. It has to be set
    // before the window is created, which is when SDL reads it.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Window::Options options;
    // The same 720 by 1280 as the design resolution. Fitting to the screen is off so that the
    // picture size doesn't depend on the machine.
    options.width = 720;
    options.height = 1280;
    options.fitToScreen = false;
    options.vsync = false;
    auto created = engine::Window::Create(options);
    if (created)
      window = std::move(*created);
    else
      reason = created.error();
  }
  // The error text is written on failure alone. The returned pointer belongs to the static above
  // and must not be deleted.
  if (!window) *error = reason;
  return window.get();
}

// Maps 0-255 channels to 0-1, so 255 gives 1.0 and 153 gives 0.6; alpha is 1.
Color Rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// The code ends up in picture file names and in test names, so keep it to letters and digits,
// which is what GoogleTest accepts in a name.
struct Language {
  engine::SystemLanguage language;
  const char* code;
};

// Adds a renderer, house ads and a cube level to the screens, then lets tests save frames as PNGs
// and check a few pixels. The checks use wide colour limits instead of comparing whole images, so
// small driver differences don't fail them.
class ScreensPictures : public Screens, public testing::WithParamInterface<Language> {
 protected:
  // Null means not attached, and TearDown relies on that to decide whether to detach.
  engine::RenderSystem* renderer = nullptr;
  engine::Camera* camera = nullptr;
  // Shared with the ads layer. The tests keep it to flush and close ads by hand.
  std::shared_ptr<engine::ads::HouseAdProvider> provider;
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's software driver keeps allocations from code it generates at run time.
  __lsan::ScopedDisabler driverAllocations;
#endif

  // Replaces the base SetUp instead of calling it, since the display and the ad provider must be
  // in place before Start builds the UI.
  void SetUp() override {
    std::string error;
    engine::Window* window = SharedWindow(&error);
    // A skip returns from SetUp and leaves out the test body, but GoogleTest still calls TearDown,
    // which therefore has to cope with a half-built fixture.
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    engine::Screen::SetDisplay(window->DrawableSize(), {0, 0}, 96.0f, 60);
    provider = std::make_shared<engine::ads::HouseAdProvider>(engine::ads::AdFill::Always, 1, 0.01f);
    engine::ads::SetProvider(provider);
    Start(GetParam().language);
    renderer = &t.world().GetOrAddSystem<engine::RenderSystem>();
    // The size is asked for through a callback. Capturing the raw window pointer is fine because
    // the window outlives the fixture.
    if (!renderer->AttachGl({[window] { return window->DrawableSize(); }, false})) {
      // Cleared so that TearDown doesn't detach a renderer that never attached.
      renderer = nullptr;
      GTEST_SKIP() << "the renderer could not start";
    }
    // Start doesn't add these two systems; the ad and leaderboard pictures need them in the world.
    t.world().GetOrAddSystem<huebox::HouseAdsPresenter>();
    t.world().GetOrAddSystem<huebox::LeaderboardPresenter>();
    BuildLevel();
    auto start = std::make_unique<huebox::GameStartEvent>();
    start->Level = 12;
    Send(std::move(start));
    t.Step();
    // From here an ad stays up until the test calls Close, which leaves time to take its picture.
    provider->SetAutoClose(false);
  }

  void TearDown() override {
    // Detached before the base TearDown, while the shared context and the scene are still there.
    if (renderer) renderer->DetachGl();
    engine::Screen::ClearDisplay();
    Screens::TearDown();
  }

  void Cube(glm::vec3 position, Color color, glm::vec3 scale = glm::vec3(1.0f)) {
    auto* object = engine::SceneObject::Create("Cell");
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalScale(scale);
    auto* r = object->AddComponent<engine::MeshRenderer>();
    auto m = engine::Material::Create(engine::Shader::Find("Custom/CellShader"));
    m->SetColor(color);
    m->SetEnableInstancing(true);
    r->SetSharedMaterial(m);
  }

  // An 11 x 11 level: walls, open cells, a claimed corner, a trail, the cube and two enemies.
  void BuildLevel() {
    // The camera stands at x = 5, the middle column of cells 0 to 10, and looks along +z from z =
    // -21. A smaller z is therefore nearer to the viewer, which is how the cubes below are
    // layered.
    auto* object = engine::SceneObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->GetTransform().SetPosition({5.0f, 4.2f, -21.0f});
    camera = object->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Rgb(58, 44, 120));
    auto* lightObject = engine::SceneObject::Create("Directional Light");
    lightObject->GetTransform().SetEulerAngles({38.0f, -28.0f, 0.0f});
    auto* light = lightObject->AddComponent<engine::Light>();
    light->SetShadows(engine::LightShadows::Soft);
    light->SetShadowCustomResolution(1024);
    const Color wall = Rgb(44, 36, 92), open = Rgb(236, 232, 250), claimed = Rgb(255, 153, 0), trail = Rgb(153, 92, 0);
    for (int x = 0; x < 11; ++x) {
      for (int y = 0; y < 11; ++y) {
        // The border wins over the claimed corner: of the 25 cells with x and y up to 4, the 9 on
        // the edge stay wall and 16 are drawn claimed. The trail is the 4 cells x = 5, y = 4 to 7.
        const bool isWall = x == 0 || y == 0 || x == 10 || y == 10;
        const bool isClaimed = x <= 4 && y <= 4;
        const bool isTrail = x == 5 && y >= 4 && y <= 7;
        if (isWall || isClaimed) {
          // Centre -0.3 with depth 1.6 spans z from -1.1 to 0.5, while the floor cells below span
          // -0.1 to 0.5. Walls and claimed cells thus share the back plane and stand one unit
          // proud. The 0.96 width leaves thin gaps between floor cells.
          Cube({float(x), float(y), -0.3f}, isWall ? wall : claimed, {1.0f, 1.0f, 1.6f});
        } else {
          Cube({float(x), float(y), 0.2f}, isTrail ? trail : open, {0.96f, 0.96f, 0.6f});
        }
      }
    }
    // The cube sits on the last trail cell, and its nearer z puts it in front of the floor. The
    // two enemies stand on open cells.
    Cube({5.0f, 7.0f, -0.6f}, trail, glm::vec3(0.9f));
    Cube({7.0f, 6.0f, -0.4f}, Rgb(18, 198, 255), glm::vec3(0.7f));
    Cube({3.0f, 8.0f, -0.4f}, Rgb(18, 198, 255), glm::vec3(0.7f));
  }

  engine::Image Shoot(const std::string& name) {
    // Draws a fresh frame first, so the picture includes whatever the test has just changed.
    t.Step();
    engine::Image frame = renderer->ReadFrame();
    std::filesystem::create_directories(testing_support::ScreensFolder());
    // Names look like screen-title-en.png. A failed write is recorded but doesn't stop the test,
    // so the pixel checks still run on the returned frame.
    EXPECT_TRUE(engine::WritePng(frame, testing_support::ScreensFolder() / ("screen-" + name + "-" + GetParam().code + ".png")));
    return frame;
  }
  // A picture pixel under the element's centre.
  static glm::u8vec4 At(const engine::Image& image, Screens& s, const engine::ui::UIElement& e) {
    // Stage units times the content scale give picture pixels. Y isn't flipped, because the UI and
    // the picture both count down from the top, unlike EnginePoint, where y goes up.
    const glm::vec2 p = e.LocalToGlobal(e.Size() * 0.5f) * s.stage->ContentScale();
    return image.At(int(p.x), int(p.y));
  }
};

TEST_P(ScreensPictures, TitlePlayAndGameOver) {
  auto& ui = GameUi();
  t.Step(50);  // the swipe hint is on its way across
  const engine::Image title = Shoot("title");
  const auto settingsPixel = At(title, *this, *ui.m_SettingsButton);
  // The three channels add up to 765 at most, so a sum under 120 means an average below 40.
  EXPECT_LT(int(settingsPixel.r) + settingsPixel.g + settingsPixel.b, 120) << "the dark settings disc is drawn";

  huebox::AdsManager::Get()->Initialize();
  // Flush and Step alternate because loading takes several turns: what the ads manager requests in
  // one frame can be answered in the next round.
  for (int i = 0; i < 10; ++i) {
    provider->Flush();
    t.Step();
  }
  huebox::AdsManager::Get()->ShowBanner();
  ChangeState(GameStates::GAME);
  auto progress = std::make_unique<huebox::UIGameRefreshProgressEvent>();
  progress->Progress = 0.38f;
  Send(std::move(progress));
  for (int i = 0; i < 40; ++i) {
    provider->Flush();
    t.Step();
  }
  const engine::Image play = Shoot("play");
  // Play hides the title page's buttons. EffectiveVisible is asked because a hidden parent hides
  // the button as well.
  EXPECT_FALSE(ui.m_SettingsButton->EffectiveVisible());

  ChangeState(GameStates::REVIVE);
  auto counter = std::make_unique<huebox::GameReviveCounterEvent>();
  // Sent after the change to REVIVE, so the game over page is there to show the number. The 60
  // frames let it settle before the picture.
  counter->Time = 7;
  Send(std::move(counter));
  t.Step(60);
  const engine::Image over = Shoot("gameover");
  // Right of the title, on the button's face.
  const glm::vec2 face = ui.m_ContinueButton->LocalToGlobal({440.0f, 50.0f}) * stage->ContentScale();
  const auto button = over.At(int(face.x), int(face.y));
  // Grey and white have equal channels, so a lead of 40 over red can't come from a plain overlay
  // or an undrawn button.
  EXPECT_GT(button.g, button.r + 40) << "the green continue button is drawn over the level";
}

TEST_P(ScreensPictures, SettingsAndCustomize) {
  Send(std::make_unique<huebox::UICommonOpenSettingsViewEvent>());
  t.Step(40);
  Shoot("settings");
  // Settings is closed before customize opens, so the second picture shows one screen and not two
  // on top of each other.
  BackKey();
  t.Step(30);
  Send(std::make_unique<huebox::UICommonOpenCustomizeViewEvent>());
  t.Step(40);
  Shoot("customize");
}

TEST_P(ScreensPictures, HouseAds) {
  // One language is enough here. The std::string makes this compare the text and not two pointers.
  if (std::string(GetParam().code) != "en") GTEST_SKIP() << "the house ads have no texts to translate";
  huebox::AdsManager::Get()->Initialize();
  for (int i = 0; i < 10; ++i) {
    provider->Flush();
    t.Step();
  }
  huebox::AdsManager::Get()->ShowInterstitial();
  for (int i = 0; i < 30; ++i) {
    provider->Flush();
    t.Step();
  }
  Shoot("ad-interstitial");
  t.Step(60 * 2);
  // Auto-close is off, so the interstitial has to be ended here before the rewarded ad can have
  // the screen. The rounds after it let the manager take in the close.
  provider->Close();
  for (int i = 0; i < 10; ++i) {
    provider->Flush();
    t.Step();
  }
  // Fatal on purpose: without a loaded video the next call would have nothing to show, and the
  // picture would be wrong.
  ASSERT_TRUE(huebox::AdsManager::Get()->HasRewardVideo());
  huebox::AdsManager::Get()->ShowRewardVideo();
  t.Step(90);
  Shoot("ad-rewarded");
  provider->Close();
  provider->Flush();
  t.Step();

  // The local leaderboard with a few players, the one signed in here last.
  const char* base = std::getenv("HUEBOX_TEST_TMP");
  const auto folder = std::filesystem::path(base ? base : "/tmp") / "screens-pictures-board";
  // Scores left by an earlier run would show up as extra rows, so the board starts from an empty
  // folder.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto services = std::make_shared<engine::social::LocalGameServices>(folder);
  engine::social::SetClient(services);
  // Saved because the loop below signs players in by changing USER. An empty string here stands
  // for not set and is turned back into an unset variable afterwards.
  const std::string user = std::getenv("USER") ? std::getenv("USER") : "";
  const std::string board = engine::BuildSettings::GetString("leaderboard.level_rank", "huebox-level-rank");
  // Out of order on purpose of the picture: by level they run 112, 74, 58, 37, 21, 9, which puts
  // the last one signed in, at 37, in fourth place. The long Cyrillic name tries both the column
  // width and the font.
  const std::pair<const char*, int> players[] = {
      {"grace", 58}, {"linus", 112}, {"margaret", 21}, {"ken", 9}, {"Александра-Константиновна", 74}, {"ada", 37}};
  for (const auto& [player, level] : players) {
    // USER must change before Activate and Authenticate for the next player to be signed in.
    // Polling after the sign-in and again after the report lets each request finish before the
    // next one starts.
    setenv("USER", player, 1);
    services->Activate();
    services->Authenticate(nullptr);
    services->Poll();
    services->ReportScore(level, board, nullptr);
    services->Poll();
  }
  if (user.empty()) {
    unsetenv("USER");
  } else {
    setenv("USER", user.c_str(), 1);
  }
  services->ShowLeaderboardUI();
  t.Step(30);
  const engine::Image picture = Shoot("leaderboard");
  auto* presenter = t.world().GetSystem<huebox::LeaderboardPresenter>();
  // Fatal, because the lines below use the presenter, its view and then the card.
  ASSERT_TRUE(presenter && presenter->Leaderboard());
  auto* card = presenter->Leaderboard()->GetChildAs<engine::ui::UIComponent>("panel");
  ASSERT_TRUE(card);
  const auto cardPixel = At(picture, *this, *card);
  // Over 600 of 765 is an average above 200 a channel, so the centre of the card has to be close
  // to white.
  EXPECT_GT(int(cardPixel.r) + cardPixel.g + cardPixel.b, 600) << "the white card is drawn";
  // A point 40 units under the middle of the card's bottom edge, outside the card but still over
  // the game.
  const glm::vec2 below = (card->LocalToGlobal({card->Width() * 0.5f, card->Height() + 40.0f})) * stage->ContentScale();
  const auto dimPixel = picture.At(int(below.x), int(below.y));
  EXPECT_LT(int(dimPixel.r) + dimPixel.g + dimPixel.b, 200) << "the game under the card is dimmed";
  services->HideLeaderboardUI();
  t.Step(2);

  // A player with no level on the board yet sees a card with their own row.
  std::filesystem::remove_all(folder / "empty");
  std::filesystem::create_directories(folder / "empty");
  // A separate folder gives this service a board without scores, and setting it as client takes
  // the place of the filled one.
  auto empty = std::make_shared<engine::social::LocalGameServices>(folder / "empty");
  engine::social::SetClient(empty);
  empty->Activate();
  empty->Authenticate(nullptr);
  empty->Poll();
  empty->ShowLeaderboardUI();
  t.Step(30);
  Shoot("leaderboard-empty");
  empty->HideLeaderboardUI();
  // The client is global, so it is cleared here or later tests would still find this one.
  engine::social::SetClient(nullptr);
}

// The last argument names the runs by code, as in Languages/ScreensPictures.HouseAds/cn, where
// GoogleTest would otherwise use an index.
INSTANTIATE_TEST_SUITE_P(Languages, ScreensPictures,
                         testing::Values(Language{engine::SystemLanguage::English, "en"},
                                         Language{engine::SystemLanguage::Chinese, "cn"}),
                         [](const auto& info) { return std::string(info.param.code); });

// --- the whole running game, drawn ---

class RunningGamePictures : public running_game::RunningGame, public testing::WithParamInterface<Language> {
 protected:
  engine::RenderSystem* renderer = nullptr;
#if defined(__SANITIZE_ADDRESS__)
  // Lives as long as the fixture object, so leaks are ignored from its construction to its
  // destruction, with SetUp, the test and TearDown in between.
  __lsan::ScopedDisabler driverAllocations;
#endif

  void SetUp() override {
    std::string error;
    engine::Window* window = SharedWindow(&error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    engine::Screen::SetDisplay(window->DrawableSize(), {0, 0}, 96.0f, 60);
    // The renderer is attached before Start here, so the running game has it from its first frame;
    // ScreensPictures does it the other way round.
    renderer = &t.world().GetOrAddSystem<engine::RenderSystem>();
    if (!renderer->AttachGl({[window] { return window->DrawableSize(); }, false})) {
      renderer = nullptr;
      GTEST_SKIP() << "the renderer could not start";
    }
    // Level 1 with an enemy right above the cube, so that one swipe fails.
    Start(engine::ads::AdFill::Always, GetParam().language, "EnemyAbove.json");
    // Waits up to 240 steps for the banner, so that both pictures include it. If it never shows,
    // the fatal failure keeps the test body from running.
    ASSERT_TRUE(StepUntil([this] { return provider->Current().bannerVisible; }, 60 * 4));
  }
  void TearDown() override {
    // The game is taken down before GL is detached, the reverse of the order in ScreensPictures.
    RunningGame::TearDown();
    if (renderer) renderer->DetachGl();
    engine::Screen::ClearDisplay();
  }
  engine::Image Shoot(const std::string& name) {
    t.Step();
    engine::Image frame = renderer->ReadFrame();
    std::filesystem::create_directories(testing_support::ScreensFolder());
    // The "game-" prefix keeps these apart from the other suite's pictures, which would otherwise
    // share names such as title-en.
    EXPECT_TRUE(engine::WritePng(frame, testing_support::ScreensFolder() / ("game-" + name + "-" + GetParam().code + ".png")));
    return frame;
  }
};

TEST_P(RunningGamePictures, TitlePageAndGameOver) {
  t.Step(40);
  Shoot("title");
  // One swipe up runs the cube into the enemy above it, which leads to the game over page through
  // real play and not through a sent event.
  SwipeWhenResting(kUp);
  // Stops at the same 7 that the other suite sends by hand, so the two game over pictures can be
  // compared. The limit is 360 steps.
  ASSERT_TRUE(StepUntil([this] { return GameUi()->m_CountDownLabel->Text() == "7"; }, 60 * 6));
  t.Step(30);
  const engine::Image over = Shoot("gameover");
  auto* ui = GameUi();
  // The same spot on the button as in the other suite, to the right of its title, so the lettering
  // doesn't spoil the colour check.
  const glm::vec2 face = ui->m_ContinueButton->LocalToGlobal({440.0f, 50.0f}) *
                         engine::ui::UIStage::Current()->ContentScale();
  const auto button = over.At(int(face.x), int(face.y));
  EXPECT_GT(button.g, button.r + 40) << "the green continue button is drawn over the level";
}

INSTANTIATE_TEST_SUITE_P(Languages, RunningGamePictures,
                         testing::Values(Language{engine::SystemLanguage::English, "en"},
                                         Language{engine::SystemLanguage::Chinese, "cn"}),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
