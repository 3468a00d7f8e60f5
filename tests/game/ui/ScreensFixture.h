// A headless game UI as the application sets it up: the "AllInOne" package
// from the content with its bindings, the view manager on "__UIMANAGER__",
// the text table in a chosen language and the four screen mediators, driven
// through the engine's input (the mouse as touch 0, Escape) frame by frame.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/HouseAds.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/ImageCodec.h"
#include "engine/ui/UIConfig.h"
#include "engine/ui/UIPackage.h"
#include "engine/ui/UIStage.h"
#include "framework/core/EventManager.h"
#include "framework/core/EventReceiver.h"
#include "framework/core/PoolManager.h"
#include "framework/ui/UIViewMediator.h"
#include "framework/ui/UIWidgetManager.h"
#include "framework/ui/UIWidgetUtils.h"
#include "framework/ui/UIWidgetView.h"
#include "game/shared/LocalizationConfig.h"
#include "game/shared/events/GameEvents.h"
#include "game/ui/AllInOneBinder.h"
#include "game/ui/CustomizeMediator.h"
#include "game/ui/GameMediator.h"
#include "game/ui/GameViews.h"
#include "game/ui/HouseAdsPresenter.h"
#include "game/ui/LeaderboardPresenter.h"
#include "game/ui/SettingsMediator.h"
#include "game/ui/TipsMediator.h"
#include "services/ads/AdsManager.h"
#include "tests/game/ui/UiTaps.h"
#include "tests/support/TestWorld.h"

namespace screens_test {

// An empty HUEBOX_ASSETS counts as unset. The fallback "assets" is relative, so the tests then
// have to run from the folder that holds it.
inline std::filesystem::path Assets() {
  const char* env = std::getenv("HUEBOX_ASSETS");
  return env && *env ? std::filesystem::path(env) : std::filesystem::path("assets");
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string rather than an error, so a wrong content path first shows up when the JSON is loaded.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Loads the game's package from the content folder and binds it.
inline std::shared_ptr<engine::ui::UIPackage> LoadAllInOne() {
  const std::filesystem::path dir = Assets() / "UIs";
  // The image loader captures the folder by value, so the package may keep and call it after this
  // function has returned.
  auto package = engine::ui::UIPackage::LoadFromJson(
      "AllInOne", ReadText(dir / "AllInOne.json"),
      [dir](const std::string& file) { return engine::ui::LoadImageFile(dir / file); });
  engine::ui::UIPackage::AddPackage(package);
  AllInOne::AllInOneBinder::BindAll();
  return package;
}

// Start builds the whole UI and TearDown takes it apart. Much of what they touch is process-wide
// (preferences, packages, event manager, ad provider, design resolution), so whatever Start sets
// there needs a matching reset in TearDown, or it leaks into the next test.
class Screens : public testing::Test {
 public:
  testing_support::TestWorld t;
  // Not owned: the manager is a component of the "__UIMANAGER__" object and stage is the current
  // global stage. Both are set in Start and stay null if a derived SetUp skips before calling it.
  TamberGameFramework::UIWidgetManager* mgr = nullptr;
  engine::ui::UIStage* stage = nullptr;
  std::unique_ptr<huebox::GameMediator> game;
  std::unique_ptr<huebox::SettingsMediator> settings;
  std::unique_ptr<huebox::CustomizeMediator> customize;
  std::unique_ptr<huebox::TipsMediator> tips;
  TamberGameFramework::EventReceiver listener;
  std::vector<std::string> sent;  // game events seen, in order

  void SetUp() override { Start(engine::SystemLanguage::English); }

  // Kept apart from SetUp so that a derived fixture can prepare the display and the ads first and
  // pick the language. The order matters: package and texts, then the manager, then the mediators,
  // and last the event that shows the game view.
  void Start(engine::SystemLanguage language) {
    engine::PlayerPrefs::DeleteAll();
    engine::Application::ClearQuitRequest();
    // The game is portrait, 720 by 1280. TearDown puts back 1280 by 720.
    TamberGameFramework::UIWidgetUtils::DESIGN_RESOLUTION_X = 720;
    TamberGameFramework::UIWidgetUtils::DESIGN_RESOLUTION_Y = 1280;
    LoadAllInOne();
    huebox::LocalizationConfig::Get()->Init();
    huebox::LocalizationConfig::Get()->DetectActiveLanguage(language);
    stage = engine::ui::UIStage::Current();
    engine::SceneObject* app = engine::SceneObject::Create("App");
    engine::SceneObject* holder = engine::SceneObject::Create("__UIMANAGER__");
    holder->GetTransform().SetParent(&app->GetTransform());
    mgr = holder->AddComponent<TamberGameFramework::UIWidgetManager>();
    game = TamberGameFramework::UIViewMediator::Create<huebox::GameMediator>();
    settings = TamberGameFramework::UIViewMediator::Create<huebox::SettingsMediator>();
    customize = TamberGameFramework::UIViewMediator::Create<huebox::CustomizeMediator>();
    tips = TamberGameFramework::UIViewMediator::Create<huebox::TipsMediator>();
    for (const char* name : {huebox::GameReviveEvent::EVENT_NAME, huebox::GameRestartEvent::EVENT_NAME,
                             huebox::GameShadowEvent::EVENT_NAME, huebox::GameSkinChangedEvent::EVENT_NAME}) {
      // Entries are the event name, with two words added for a restart: State TITLE with
      // ShowInterstitial set adds " TITLE ad", and GAME without it adds " GAME no-ad". A state
      // other than TITLE is written as GAME.
      listener.SubscribeToEvent(name, [this](TamberGameFramework::BaseEvent& e) {
        std::string entry = e.EventName();
        if (auto* restart = dynamic_cast<huebox::GameRestartEvent*>(&e)) {
          entry += restart->State == huebox::GameStates::TITLE ? " TITLE" : " GAME";
          entry += restart->ShowInterstitial ? " ad" : " no-ad";
        }
        sent.push_back(entry);
      });
    }
    // Sent after the mediators exist and the listener has subscribed, since an event reaches those
    // already listening. The step gives the view one frame before the test body starts.
    Send(std::make_unique<huebox::UIGameShowViewEvent>());
    t.Step();
  }

  // The mediators go first, while the packages and the event manager they work with are still
  // there. This also runs after a skipped SetUp, when the four pointers are null and reset does
  // nothing.
  void TearDown() override {
    game.reset();
    settings.reset();
    customize.reset();
    tips.reset();
    engine::ads::SetProvider(nullptr);
    engine::Application::ClearQuitRequest();
    TamberGameFramework::UIWidgetUtils::DESIGN_RESOLUTION_X = 1280;
    TamberGameFramework::UIWidgetUtils::DESIGN_RESOLUTION_Y = 720;
    engine::ui::UIConfig::SetDefaultFont("WenQuanYi Micro Hei");
    // Start loads and binds the package again for the next test, so both the bindings and the
    // packages are dropped here.
    engine::ui::UIPackage::RemoveAllExtensions();
    engine::ui::UIPackage::RemoveAllPackages();
    TamberGameFramework::EventManager::Get()->Dispose();
    engine::PlayerPrefs::DeleteAll();
  }

  // Takes ownership: the event is moved into the manager, so set its fields before the call, as
  // ChangeState does.
  void Send(std::unique_ptr<TamberGameFramework::BaseEvent> e) {
    TamberGameFramework::EventManager::Get()->SendEvent(std::move(e));
  }
  void ChangeState(huebox::GameStates state) {
    auto e = std::make_unique<huebox::GameChangeStateEvent>();
    e->State = state;
    Send(std::move(e));
  }

  // Needs Start to have run, because the view is bound through the game mediator.
  AllInOne::UI_GameView& GameUi() {
    auto* ui = game->NativeView();
    EXPECT_TRUE(ui) << "the game view is not bound";
    return *ui;
  }
  std::vector<TamberGameFramework::UIView*> Opened() const { return mgr->OpenedViews(); }
  template <class V>
  int CountOpen() const {
    int n = 0;
    // The cast also matches classes derived from V, so asking for a base view counts its
    // subclasses too.
    for (auto* v : mgr->OpenedViews()) n += dynamic_cast<V*>(v) ? 1 : 0;
    return n;
  }

  // The element's centre in the engine's screen pixels (y up), as a finger sees it.
  glm::vec2 EnginePoint(const engine::ui::UIElement& e) { return ui_testing::EnginePoint(*stage, e); }
  // A tap through the engine's input, then frames until the tap animation is over.
  void Tap(const engine::ui::UIElement* e, int framesAfter = 40) { ui_testing::Tap(t, *stage, e, framesAfter); }
  // A frame runs between press and release so that the game sees the key down. The 30 frames after
  // it leave time for a screen to close.
  void BackKey() {
    auto& input = engine::Input::Current();
    input.KeyDown(engine::KeyCode::Escape);
    t.Step();
    input.KeyUp(engine::KeyCode::Escape);
    t.Step(30);
  }
};

}  // namespace screens_test
