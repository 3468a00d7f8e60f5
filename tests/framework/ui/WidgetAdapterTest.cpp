// The UI-toolkit adapter over the sample package: the manager's set-up of the
// stage, the click protocol with its input block, the back key through the
// stage, screens' show and hide animations, touches on the UI, the sound
// volume, and the utility lookups.
#include <gmock/gmock.h>

#include <SDL_keycode.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ContentScaler.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIConfig.h"
#include "engine/ui/UIGraph.h"
#include "engine/ui/UIText.h"
#include "framework/core/EventManager.h"
#include "framework/core/PoolManager.h"
#include "framework/ui/UIEvents.h"
#include "framework/ui/UIViewFactory.h"
#include "framework/ui/UIWidgetButtonExtension.h"
#include "framework/ui/UIWidgetComponentExtension.h"
#include "framework/ui/UIWidgetManager.h"
#include "framework/ui/UIWidgetMediator.h"
#include "framework/ui/UIWidgetUtils.h"
#include "framework/ui/UIWidgetView.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace TamberGameFramework;
using namespace engine::ui;
using testing::ElementsAre;

namespace {

// A screen whose root comes from the sample package. The base OnCreate runs first, and the package
// must be loaded before such a view is created.
class SampleScreen : public UIWidgetView {
 public:
  void OnCreate() override {
    UIWidgetView::OnCreate();
    InitializeRootPanel("Sample", "SampleView");
  }
};

// The same set-up over another component. What makes it a popup is its mediator, not this class.
class CardPopup : public UIWidgetView {
 public:
  void OnCreate() override {
    UIWidgetView::OnCreate();
    InitializeRootPanel("Sample", "LanguageCard");
  }
};

// Registers clicks on the view it is bound to and records them in order, so a test can see which
// callbacks ran and when.
class ScreenMediator : public UIWidgetMediator {
 public:
  explicit ScreenMediator(bool popup = false) { SetViewAsPopup(popup); }
  std::vector<std::string> clicks;
  int escapes = 0;
  bool takesEscape = false;
  void BindView(UIView* view) override {
    // The base class binds the view first, because GetViewComponent below needs it.
    UIWidgetMediator::BindView(view);
    auto* root = GetViewComponent<UIWidgetView>()->Root();
    // A root without this button registers nothing. One that has it must also have the shop
    // button, which is looked up without a check of its own.
    if (auto* settings = root->GetChild("m_SettingsButton")) {
      // The callback keeps a pointer to this mediator, so the mediator has to outlive any click
      // that is still waiting to be delivered.
      UIWidgetUtils::RegisterClick(settings, [this] { clicks.push_back("settings"); });
      UIWidgetUtils::RegisterClick(root->GetChild("m_ShopButton"), [this] { clicks.push_back("shop"); });
    }
  }
  bool HandleEscapeButtonClicked() override {
    if (!takesEscape) return UIWidgetMediator::HandleEscapeButtonClicked();
    ++escapes;
    return true;
  }
};

// Stands in for the game's audio. It keeps the handler it is given, so that a test can call it as
// if the volume had changed.
struct FakeAudio : ISfxVolumeSource {
  float volume = 0.3f;
  std::function<void(float)> handler;
  float GetSfxVolume() const override { return volume; }
  void SetSfxVolumeChangedHandler(std::function<void(float)> h) override { handler = std::move(h); }
};

// Runs the widget manager over a screen of 1080 x 1920 pixels with a design size of 720 x 1280.
// Tests act through events, touches and keys, and step the world to let animations and timers run.
struct Adapter : testing::Test {
  testing_support::TestWorld t;
  FakeAudio audio;
  UIWidgetManager* mgr = nullptr;
  UIStage* stage = nullptr;

  void SetUp() override {
    // Set before the manager is added, since it reads the design size and the volume source when
    // it wakes.
    UIWidgetUtils::DESIGN_RESOLUTION_X = 720;
    UIWidgetUtils::DESIGN_RESOLUTION_Y = 1280;
    UIWidgetManager::SetSfxVolumeSource([this] { return &audio; });
    ui_test::LoadSample();
    stage = UIStage::Current();
    // Exactly 1.5 times the design size on both axes, so one logical unit is 1.5 pixels.
    stage->SetScreenSize(1080, 1920);
    engine::SceneObject* app = engine::SceneObject::Create("App");
    engine::SceneObject* holder = engine::SceneObject::Create("__UIMANAGER__");
    holder->GetTransform().SetParent(&app->GetTransform());
    mgr = holder->AddComponent<UIWidgetManager>();
  }
  void TearDown() override {
    // The source returns a pointer to this fixture's audio, so it is removed before the fixture
    // goes away.
    UIWidgetManager::SetSfxVolumeSource(nullptr);
    // The design size, the default font and the packages are shared by the whole process, so they
    // are put back for the tests that follow.
    UIWidgetUtils::DESIGN_RESOLUTION_X = 1280;
    UIWidgetUtils::DESIGN_RESOLUTION_Y = 720;
    UIConfig::SetDefaultFont("WenQuanYi Micro Hei");
    UIPackage::RemoveAllPackages();
    EventManager::Get()->Dispose();
  }
  // The cast holds only for view classes derived from UIWidgetView.
  template <class V>
  UIWidgetView* Toggle(UIViewMediator& m) {
    auto e = PoolManager::Get()->Spawn<UIEvents::UIManagerToggleViewEvent>();
    e->ViewFactory = UIViewFactoryImpl<V>::Create(&m);
    EventManager::Get()->SendEvent(std::move(e));
    return static_cast<UIWidgetView*>(mgr->CurrentView());
  }
  // Returns the last opened view, which is the new one because opened views are added at the end.
  template <class V>
  UIWidgetView* Show(UIViewMediator& m) {
    auto e = PoolManager::Get()->Spawn<UIEvents::UIManagerShowViewEvent>();
    e->ViewFactory = UIViewFactoryImpl<V>::Create(&m);
    EventManager::Get()->SendEvent(std::move(e));
    return static_cast<UIWidgetView*>(mgr->OpenedViews().back());
  }
  // The middle of the element in logical units, multiplied by the content scale because touches
  // are given in pixels.
  glm::vec2 ScreenPoint(const UIElement& e) { return e.LocalToGlobal(e.Size() * 0.5f) * stage->ContentScale(); }
  void Tap(const UIElement& e) {
    // Worked out once before the press, so the release hits the same pixel even if the button
    // moves or changes size while pressed.
    const glm::vec2 p = ScreenPoint(e);
    stage->OnTouch(0, p, TouchPhase::Began);
    // A step of its own for the press, so that press and release are handled in separate frames.
    t.Step();
    stage->OnTouch(0, p, TouchPhase::Ended);
    t.Step();
  }
};

TEST_F(Adapter, WakeSetsUpScalerFontSoundBlockerAndKeys) {
  // 720 / 1280 = 0.5625.
  EXPECT_FLOAT_EQ(mgr->DesignRatio(), 0.5625f);
  auto* scaler = stage->GetSceneObject()->GetComponent<ContentScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->DesignResolutionX(), 720);
  EXPECT_EQ(scaler->DesignResolutionY(), 1280);
  // 1080 / 720 and 1920 / 1280 both give 1.5, and 1080 / 1.5 gives the root width of 720 below.
  EXPECT_FLOAT_EQ(stage->ContentScale(), 1.5f);
  EXPECT_FLOAT_EQ(stage->RootWidth(), 720.0f);
  // The stage asks the manager whether input is blocked, which is how BlockInput stops touches and
  // keys in the tests below.
  EXPECT_EQ(stage->EventBlocker(), mgr);
  EXPECT_EQ(UIConfig::DefaultFont(), "Microsoft YaHei");
  // The machine has no such family; it falls back to a face for every language.
  const auto face = FontLibrary::Resolve("Microsoft YaHei");
  ASSERT_TRUE(face.has_value());
  EXPECT_EQ(face->family, "WenQuanYi Micro Hei");

  // The volume is read once at wake. Later changes come through the handler that the manager has
  // installed on the source.
  EXPECT_FLOAT_EQ(stage->SoundVolume(), 0.3f);
  ASSERT_TRUE(audio.handler);
  audio.handler(0.0f);
  EXPECT_FLOAT_EQ(stage->SoundVolume(), 0.0f);
}

// One click with a "tap" transition starts a wait. Everything pressed during it must be lost and
// not queued, and input must work again once the callback has run.
TEST_F(Adapter, TapTransitionDelaysTheCallbackAndBlocksAllInputMeanwhile) {
  ScreenMediator m;
  m.takesEscape = true;
  UIWidgetView* view = Toggle<SampleScreen>(m);
  ASSERT_NE(view, nullptr);
  UIElement* settings = view->Root()->GetChild("m_SettingsButton");
  UIElement* shop = view->Root()->GetChild("m_ShopButton");
  t.Step();

  const glm::vec2 p = ScreenPoint(*settings);
  stage->OnTouch(0, p, TouchPhase::Began);
  t.Step();
  stage->OnTouch(0, p, TouchPhase::Ended);
  t.Step();  // the click: block on, "tap" playing, timer set
  EXPECT_TRUE(mgr->BlockInput());
  EXPECT_TRUE(static_cast<UIComponent*>(settings)->GetTransition("tap")->IsPlaying());
  // Taken in the frame of the click. The steps inside the tap on the other button below already
  // count towards the wait.
  const double clickedAt = engine::Time::UnscaledTime();

  // A press on the other button inside the wait is not taken.
  Tap(*shop);
  stage->OnKeyDown(SDLK_ESCAPE);
  double calledAt = -1;
  // Gives up after 60 steps, about one second. It ends at the first click, so calledAt is the time
  // of the frame in which the callback ran.
  for (int i = 0; i < 60 && m.clicks.empty(); ++i) {
    t.Step();
    if (!m.clicks.empty()) calledAt = engine::Time::UnscaledTime();
  }
  ASSERT_THAT(m.clicks, ElementsAre("settings"));
  // The tolerance of 0.02 s is a little more than one frame of 1/60 s, because the timer can only
  // end on a frame.
  EXPECT_NEAR(calledAt - clickedAt, 0.35, 0.02);
  EXPECT_FALSE(mgr->BlockInput());
  EXPECT_EQ(m.escapes, 0);  // the back key pressed during the wait was dropped too
  stage->OnKeyDown(SDLK_ESCAPE);
  t.Step();
  EXPECT_EQ(m.escapes, 1);

  // Afterwards input flows again.
  Tap(*shop);
  // 30 steps are half a second, longer than the 0.35 s wait.
  t.Step(30);
  EXPECT_THAT(m.clicks, ElementsAre("settings", "shop"));
}

// Neither button has a "tap" transition. The one with a "button" controller waits 0.2 s under the
// input block, and the plain one calls back at once.
TEST_F(Adapter, ButtonsWithoutTapWaitAFifthOfASecondOrNotAtAll) {
  const std::string text = R"({ "components": {
    "Stateful": { "kind": "button", "width": 100, "height": 100,
                  "controllers": [ { "name": "button", "pages": ["up", "down"] } ] },
    "Plain": { "kind": "button", "width": 100, "height": 100 },
    "Holder": { "width": 720, "height": 1280, "children": [
      { "type": "component", "name": "stateful", "src": "Stateful", "x": 0, "y": 0 },
      { "type": "component", "name": "plain", "src": "Plain", "x": 200, "y": 0 } ] } } })";
  UIPackage::AddPackage(UIPackage::LoadFromJson("Mini", text, {}));
  auto holder = UIPackage::CreateObject("Mini", "Holder");
  stage->AttachPanel(holder, 0);
  int stateful = 0, plain = 0;
  UIWidgetUtils::RegisterClick(holder->GetChild("stateful"), [&] { ++stateful; });
  UIWidgetUtils::RegisterClick(holder->GetChild("plain"), [&] { ++plain; });

  Tap(*holder->GetChild("plain"));
  // The two steps inside Tap were enough, and the block is not left on.
  EXPECT_EQ(plain, 1);
  EXPECT_FALSE(mgr->BlockInput());

  Tap(*holder->GetChild("stateful"));
  EXPECT_TRUE(mgr->BlockInput());
  t.Step(10);  // 1/6 s after the click
  EXPECT_EQ(stateful, 0);
  // Ten steps are 0.167 s, still short of 0.2 s; three more make about 0.217 s, just past it.
  t.Step(3);
  EXPECT_EQ(stateful, 1);
  EXPECT_FALSE(mgr->BlockInput());
  // This panel was attached by hand and belongs to no view, so the test has to detach and dispose
  // of it itself.
  stage->DetachPanel(holder.get());
  holder->Dispose();
}

TEST_F(Adapter, BackKeyClosesThePopupFirstThenReachesTheMainScreen) {
  ScreenMediator game, popup(true);
  game.takesEscape = true;
  Toggle<SampleScreen>(game);
  UIWidgetView* card = Show<CardPopup>(popup);
  // The card is the second open view, and its depth of 2 becomes the sorting order of its panel.
  EXPECT_EQ(card->Panel()->SortingOrder(), 2);
  // The last child of the stage's root is drawn on top, so the popup covers the screen.
  EXPECT_EQ(stage->Root().Children().back(), card->Root()->shared_from_this());

  stage->OnKeyDown(SDLK_ESCAPE);
  t.Step();
  EXPECT_EQ(mgr->OpenedViews().size(), 1u);
  EXPECT_EQ(game.escapes, 0);
  // SDL's code for the Android back button. It takes the same path as Escape, and with the popup
  // closed it reaches the main screen.
  stage->OnKeyDown(SDLK_AC_BACK);
  t.Step();
  EXPECT_EQ(game.escapes, 1);
}

// The screen has no hide animation of its own, so "show" is run in reverse. The object must stay
// active until that run has ended.
TEST_F(Adapter, HidingAScreenWithOnlyShowPlaysItBackwardsBeforeDeactivating) {
  ScreenMediator m;
  UIWidgetView* view = Show<SampleScreen>(m);
  UIElement* card = view->Root()->GetChild("m_Customize");
  // The logical screen is 1280 high, so at 1300 the card waits just below its lower edge.
  EXPECT_FLOAT_EQ(card->Y(), 1300.0f);  // "show" started
  t.Step(30);
  EXPECT_FLOAT_EQ(card->Y(), 792.0f);

  auto hide = PoolManager::Get()->Spawn<UIEvents::UIManagerHideViewEvent>();
  hide->HideTarget = view;
  EventManager::Get()->SendEvent(std::move(hide));
  // The view leaves the list at once, although its object goes on playing the animation.
  EXPECT_TRUE(mgr->OpenedViews().empty());
  // Six steps are 0.1 s, in the middle of the reverse run: the card is already on its way down
  // from 792 and the object is still active.
  t.Step(6);
  EXPECT_TRUE(view->GetSceneObject().ActiveSelf());
  EXPECT_GT(card->Y(), 792.0f);
  t.Step(30);
  EXPECT_FALSE(view->GetSceneObject().ActiveSelf());
  EXPECT_FLOAT_EQ(card->Y(), 1300.0f);
  EXPECT_EQ(stage->Root().NumChildren(), 0);  // an inactive panel leaves the screen
}

TEST_F(Adapter, TouchOnAButtonIsOnTheUiAndOnTheBackgroundIsNot) {
  ScreenMediator m;
  UIWidgetView* view = Toggle<SampleScreen>(m);
  // Lets the "show" animation end first, so the button is at rest when its position is taken.
  t.Step(30);
  const glm::vec2 button = ScreenPoint(*view->Root()->GetChild("m_RankButton"));
  stage->OnTouch(0, button, TouchPhase::Began);
  t.Step();
  EXPECT_TRUE(mgr->IsTouchOnUI());
  stage->OnTouch(0, button, TouchPhase::Ended);
  t.Step(2);
  EXPECT_FALSE(mgr->IsTouchOnUI());
  // A second finger at logical (360, 330), which is pixel (540, 495). It falls inside the screen's
  // panel but on no button, so covering the point is not enough to count as a touch on the UI.
  stage->OnTouch(1, glm::vec2(360, 330) * stage->ContentScale(), TouchPhase::Began);
  t.Step();
  EXPECT_FALSE(mgr->IsTouchOnUI());
}

// Works on a component created straight from the package, without a view or a place on the stage.
TEST_F(Adapter, UtilityLookupsOverTheSampleView) {
  auto view = UIPackage::CreateObject("Sample", "SampleView");
  // The folder in front of the package name is dropped: "UIs/Sample" becomes "Sample".
  EXPECT_EQ(UIWidgetUtils::GetItemURL("UIs/Sample", "SampleView"), "ui://Sample/SampleView");
  EXPECT_EQ(UIWidgetUtils::GetItemURL("Sample", "Nothing"), "");
  EXPECT_NE(UIWidgetUtils::GetObjectInChild<UIButton>(view.get(), "m_SettingsButton"), nullptr);
  EXPECT_EQ(UIWidgetUtils::GetObjectInChild<UIButton>(view.get(), "m_Title"), nullptr);
  EXPECT_EQ(UIWidgetUtils::GetObjectInChild<UIButton>(nullptr, "m_Title"), nullptr);
  EXPECT_EQ(UIWidgetUtils::GetObjectsInChild<UIButton>(view.get()).size(), 4u);
  // The name filter keeps all four, so every button found has "Button" in its name.
  EXPECT_EQ(UIWidgetUtils::GetObjectsInChild<UIButton>(view.get(), "Button").size(), 4u);

  // Matches are kept in the order they are found, so the first label can be checked by name.
  auto labels = UIWidgetUtils::GetComponentsWithContainsName<UIText>("Label", view.get());
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0]->Name(), "m_CurLevelLabel");
  // The last argument makes the search go down into the children as well.
  auto titles = UIWidgetUtils::GetComponentsWithContainsName<UIText>("title", view.get(), true);
  // Each button's "title" child is found inside it; a match that is no text leaves an empty entry.
  EXPECT_FALSE(titles.empty());
  auto bgs = UIWidgetUtils::GetComponentsWithContainsName<UIText>("bg", view.get(), true);
  ASSERT_FALSE(bgs.empty());
  // Callers must check each entry for null before using it, since the list also has a place for
  // matches of another type.
  EXPECT_EQ(bgs[0], nullptr);

  UIElement* icon = view->GetChildAs<UIComponent>("m_ShopButton")->GetChild("icon");
  // Walks up from the icon and stops at the first parent of the wanted type, here the shop button.
  EXPECT_EQ(UIWidgetUtils::GetComponentInparent<UIButton>(icon, view.get()), view->GetChild("m_ShopButton"));
  EXPECT_EQ(UIWidgetUtils::GetComponentInparent<UIButton>(icon, nullptr), nullptr);

  testing_support::LogCapture log;
  auto found = UIWidgetUtils::GetTransitionsWithIndexName(view.get(), "show", 2);
  // The number is added to the name, so the missing one is reported as "show1", and the caller
  // gets an empty list.
  EXPECT_TRUE(found.empty());
  EXPECT_TRUE(log.Contains("#UIWidgetUtils::GetTransitionsWithIndexName, no transition with name: show1 is found!"));
  EXPECT_TRUE(UIWidgetUtils::GetTransitionsWithIndexName(nullptr, "show", 2).empty());
  view->Dispose();
}

// The projection returns its input unchanged, so the points below are already pixels, with z as
// the distance in front of the camera.
TEST_F(Adapter, WorldPointsAndObjectsMeetTheUi) {
  // 1080 x 1920 pixels show a 720 x 1280 logical screen; pixels count y upwards.
  auto project = [](const glm::vec3& p) { return p; };
  bool visible = false;
  // 1920 - 300 pixels from the bottom is 300 from the top, and 300 / 1.5 = 200. Across, 540 / 1.5
  // = 360.
  EXPECT_EQ(UIWidgetUtils::ConvertStagePtFromWorldPos(project, {540, 1920 - 300, 5}, visible), glm::vec2(360, 200));
  EXPECT_TRUE(visible);
  UIWidgetUtils::ConvertStagePtFromWorldPos(project, {540, 300, -1}, visible);
  EXPECT_FALSE(visible);  // behind the camera
  // Column 0 is the first column of the screen, and the visibility test is strict.
  UIWidgetUtils::ConvertStagePtFromWorldPos(project, {0, 300, 5}, visible);
  EXPECT_FALSE(visible);  // on the edge is not inside

  engine::SceneObject* holder = engine::SceneObject::Create("Holder");
  holder->GetTransform().SetLocalScale(glm::vec3(2.0f));
  engine::SceneObject* model = engine::SceneObject::Create("Model");
  model->GetTransform().SetParent(&holder->GetTransform(), false);
  auto graph = std::make_shared<UIGraph>();
  UIWidgetUtils::Apply3DObjectToGraph(graph.get(), model, glm::vec3(3.0f), 4.0f, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(graph->NativeObject(), model);
  // The holder is scaled by 2, so the model's local scale has to become 1.5 to reach 3 in the
  // world.
  EXPECT_NEAR(model->GetTransform().LossyScale().x, 3.0f, 1e-4f);  // the scale is the world scale
  EXPECT_EQ(model->GetTransform().Parent(), &holder->GetTransform());
  // The distance is a local one, so the holder's scale of 2 does not change it.
  EXPECT_NEAR(model->GetTransform().LocalPosition().z, 4.0f, 1e-5f);
  UIWidgetUtils::Apply3DObjectToGraph(nullptr, model, glm::vec3(1.0f), 0.0f, glm::quat(1, 0, 0, 0));  // harmless
}

// Checks that registered extension classes are used by the package, and that disposing of an
// element ends its event subscription.
TEST_F(Adapter, ExtensionElementsOwnAReceiverThatEndsWithThem) {
  struct Card : UIWidgetComponentExtension {
    int pings = 0;
    void OnConstructed() override {
      // Subscribes on the element itself, which is why the test never has to unsubscribe it.
      SubscribeToEvent("Test.Ping", [this](BaseEvent&) { ++pings; });
    }
  };
  struct Ping : BaseEvent {
    // The name must equal the one subscribed to above, as events are matched by name.
    Ping() : BaseEvent("Test.Ping") {}
  };
  // Registered before CreateObject, which picks the class when it builds the element. The
  // extensions are removed right after the two objects exist, so no later test gets them.
  UIPackage::SetPackageItemExtension("ui://Sample/LanguageCard", [] { return std::make_shared<Card>(); });
  UIPackage::SetPackageItemExtension("ui://Sample/OptionsButton",
                                     [] { return std::make_shared<UIWidgetButtonExtension>(); });
  auto card = std::dynamic_pointer_cast<Card>(UIPackage::CreateObject("Sample", "LanguageCard"));
  auto button = UIPackage::CreateObject("Sample", "OptionsButton");
  UIPackage::RemoveAllExtensions();
  // The cast above gives null if the package built an ordinary component instead of a Card.
  ASSERT_NE(card, nullptr);
  EXPECT_NE(dynamic_cast<UIWidgetButtonExtension*>(button.get()), nullptr);
  EventManager::Get()->SendEvent(std::make_unique<Ping>());
  EXPECT_EQ(card->pings, 1);
  card->Dispose();
  EventManager::Get()->SendEvent(std::make_unique<Ping>());
  // The shared pointer still keeps the card alive, so its count can be read. It stays at 1 because
  // Dispose, not destruction, ended the subscription.
  EXPECT_EQ(card->pings, 1);
  button->Dispose();
}

}  // namespace
