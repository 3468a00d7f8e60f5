// The whole game, headless, started the way the executable starts it: the
// splash scene with the application object, the shared content, the game
// scene and its level, the four screens and the house ads, stepped frame by
// frame and driven through the engine's input (the mouse as touch 0, keys).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/ads/HouseAds.h"
#include "engine/core/Application.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UIConfig.h"
#include "engine/ui/UIPackage.h"
#include "engine/ui/UIStage.h"
#include "framework/core/AppManager.h"
#include "framework/core/EventManager.h"
#include "framework/core/EventReceiver.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIWidgetView.h"
#include "game/app/GameComponents.h"
#include "game/app/GameScene.h"
#include "game/app/HueboxApp.h"
#include "game/app/SplashScene.h"
#include "game/shared/LocalizationConfig.h"
#include "game/shared/SkinConfig.h"
#include "game/shared/events/GameEvents.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerActor.h"
#include "game/ui/AllInOneBindings.h"
#include "game/ui/GameViews.h"
#include "game/ui/HouseAdsPresenter.h"
#include "services/ads/AdsManager.h"
#include "tests/game/ui/UiTaps.h"
#include "tests/support/TestWorld.h"

namespace running_game {

// Runs the whole game in a TestWorld, from the splash scene to a level that takes input. Start()
// prepares the process-wide state (stored values, language, ad provider, event listener) before it
// loads the scene, then steps frames until the board is framed. Tests act through Tap, Swipe and
// Key, and read the result from GameUi(), Controller() and the list of sent events. The lookups
// search anew on each call, because a restart replaces the controller. TearDown and the destructor
// undo the shared state, so that the next test starts fresh.
class RunningGame : public testing::Test {
 public:
  testing_support::TestWorld t;
  std::shared_ptr<engine::ads::HouseAdProvider> provider;
  TamberGameFramework::EventReceiver listener;
  std::vector<std::string> sent;  // game and ad events seen, in order

  void SetUp() override { Start(engine::ads::AdFill::Always); }

  // Starts the game with the given ad fill, in English unless told. A stage
  // file of tests/data/StageConfigs stands in for level 1's when named.
  void Start(engine::ads::AdFill fill, engine::SystemLanguage language = engine::SystemLanguage::English,
             const std::string& levelOneStage = {}) {
    // Comes first, because the content root has to point at the changed content before the splash
    // scene starts loading.
    if (!levelOneStage.empty()) UseLevelOneStage(levelOneStage);
    engine::PlayerPrefs::DeleteAll();
    // Stored after DeleteAll, which would wipe it. With 0 nothing is stored and the game finds no
    // level, as on a first start.
    if (startLevel > 0) engine::PlayerPrefs::SetInt("level_id", startLevel);
    // The quit request outlives a world, so one left by an earlier test would fail the back key
    // checks.
    engine::Application::ClearQuitRequest();
    engine::OverrideSystemLanguage(language);
    provider = std::make_shared<engine::ads::HouseAdProvider>(fill, 1, 0.01f);
    engine::ads::SetProvider(provider);
    for (const char* name : {huebox::GameStartEvent::EVENT_NAME, huebox::GameChangeStateEvent::EVENT_NAME,
                             huebox::GameRestartEvent::EVENT_NAME, huebox::GameReviveEvent::EVENT_NAME,
                             huebox::AdsRewardedEvent::EVENT_NAME}) {
      // Subscribed before the scene loads, so that the very first Game.Start is in the list. The
      // handler holds this, which is why TearDown unsubscribes it.
      listener.SubscribeToEvent(name, [this](TamberGameFramework::BaseEvent& e) { sent.push_back(Describe(e)); });
    }
    huebox::RegisterGameComponents();
    ASSERT_TRUE(t.world().LoadSceneNow("SplashScene"));
    // Up to 600 frames. When this fails during SetUp, googletest does not run the test body, so
    // tests may count on a level and a cube being there.
    ASSERT_TRUE(StepUntil([this] { return GameUi() && Controller() && Controller()->ControlPlayer; }, 60 * 10))
        << "the game did not reach its level";
    // Input is not taken while the camera still moves in, so a test that swiped earlier would see
    // nothing happen.
    ASSERT_TRUE(StepUntil([this] { return Scene()->BoardFramed(); }, 60)) << "the camera did not frame the board";
    // From here an ad that is showing stays until the test calls Close() on the provider.
    provider->SetAutoClose(false);  // the test's finger closes the ads
    // The result is not checked: with AdFill::None no rewarded video ever comes, and the wait just
    // runs out its 60 frames.
    StepUntil([] { return huebox::AdsManager::Get()->HasRewardVideo(); }, 60);
  }

  void TearDown() override {
    // Only UseLevelOneStage fills ownContent. The root is set back before the folder goes.
    // remove_all deletes the links and not what they point to, and with an error code it does not
    // throw when the cleanup fails.
    if (!ownContent.empty()) {
      engine::SetContentRoot(Assets());
      std::error_code ignored;
      std::filesystem::remove_all(ownContent, ignored);
    }
    engine::ads::SetProvider(nullptr);
    engine::OverrideSystemLanguage(std::nullopt);
    engine::Application::ClearQuitRequest();
    listener.UnsubscribeFromAllEvents();
  }

  // Runs before the world goes: the plain singletons and the package registry.
  ~RunningGame() override {
    // A destructor's body runs before the members are destroyed, so t is still a working world for
    // these frames. The objects go first, and the singletons and packages they were using after
    // them.
    t.Step();
    for (auto* o : t.world().RootObjects()) engine::SceneObject::Destroy(o);
    t.Step();
    // Existing() can be null here, when the start failed before the game had created the object.
    if (auto* x = huebox::LocalizationConfig::Existing()) x->Dispose();
    if (auto* x = huebox::LevelConfig::Existing()) x->Dispose();
    if (auto* x = huebox::SkinConfig::Existing()) x->Dispose();
    engine::ui::UIConfig::SetDefaultFont("WenQuanYi Micro Hei");
    engine::ui::UIPackage::RemoveAllExtensions();
    engine::ui::UIPackage::RemoveAllPackages();
    if (auto* bus = TamberGameFramework::EventManager::Existing()) bus->Dispose();
    engine::PlayerPrefs::DeleteAll();
  }

  static std::filesystem::path Assets() {
    const char* env = std::getenv("HUEBOX_ASSETS");
    // An empty HUEBOX_ASSETS counts as not set; the fallback is relative to the working directory.
    return env && *env ? std::filesystem::path(env) : std::filesystem::path("assets");
  }

  // The game's content with one stage replaced: links to everything else.
  void UseLevelOneStage(const std::string& stageFile) {
    namespace fs = std::filesystem;
    const char* tmp = std::getenv("HUEBOX_TEST_TMP");
    // One folder per process: the test runner starts several at once.
    ownContent = fs::path(tmp && *tmp ? tmp : "/tmp") / ("running-game-" + std::to_string(getpid()));
    // Process ids come round again, so a folder left by an older run may have this name.
    fs::remove_all(ownContent);
    fs::create_directories(ownContent / "StageConfigs");
    // Made absolute because it becomes the target of links: a relative target would be looked up
    // from the link's own folder, not from the working directory.
    const fs::path assets = fs::absolute(Assets());
    for (const auto& entry : fs::directory_iterator(assets)) {
      // StageConfigs is a real folder in the copy, filled with one link per file, because one file
      // in it has to differ.
      if (entry.path().filename() != "StageConfigs")
        fs::create_directory_symlink(entry.path(), ownContent / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(assets / "StageConfigs")) {
      fs::create_symlink(entry.path(), ownContent / "StageConfigs" / entry.path().filename());
    }
    // The link has to go before the copy: copy_file without options refuses an existing target,
    // and writing through the link would change the shared asset itself.
    fs::remove(ownContent / "StageConfigs" / "Stage_1111_1.json");
    fs::copy_file(fs::path(HUEBOX_TEST_DATA_DIR) / "StageConfigs" / stageFile,
                  ownContent / "StageConfigs" / "Stage_1111_1.json");
    engine::SetContentRoot(ownContent);
  }

  // Turns an event into one line that tests compare word for word, such as "Game.Start 1",
  // "Game.Restart TITLE no-ad" or "Ads.Rewarded yes". An event without a branch here, such as the
  // revive event, is just its name.
  static std::string Describe(TamberGameFramework::BaseEvent& e) {
    std::string entry = e.EventName();
    auto stateName = [](huebox::GameStates s) {
      // Everything that is neither TITLE nor GAME reads as REVIVE, so a new state would need its
      // own case here.
      return s == huebox::GameStates::TITLE ? " TITLE" : s == huebox::GameStates::GAME ? " GAME" : " REVIVE";
    };
    if (auto* restart = dynamic_cast<huebox::GameRestartEvent*>(&e)) {
      entry += stateName(restart->State);
      entry += restart->ShowInterstitial ? " ad" : " no-ad";
    } else if (auto* change = dynamic_cast<huebox::GameChangeStateEvent*>(&e)) {
      entry += stateName(change->State);
    } else if (auto* start = dynamic_cast<huebox::GameStartEvent*>(&e)) {
      entry += " " + std::to_string(start->Level);
    } else if (auto* rewarded = dynamic_cast<huebox::AdsRewardedEvent*>(&e)) {
      entry += rewarded->Rewarded ? " yes" : " no";
    }
    return entry;
  }

  // Asks done() before each frame and once more after the last, so a condition that already holds
  // costs no frame. The provider is used without a check and must be set before the first call.
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      provider->Flush();
      t.Step();
    }
    return done();
  }

  huebox::GameScene* Scene() { return t.world().FindObjectOfType<huebox::GameScene>(); }
  huebox::LevelController* Controller() {
    auto* scene = Scene();
    // Null until the scene has started, so conditions can ask for it from the first frame on and
    // across a restart.
    return scene && scene->SceneStarted() ? scene->Controller() : nullptr;
  }
  TamberGameFramework::UIManager* Views() const {
    // IsNull() is asked first, because this is also called during the splash, before the
    // application object may exist.
    auto* app = TamberGameFramework::AppManager::IsNull() ? nullptr : TamberGameFramework::AppManager::Get();
    return app ? app->UIManager() : nullptr;
  }
  AllInOne::UI_GameView* GameUi() const {
    auto* views = Views();
    if (!views) return nullptr;
    for (auto* v : views->OpenedViews()) {
      if (auto* game = dynamic_cast<huebox::GameView*>(v)) return game->As<AllInOne::UI_GameView>();
    }
    return nullptr;
  }
  // The first open view of type V, or null. Unlike GameUi() it expects the application to be up
  // already.
  template <class V>
  V* OpenView() const {
    for (auto* v : Views()->OpenedViews()) {
      if (auto* match = dynamic_cast<V*>(v)) return match;
    }
    return nullptr;
  }
  huebox::HouseAdsPresenter& Ads() { return t.world().GetOrAddSystem<huebox::HouseAdsPresenter>(); }

  glm::vec2 EnginePoint(const engine::ui::UIElement& e) {
    return ui_testing::EnginePoint(*engine::ui::UIStage::Current(), e);
  }
  void Tap(const engine::ui::UIElement* e, int framesAfter = 40) {
    ui_testing::Tap(t, *engine::ui::UIStage::Current(), e, framesAfter);
  }
  // A finger drawn across the play area, in engine pixels (y up).
  void Swipe(glm::vec2 from, glm::vec2 to, int framesAfter = 10) {
    engine::Input::Current().QueueSwipe(0, from, to, 6);
    // QueueSwipe only queues the movement; these frames play it out.
    t.Step(8 + framesAfter);
  }
  void Key(engine::KeyCode key, int framesAfter) {
    engine::Input::Current().KeyDown(key);
    // One frame between down and up, so that the game sees the key pressed.
    t.Step();
    engine::Input::Current().KeyUp(key);
    t.Step(framesAfter);
  }
  void BackKey() { Key(engine::KeyCode::Escape, 30); }

  // The cube stands still and takes input.
  bool Resting() {
    auto* level = Controller();
    auto* cube = level ? level->ControlPlayer.Get() : nullptr;
    const engine::Rigidbody* body = cube ? cube->PhysicsBody() : nullptr;
    // A cube that stands still but has its input disabled does not count as resting. The small
    // limit on the speed allows for what physics leaves over.
    return body && !cube->IsInputDisabled && glm::length(body->Velocity()) < 0.01f;
  }
  // Waits for the cube to rest, then swipes over the middle of the screen.
  void SwipeWhenResting(glm::vec2 direction) {
    // A failed assertion leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(StepUntil([this] { return Resting() && Scene()->BoardFramed(); }, 60 * 3))
        << "the cube did not come to rest";
    t.Step(20);
    const glm::vec2 from{360.0f, 640.0f};
    // A swipe of 180 pixels: kUp goes from (360, 640) to (360, 820).
    engine::Input::Current().QueueSwipe(0, from, from + direction * 180.0f, 6);
    // No frames are added after the swipe, unlike in Swipe, so that the caller can watch the move
    // from its start.
    t.Step(8);
  }
  static constexpr glm::vec2 kLeft{-1, 0}, kRight{1, 0}, kUp{0, 1}, kDown{0, -1};

  std::filesystem::path ownContent;
  // Read by Start, so it has to be set before SetUp runs.
  int startLevel = 0;  // the stored level the game starts on (0: the first)
};

}  // namespace running_game
