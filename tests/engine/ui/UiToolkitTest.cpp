// The UI toolkit without a GPU: packages, children, controllers and gears,
// transitions and labels, buttons, lists, progress bars, the stage's input
// (blocker, touch target, keys), timers and the content scaler.
#include <gmock/gmock.h>

#include <cmath>

#include <SDL_keycode.h>

#include "engine/ui/Easing.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIList.h"
#include "engine/ui/UILoader.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIText.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine::ui;
using testing::ElementsAre;

namespace {

// Members initialise in declaration order, and the order matters: the world must exist before the
// package is loaded and before GameStage() asks for the current stage. Destruction runs backwards,
// so the view and the package go before the world. The stage is only a reference and is not owned
// here.
struct Toolkit : testing::Test {
  testing_support::TestWorld t;
  std::shared_ptr<UIPackage> package = ui_test::LoadSample();
  UIStage& stage = ui_test::GameStage();
  // Filled by tests that build a view directly from the package. Tests that go through
  // ShowSample() leave it null, and TearDown then skips the dispose.
  UIComponentPtr view;

  void TearDown() override {
    if (view) view->Dispose();
    // Packages are registered through static calls, so without this the sample would stay
    // registered for the next test.
    UIPackage::RemoveAllPackages();
  }
  // Puts the sample view on the logical screen through a panel.
  UIComponent& ShowSample() {
    engine::SceneObject* object = engine::SceneObject::Create("Sample");
    auto* panel = object->AddComponent<UIPanel>();
    panel->SetPackageName("Sample");
    panel->SetComponentName("SampleView");
    panel->CreateUI();
    // Hands out a plain reference, so callers must not keep it beyond the life of the panel's
    // view.
    return *panel->UI();
  }
  // Two options buttons through panels of sorting order 1 (low) and 2 (high).
  std::pair<UIPanel*, UIPanel*> LowAndHighPanels() {
    auto* lowPanel = engine::SceneObject::Create("Low")->AddComponent<UIPanel>();
    auto* highPanel = engine::SceneObject::Create("High")->AddComponent<UIPanel>();
    for (auto* p : {lowPanel, highPanel}) {
      p->SetPackageName("Sample");
      p->SetComponentName("OptionsButton");
    }
    // The high panel is created first on purpose. The low one joins the stage later and must still
    // end up beneath it, so a pass cannot come from creation order.
    highPanel->SetSortingOrder(2);
    highPanel->CreateUI();
    lowPanel->SetSortingOrder(1);
    lowPanel->CreateUI();
    return {lowPanel, highPanel};
  }
  // The view on the screen's root that the touch under way is on.
  const UIElement* TouchedView() const {
    // Touches land on the innermost element, such as a label inside a button, so this climbs
    // parents until the next one up is the root. With no touch target, or a chain that never
    // reaches the root, the result is null.
    const UIElement* e = stage.TouchTarget();
    while (e && e->Parent() != &stage.Root()) e = e->Parent();
    return e;
  }
  // A press and release at a point of the logical screen, one frame each.
  void Tap(glm::vec2 logical, int id = 0) {
    // Element positions are in logical units while OnTouch takes screen pixels. On the fixture's
    // 720 x 1280 screen the scale is 1, so both are equal, but the product keeps the helper right
    // at other sizes.
    const glm::vec2 screen = logical * stage.ContentScale();
    stage.OnTouch(id, screen, TouchPhase::Began);
    // The step between press and release lets the stage handle the press in a frame of its own, so
    // the button passes through its pressed state before the release arrives.
    t.Step();
    stage.OnTouch(id, screen, TouchPhase::Ended);
    t.Step();
  }
  glm::vec2 CentreOf(const UIElement& e) { return e.LocalToGlobal(e.Size() * 0.5f); }
};

// --- packages and children ---

TEST_F(Toolkit, ChildrenByIndexAndByNameFollowThePackageOrder) {
  view = package->CreateObject("SampleView");
  ASSERT_EQ(view->NumChildren(), 16);
  EXPECT_EQ(view->GetChildAt(0)->Name(), "m_bg");
  EXPECT_EQ(view->GetChildAt(3), view->GetChild("m_SettingsButton"));
  EXPECT_NE(dynamic_cast<UIButton*>(view->GetChild("m_SettingsButton")), nullptr);
  EXPECT_NE(dynamic_cast<UIProgressBar*>(view->GetChild("m_ProgressBar")), nullptr);
  EXPECT_NE(dynamic_cast<UIText*>(view->GetChild("m_Title")), nullptr);
  EXPECT_EQ(view->GetChild("nope"), nullptr);
  EXPECT_EQ(view->GetChildIndex(view->GetChild("m_Title")), 11);
  EXPECT_EQ(view->ResourceURL(), "ui://Sample/SampleView");
  EXPECT_EQ(UIPackage::GetItemURL("Sample", "SampleView"), "ui://Sample/SampleView");
  EXPECT_EQ(UIPackage::GetItemURL("Sample", "Missing"), "");

  testing_support::LogCapture log;
  // Valid indices are 0 to 15, so 16 is the first one past the end. Both it and -1 must give null
  // instead of reading outside the child list.
  EXPECT_EQ(view->GetChildAt(16), nullptr);
  EXPECT_EQ(view->GetChildAt(-1), nullptr);
  EXPECT_TRUE(log.Contains("no child at index 16"));

  // Instance settings reach nested components: icons, titles, values.
  auto* shop = view->GetChildAs<UIButton>("m_ShopButton");
  EXPECT_EQ(shop->Icon(), "icon_palette");
  ASSERT_NE(shop->GetChildAs<UILoader>("icon")->GetPicture(), nullptr);
  EXPECT_EQ(view->GetChildAs<UIProgressBar>("m_ProgressBar")->Value(), 62);
  auto* card = view->GetChildAs<UIComponent>("m_Customize");
  EXPECT_EQ(card->GetChildAs<UIButton>("m_TabMonster")->Title(), "MONSTER");
}

TEST_F(Toolkit, ExtensionClassesAreBuiltAndFilledAfterTheirContent) {
  struct Bound : UIComponent {
    UIElement* settings = nullptr;
    Controller* states = nullptr;
    // Starts at -1 so that a hook that never ran can be told from one that ran before any child
    // existed, which would leave 0.
    int constructedChildren = -1;
    void OnConstructed() override {
      states = GetControllerAt(0);
      settings = GetChildAt(3);
      constructedChildren = NumChildren();
    }
  };
  // The class is looked up by resource URL while the object is built, so it has to be registered
  // before CreateObject.
  UIPackage::SetPackageItemExtension("ui://Sample/SampleView", [] { return std::make_shared<Bound>(); });
  view = package->CreateObject("SampleView");
  // Extensions are registered statically and TearDown removes only packages. Clearing them here
  // keeps later tests from getting a Bound, whose type is local to this test.
  UIPackage::RemoveAllExtensions();
  auto* bound = dynamic_cast<Bound*>(view.get());
  ASSERT_NE(bound, nullptr);
  // Sixteen children seen from inside OnConstructed show that the hook runs after the content is
  // built, which is what lets a subclass look up its members there.
  EXPECT_EQ(bound->constructedChildren, 16);
  EXPECT_EQ(bound->states->Name(), "states");
  EXPECT_EQ(bound->settings->Name(), "m_SettingsButton");
}

// --- controllers ---

TEST_F(Toolkit, ControllerPagesDriveGearsTransitionsAndListeners) {
  view = package->CreateObject("SampleView");
  Controller* states = view->GetController("states");
  ASSERT_NE(states, nullptr);
  EXPECT_EQ(states->PageCount(), 3);
  UIElement* title = view->GetChild("m_Title");
  UIElement* over = view->GetChild("m_ContinueLabel");
  UIElement* button = view->GetChild("m_ContinueButton");
  EXPECT_TRUE(title->EffectiveVisible());
  EXPECT_FALSE(over->EffectiveVisible());

  std::vector<int> seen;
  // The listener is added after the view is built, so the initial page is not recorded and the
  // list holds just the changes made below.
  states->AddChangeListener([&](Controller& c) { seen.push_back(c.SelectedIndex()); });
  states->SetSelectedIndex(1);
  EXPECT_FALSE(title->EffectiveVisible());
  EXPECT_FALSE(button->EffectiveVisible());
  states->SetSelectedIndex(1);  // same page: nobody is told
  states->SetSelectedPage("over");
  EXPECT_TRUE(over->EffectiveVisible());
  EXPECT_TRUE(button->EffectiveVisible());
  EXPECT_THAT(seen, ElementsAre(1, 2));
  EXPECT_EQ(states->PreviousIndex(), 1);

  // The page "over" plays "game2over", which pops the label in from half size.
  Transition* pop = view->GetTransition("game2over");
  ASSERT_NE(pop, nullptr);
  // No frame has been stepped yet: selecting the page both starts the transition and applies its
  // first key, so the label never shows at full size for a frame.
  EXPECT_TRUE(pop->IsPlaying());
  EXPECT_FLOAT_EQ(over->Scale().x, 0.5f);
  // Thirty frames are half a second at 60 frames a second, enough for the pop to run out and leave
  // its last key in place.
  t.Step(30);
  EXPECT_FALSE(pop->IsPlaying());
  EXPECT_FLOAT_EQ(over->Scale().x, 1.0f);

  testing_support::LogCapture log;
  // With three pages the last index is 2. A bad index is refused with a warning and the selection
  // stays where it was; it is not clamped or wrapped.
  states->SetSelectedIndex(3);
  EXPECT_EQ(states->SelectedIndex(), 2);
  EXPECT_TRUE(log.Contains("page 3 is out of range"));
}

// --- transitions ---

TEST_F(Toolkit, TransitionsPlayForwardAndInReverseWithLabelsAndCallbacks) {
  view = package->CreateObject("SampleView");
  Transition* show = view->GetTransition("show");
  ASSERT_NE(show, nullptr);
  UIElement* card = view->GetChild("m_Customize");
  int done = 0;
  show->Play([&] { ++done; });
  EXPECT_FLOAT_EQ(card->Y(), 1300.0f);  // the first key applies at once
  t.Step(12);                           // 0.2 s of 0.4 s, cubic out: most of the way
  // The card travels 508 units, from 1300 to 792. Cubic out at half time has covered 1 - 0.5^3 =
  // 0.875 of that, which puts Y near 855. The bound of 995.2 (60 % of the way) accepts that but
  // fails for linear easing, which would be at 1046.
  EXPECT_LT(card->Y(), 1300.0f - 0.6f * (1300 - 792));
  EXPECT_GT(card->Y(), 792.0f);
  EXPECT_EQ(done, 0);
  // Makes 32 frames in all, about 0.53 s, which is past the 0.4 s end, so the callback has run
  // exactly once.
  t.Step(20);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(card->Y(), 792.0f);
  EXPECT_FLOAT_EQ(view->GetChild("m_Languages")->Scale().x, 1.0f);

  show->PlayReverse([&] { done += 10; });
  EXPECT_TRUE(show->IsReversed());
  t.Step(6);
  EXPECT_GT(card->Y(), 792.0f);
  t.Step(30);
  // Each callback adds its own power of ten, so the sum tells which ones ran and how often: 1 from
  // the forward play and 10 from the reverse one.
  EXPECT_EQ(done, 11);
  EXPECT_FLOAT_EQ(card->Y(), 1300.0f);
  EXPECT_FLOAT_EQ(view->GetChild("m_Languages")->Alpha(), 0.0f);

  // A play cut short by a new one still reports its end.
  show->Play([&] { done += 100; });
  show->PlayReverse([&] { done += 1000; });
  // 1 + 10 + 100: the forward play was cut short by the reverse one and reported at once, while
  // the reverse play has only just begun and its 1000 is still to come.
  EXPECT_EQ(done, 111);

  auto* button = view->GetChildAs<UIButton>("m_SettingsButton");
  Transition* tap = button->GetTransition("tap");
  ASSERT_NE(tap, nullptr);
  EXPECT_FLOAT_EQ(tap->GetLabelTime("completed"), 0.35f);
  // NaN marks an unknown label because every ordinary number, 0 included, could be a real label
  // time.
  EXPECT_TRUE(std::isnan(tap->GetLabelTime("missing")));
  EXPECT_FLOAT_EQ(tap->Duration(), 0.35f);
}

// A looping transition made in code: its values at each frame, its length
// as labels are set and moved, a stop and a restart, and a track whose
// element went away, which is passed over while the others play on.
TEST_F(Toolkit, LoopingTransitionKeepsItsValuesThroughStopRestartAndALostElement) {
  auto card = std::make_shared<UIImage>();
  auto hand = std::make_shared<UIImage>();
  auto spin = std::make_shared<Transition>("spin");
  // A negative repeat count loops until Stop is called.
  spin->SetRepeat(-1);
  TransitionTrack x;
  x.property = TransitionProperty::X;
  x.keys = {{0.5f, glm::vec4(50.0f), EaseType::Linear}, {0.0f, glm::vec4(0.0f), EaseType::Linear}};  // sorted on adding
  x.element = card;
  spin->AddTrack(x);
  TransitionTrack alpha;
  alpha.property = TransitionProperty::Alpha;
  alpha.keys = {{0.0f, glm::vec4(1.0f), EaseType::Linear}, {0.25f, glm::vec4(0.0f), EaseType::Linear}};
  alpha.element = hand;
  spin->AddTrack(alpha);
  // The length is the latest key time over all tracks: 0.5 from the X track against 0.25 from the
  // alpha track.
  EXPECT_FLOAT_EQ(spin->Duration(), 0.5f);
  // A label beyond the last key stretches the transition, so the length has to be worked out again
  // whenever a label is set or moved.
  spin->SetLabel("late", 1.0f);
  EXPECT_FLOAT_EQ(spin->Duration(), 1.0f);
  spin->SetLabel("late", 0.2f);  // moved back: the keys' end is the length again
  EXPECT_FLOAT_EQ(spin->Duration(), 0.5f);

  spin->Play();
  EXPECT_FLOAT_EQ(card->X(), 0.0f);
  EXPECT_FLOAT_EQ(hand->Alpha(), 1.0f);
  // Past the first play's end the loop starts again; at every step the values
  // are the keys' at the transition's time.
  float last = 0.0f;
  bool wrapped = false;
  // The uneven batches sample the loop at different phases. After 6 and 12 frames the time is
  // about 0.3 s; the next 20 pass the 0.5 s end, so the time read there is lower than the one
  // before and wrapped turns true. The last two batches stay inside the second round.
  for (const int frames : {6, 12, 20, 9, 1}) {
    t.Step(frames);
    wrapped = wrapped || spin->Time() < last;
    last = spin->Time();
    EXPECT_LT(spin->Time(), 0.5f);
    // X goes from 0 to 50 in 0.5 s, linearly, so it is 100 times the time. At 0.3 s that gives 30.
    EXPECT_NEAR(card->X(), 100.0f * spin->Time(), 1e-3f) << frames;
    // Alpha falls from 1 to 0 in 0.25 s, a slope of -4, and then holds its last key while the
    // longer X track goes on. The max stands for that hold: at 0.3 s the line would give -0.2, but
    // the value is 0.
    EXPECT_NEAR(hand->Alpha(), std::max(0.0f, 1.0f - 4.0f * spin->Time()), 1e-4f) << frames;
    EXPECT_TRUE(spin->IsPlaying());
  }
  EXPECT_TRUE(wrapped);
  // Stopping with true jumps each track to its last key, whatever the time was, which gives X 50
  // and alpha 0.
  spin->Stop(true);
  EXPECT_FLOAT_EQ(card->X(), 50.0f);
  EXPECT_FLOAT_EQ(hand->Alpha(), 0.0f);
  t.Step(3);
  EXPECT_FLOAT_EQ(card->X(), 50.0f) << "a stopped transition leaves its values alone";
  // Moves the card off every key value, to show that a restart applies the first key and does not
  // continue from where the element happens to be.
  card->SetX(7.0f);
  spin->Play();
  EXPECT_FLOAT_EQ(card->X(), 0.0f);
  EXPECT_FLOAT_EQ(hand->Alpha(), 1.0f);
  t.Step(4);
  EXPECT_NEAR(card->X(), 100.0f * spin->Time(), 1e-3f);

  hand.reset();  // the hand goes; the card goes on moving
  t.Step(5);
  EXPECT_NEAR(card->X(), 100.0f * spin->Time(), 1e-3f);
  // X equal to 100 times the time would also hold for a transition that stands still. Nine frames
  // since the restart are 0.15 s, so this shows that time has moved on after the hand was dropped.
  EXPECT_GT(spin->Time(), 0.1f);
  spin->Stop(false);
}

TEST(Easing, CurvesStartAtZeroEndAtOneAndBackOutOvershoots) {
  for (EaseType e : {EaseType::Linear, EaseType::QuadIn, EaseType::QuadOut, EaseType::QuadInOut, EaseType::CubicIn,
                     EaseType::CubicOut, EaseType::CubicInOut, EaseType::BackOut}) {
    EXPECT_NEAR(Ease(e, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Ease(e, 1.0f), 1.0f, 1e-5f);
  }
  // Overshooting means a value above 1 before the end, so code that uses this curve must accept
  // progress outside 0 to 1.
  EXPECT_GT(Ease(EaseType::BackOut, 0.7f), 1.0f);
  // At half time the quadratic curves give 0.25 easing in and 0.75 easing out, so comparing with
  // 0.5 catches the two being swapped.
  EXPECT_LT(Ease(EaseType::QuadIn, 0.5f), 0.5f);
  EXPECT_GT(Ease(EaseType::QuadOut, 0.5f), 0.5f);
  EaseType parsed;
  EXPECT_TRUE(ParseEase("backOut", parsed));
  EXPECT_EQ(parsed, EaseType::BackOut);
  EXPECT_FALSE(ParseEase("bounce", parsed));
}

// --- buttons and input ---

TEST_F(Toolkit, PressAndReleaseOverAButtonClicksOnce) {
  UIComponent& ui = ShowSample();
  auto* settings = ui.GetChildAs<UIButton>("m_SettingsButton");
  int clicks = 0;
  settings->AddClickListener([&] { ++clicks; });
  const glm::vec2 at = CentreOf(*settings) * stage.ContentScale();

  stage.OnTouch(0, at, TouchPhase::Began);
  t.Step();
  EXPECT_EQ(stage.TouchTarget() != nullptr, true);
  EXPECT_EQ(settings->GetController("button")->SelectedPage(), "down");
  stage.OnTouch(0, at, TouchPhase::Ended);
  t.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(settings->GetController("button")->SelectedPage(), "up");

  // Released away from the button: no click.
  stage.OnTouch(0, at, TouchPhase::Began);
  t.Step();
  // The release point is far from the button, so the press ends without a click and the count
  // stays at 1.
  stage.OnTouch(0, {360 * stage.ContentScale(), 300 * stage.ContentScale()}, TouchPhase::Ended);
  t.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Toolkit, TouchTargetIsSetOverUiAndClearedOverTheBareBackground) {
  UIComponent& ui = ShowSample();
  const glm::vec2 button = CentreOf(*ui.GetChild("m_SettingsButton")) * stage.ContentScale();
  stage.OnTouch(0, button, TouchPhase::Began);
  t.Step();
  ASSERT_NE(stage.TouchTarget(), nullptr);
  stage.OnTouch(0, button, TouchPhase::Ended);
  t.Step();
  EXPECT_NE(stage.TouchTarget(), nullptr);  // kept for the frame the touch ended in
  // One more frame is needed: the target outlives the touch by the frame it ended in, so code
  // running in that frame can still tell that the touch belonged to the UI.
  t.Step();
  EXPECT_EQ(stage.TouchTarget(), nullptr);

  // The background picture and the big title catch no touches.
  stage.OnTouch(1, glm::vec2{360, 330} * stage.ContentScale(), TouchPhase::Began);
  t.Step();
  EXPECT_EQ(stage.TouchTarget(), nullptr);
  stage.OnTouch(1, glm::vec2{360, 330} * stage.ContentScale(), TouchPhase::Ended);
  t.Step();
}

TEST_F(Toolkit, ToggleAndTabButtonsKeepTheirSelectedState) {
  UIComponent& ui = ShowSample();
  auto* card = ui.GetChildAs<UIComponent>("m_Customize");
  auto* toggle = card->GetChildAs<UIButton>("m_SoundToggle");
  ASSERT_TRUE(toggle->Selected());
  std::vector<bool> changes;
  toggle->AddChangeListener([&](UIButton& b) { changes.push_back(b.Selected()); });
  // The toggle starts selected, so the first tap turns it off and the second on again, which gives
  // the recorded order false, true.
  Tap(CentreOf(*toggle));
  EXPECT_FALSE(toggle->Selected());
  EXPECT_EQ(toggle->GetController("button")->SelectedPage(), "up");
  Tap(CentreOf(*toggle));
  EXPECT_THAT(changes, ElementsAre(false, true));
  EXPECT_FLOAT_EQ(toggle->GetChild("knob")->X(), 58.0f);  // the knob gear follows the page

  Controller* tabs = card->GetController("tabs");
  auto* player = card->GetChildAs<UIButton>("m_TabPlayer");
  auto* monster = card->GetChildAs<UIButton>("m_TabMonster");
  EXPECT_TRUE(player->Selected());
  EXPECT_FALSE(monster->Selected());
  // Tab buttons and controller are tied both ways. Tapping a tab selects its page, and the page
  // change then deselects the other tab, so the test checks both buttons after each direction.
  Tap(CentreOf(*monster));
  EXPECT_EQ(tabs->SelectedIndex(), 1);
  EXPECT_TRUE(monster->Selected());
  EXPECT_FALSE(player->Selected());
  tabs->SetSelectedIndex(0);  // code moving the page moves the tabs
  EXPECT_TRUE(player->Selected());
  EXPECT_FALSE(monster->Selected());
}

TEST_F(Toolkit, EventBlockerDropsTheFramesTouchesAndKeys) {
  struct Blocker : IEventBlocker {
    bool block = false;
    int asked = 0;
    bool WillBlockEvent() override {
      ++asked;
      return block;
    }
  } blocker;
  stage.SetEventBlocker(&blocker);
  UIComponent& ui = ShowSample();
  auto* settings = ui.GetChildAs<UIButton>("m_SettingsButton");
  int clicks = 0, keys = 0;
  settings->AddClickListener([&] { ++clicks; });
  stage.AddKeyDownListener([&](InputContext&) { ++keys; });

  blocker.block = true;
  Tap(CentreOf(*settings));
  stage.OnKeyDown(SDLK_ESCAPE);
  t.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(keys, 0);
  EXPECT_EQ(stage.TouchTarget(), nullptr);
  // Tap steps two frames and the key press one more, so three frames pass while blocking. The
  // blocker is asked at least that often.
  EXPECT_GE(blocker.asked, 3);  // once a frame, input or not

  blocker.block = false;
  // The same input as above with the block lifted, which shows that the blocker and not the
  // position or the listeners held it back.
  Tap(CentreOf(*settings));
  stage.OnKeyDown(SDLK_ESCAPE);
  t.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(keys, 1);

  // A press that began before the block does not click when released during it.
  const glm::vec2 at = CentreOf(*settings) * stage.ContentScale();
  stage.OnTouch(0, at, TouchPhase::Began);
  t.Step();
  blocker.block = true;
  stage.OnTouch(0, at, TouchPhase::Ended);
  t.Step();
  blocker.block = false;
  // The second release arrives with the block off, yet nothing clicks: the blocked frame dropped
  // the press altogether and did not merely postpone its release.
  stage.OnTouch(0, at, TouchPhase::Ended);
  t.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(settings->Pressed());
  // The stage keeps a plain pointer to a blocker that lives on this function's stack, and the
  // stage outlives the function, so the pointer must be cleared before returning.
  stage.SetEventBlocker(nullptr);
}

TEST_F(Toolkit, KeyListenersReceiveTheKeyCodeAndTheBackButtonIsEscape) {
  std::vector<int> codes;
  stage.AddKeyDownListener([&](InputContext& c) { codes.push_back(int(c.keyCode)); });
  stage.OnKeyDown(SDLK_ESCAPE);
  stage.OnKeyDown(SDLK_AC_BACK);
  // All three keys arrive before a single step, so the expected list also checks that keys of one
  // frame are delivered in order and none is merged.
  stage.OnKeyDown(SDLK_a);
  t.Step();
  EXPECT_THAT(codes, ElementsAre(int(engine::KeyCode::Escape), int(engine::KeyCode::Escape), int(SDLK_a)));
}

TEST_F(Toolkit, AKeyListenerAddedFirstCanTakeAKeyFromTheOthers) {
  std::vector<std::string> calls;
  stage.AddKeyDownListener([&](InputContext& c) { calls.push_back("screen " + std::to_string(int(c.keyCode))); });
  bool overlayOpen = true;
  stage.AddKeyDownListener(
      [&](InputContext& c) {
        calls.push_back("overlay " + std::to_string(int(c.keyCode)));
        // Setting handled ends the delivery of this key to later listeners. overlayOpen is
        // captured by reference, so changing it below alters the behaviour without adding the
        // listener again.
        if (overlayOpen && c.keyCode == engine::KeyCode::Escape) c.handled = true;
      },
      true);
  stage.OnKeyDown(SDLK_ESCAPE);
  stage.OnKeyDown(SDLK_a);  // a key the overlay does not take goes on
  t.Step();
  overlayOpen = false;
  stage.OnKeyDown(SDLK_ESCAPE);
  t.Step();
  const std::string esc = std::to_string(int(engine::KeyCode::Escape)), a = std::to_string(int(SDLK_a));
  // Each key goes through all listeners before the next one starts. The first Escape stops at the
  // overlay, the letter reaches both, and the second Escape reaches both because the overlay is
  // now closed.
  EXPECT_THAT(calls, ElementsAre("overlay " + esc, "overlay " + a, "screen " + a, "overlay " + esc, "screen " + esc));
}

// A hidden view takes no touch, whatever its order: the touch finds what lies
// beneath it, and the view takes touches again once shown.
TEST_F(Toolkit, AHiddenViewOnTopLetsTouchesThroughUntilShownAgain) {
  const auto [lowPanel, highPanel] = LowAndHighPanels();
  const struct {
    bool highVisible;
    bool lowVisible;
    const UIComponent* expected;
  } cases[] = {
      {true, true, highPanel->UI().get()},
      {false, true, lowPanel->UI().get()},
      {false, false, nullptr},
      {true, false, highPanel->UI().get()},
  };
  for (const auto& c : cases) {
    highPanel->UI()->SetVisible(c.highVisible);
    lowPanel->UI()->SetVisible(c.lowVisible);
    stage.OnTouch(0, {46, 46}, TouchPhase::Began);
    t.Step();
    EXPECT_EQ(TouchedView(), c.expected) << c.highVisible << c.lowVisible;
    stage.OnTouch(0, {46, 46}, TouchPhase::Ended);
    t.Step();
    // The target is kept for the frame the touch ends in, so a second step clears it and each case
    // starts with none left over.
    t.Step();
  }
}

TEST_F(Toolkit, HigherSortingOrderDrawsAndTakesTouchesOnTop) {
  const auto [lowPanel, highPanel] = LowAndHighPanels();
  stage.OnTouch(0, {46 * 1.0f, 46 * 1.0f}, TouchPhase::Began);
  t.Step();
  EXPECT_EQ(TouchedView(), highPanel->UI().get());
  // Children are painted in order, so the last child of the root is the topmost one.
  EXPECT_EQ(stage.Root().Children().back(), highPanel->UI());
  lowPanel->SetSortingOrder(3);  // applied at once
  EXPECT_EQ(stage.Root().Children().back(), lowPanel->UI());
  // A move of the touch already held, not a new press: the target is found again under the finger
  // and follows the new order.
  stage.OnTouch(0, {46, 46}, TouchPhase::Moved);
  t.Step();
  EXPECT_EQ(TouchedView(), lowPanel->UI().get());
  // A deactivated panel leaves the screen.
  lowPanel->GetSceneObject().SetActive(false);
  EXPECT_EQ(stage.Root().NumChildren(), 1);
  stage.OnTouch(0, {46, 46}, TouchPhase::Ended);
  t.Step();
}

// --- lists and progress bars ---

TEST_F(Toolkit, ListRendersVisibleItemsSelectsOnClickAndScrolls) {
  UIComponent& ui = ShowSample();
  auto* list = ui.GetChildAs<UIComponent>("m_Customize")->GetChildAs<UIList>("m_ColorList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ItemSize(), glm::vec2(64, 64));
  std::vector<int> rendered;
  // The renderer is set before the item count, so that creating the items already calls it.
  list->SetItemRenderer([&](int index, UIElement*) { rendered.push_back(index); });
  list->SetNumItems(16);
  EXPECT_EQ(rendered.size(), 16u);
  list->SetSelectedIndex(3);
  auto* third = dynamic_cast<UIButton*>(list->ItemAt(3));
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->Selected());
  EXPECT_TRUE(third->GetChild("ring")->EffectiveVisible());

  std::vector<int> clicked;
  list->AddClickItemListener([&](UIElement* item) { clicked.push_back(list->ItemIndex(item)); });
  Tap(CentreOf(*list->ItemAt(10)));
  EXPECT_THAT(clicked, ElementsAre(10));
  EXPECT_EQ(list->SelectedIndex(), 10);
  EXPECT_FALSE(third->Selected());

  // 80 items in rows of 8: only the rows inside the list's 140 units have items.
  rendered.clear();
  // Items are 64 units with a gap of 12, so rows start every 76 units. Row 1 ends at 140, exactly
  // the list's height, and row 2 starts at 152, which leaves 2 x 8 = 16 children however many
  // items there are.
  list->SetNumItems(80);
  EXPECT_EQ(list->NumChildren(), 16);  // rows 0 and 1; row 2 starts below the list
  // An item scrolled out of sight has no element, so ItemAt can be null for a valid index and
  // callers must check it.
  EXPECT_EQ(list->ItemAt(40), nullptr);
  // Item 40 is the first of row 5 (40 / 8). Scrolling by 5 x 76 = 380 brings that row to the top
  // edge, and row 0 loses its elements.
  list->SetScrollY(5 * 76.0f);
  EXPECT_NE(list->ItemAt(40), nullptr);
  EXPECT_EQ(list->ItemAt(0), nullptr);
  // Ten rows make 760 units, less the gap of 12 that does not follow the last row, less the
  // visible 140: 608.
  EXPECT_FLOAT_EQ(list->MaxScrollY(), 10 * 76.0f - 12 - 140);
  list->SetScrollY(1e6f);
  EXPECT_FLOAT_EQ(list->ScrollY(), list->MaxScrollY());
  EXPECT_NE(list->ItemAt(79), nullptr);

  // Dragging scrolls instead of clicking.
  list->SetScrollY(0);
  clicked.clear();
  const glm::vec2 start = CentreOf(*list->ItemAt(8));
  stage.OnTouch(0, start, TouchPhase::Began);
  t.Step();
  stage.OnTouch(0, start - glm::vec2(0, 60), TouchPhase::Moved);
  t.Step();
  // The content has moved up by the same 60 units as the finger, so the release is still over item
  // 8. Only the drag itself can be what prevents the click.
  stage.OnTouch(0, start - glm::vec2(0, 60), TouchPhase::Ended);
  t.Step();
  EXPECT_FLOAT_EQ(list->ScrollY(), 60.0f);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(Toolkit, ProgressBarFillsItsBarAndAnimates) {
  view = package->CreateObject("SampleView");
  auto* bar = view->GetChildAs<UIProgressBar>("m_ProgressBar");
  UIElement* fill = bar->GetChild("bar");
  // The bar is 372 units wide when full, and the sample's value of 62 fills 230.64 of them.
  EXPECT_NEAR(fill->Width(), 372 * 0.62f, 1e-3f);
  bar->SetValue(100);
  EXPECT_NEAR(fill->Width(), 372.0f, 1e-3f);
  bar->SetValue(250);  // clamped to the range
  EXPECT_NEAR(fill->Width(), 372.0f, 1e-3f);
  bar->SetValue(0);
  EXPECT_FALSE(fill->Visible());
  bar->TweenValue(50, 0.5f);
  // Fifteen frames are 0.25 s, halfway through the tween, so the value must lie strictly between
  // the ends. The 30 frames that follow run past 0.5 s and it settles on exactly 50.
  t.Step(15);
  EXPECT_GT(bar->Value(), 0);
  EXPECT_LT(bar->Value(), 50);
  t.Step(30);
  EXPECT_DOUBLE_EQ(bar->Value(), 50);
  EXPECT_NEAR(fill->Width(), 186.0f, 1e-3f);
  bar->SetMax(bar->Min());  // an empty range shows nothing rather than dividing by zero
  EXPECT_FLOAT_EQ(bar->Fraction(), 0.0f);
}

// --- timers and scaling ---

TEST_F(Toolkit, TimersFireAfterTheirIntervalCountedFromTheNextFrame) {
  Timers& timers = stage.GetTimers();
  int once = 0, thrice = 0, forever = 0;
  timers.Add(0.5f, 1, [&] { ++once; });
  timers.Add(0.1f, 3, [&] { ++thrice; });
  // A repeat count of 0 means without end, so the id is kept: this timer goes only when it is
  // removed.
  const int id = timers.Add(0.25f, 0, [&] { ++forever; });
  t.Step(29);
  EXPECT_EQ(once, 0);
  // The 30th frame completes 0.5 s. By then the 0.1 s timer has used up its three calls and the
  // 0.25 s timer has fired twice.
  t.Step(1);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(thrice, 3);
  EXPECT_EQ(forever, 2);
  timers.Remove(id);
  t.Step(60);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(thrice, 3);
  EXPECT_EQ(forever, 2);
  // Only the endless timer was removed by hand, so a count of 0 shows that the other two left the
  // list after their last call.
  EXPECT_EQ(timers.Count(), 0u);
}

TEST(ContentScaler, MatchWidthOrHeightFitsTheDesignResolution) {
  testing_support::TestWorld t;
  struct Case {
    int w, h;
    float scale, rootW, rootH;
  };
  // The expected scale is the smaller of width / 720 and height / 1280, and the root is the screen
  // divided by it. For 1080 x 2340 that is min(1.5, 1.83) = 1.5, and the root grows to 720 x 1560.
  // The design area thus fits and the longer side gains room.
  for (const Case c :
       {Case{720, 1280, 1.0f, 720, 1280}, Case{1080, 1920, 1.5f, 720, 1280}, Case{1080, 2340, 1.5f, 720, 1560},
        Case{1280, 1280, 1.0f, 1280, 1280}, Case{360, 640, 0.5f, 720, 1280}}) {
    UIStage& stage = ui_test::GameStage(c.w, c.h);
    EXPECT_FLOAT_EQ(stage.ContentScale(), c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(stage.RootWidth(), c.rootW) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(stage.RootHeight(), c.rootH) << c.w << "x" << c.h;
  }
}

// --- bad packages ---

TEST(BadPackages, ClearWarningsAndUsableComponents) {
  testing_support::TestWorld t;
  testing_support::LogCapture log;
  auto broken = UIPackage::LoadFromJson("Broken", "{ \"components\": { ", {});
  EXPECT_TRUE(log.Contains("UI package 'Broken' is not valid JSON"));
  // Loading bad JSON still returns a package, and asking it for a component gives an empty one and
  // not null, so callers can go on without a check.
  auto empty = broken->CreateObject("Anything");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->NumChildren(), 0);
  EXPECT_TRUE(log.Contains("no component named 'Anything'"));
  // A fraction no float or int field can hold (a fuzz find) leaves the package empty.
  auto huge = UIPackage::LoadFromJson("Huge", R"({"components": {"A": {"width": 1e300}}})", {});
  EXPECT_TRUE(log.Contains("UI package 'Huge' holds the number 1e+300"));
  EXPECT_FALSE(huge->HasComponent("A"));

  // Nearly every entry carries one defect of its own, so each warning checked below can be traced
  // to a single line of this text.
  const std::string text = R"({
    "pictures": { "ghost": "ghost.png" },
    "components": {
      "Loop": { "children": [ { "type": "component", "name": "again", "src": "Loop" } ] },
      "View": {
        "controllers": [ { "name": "states", "pages": ["a", "b"] } ],
        "children": [
          { "type": "image", "name": "pic", "picture": "ghost", "width": 10, "height": 10 },
          { "type": "image", "name": "gone", "picture": "never-declared" },
          { "type": "component", "name": "sub", "src": "NoSuchComponent" },
          { "type": "text", "name": "t", "text": "x", "visibleOn": { "controller": "nope", "pages": [0] } },
          { "type": "text", "name": "u", "text": "y", "visibleOn": { "controller": "states", "pages": ["zzz"] } },
          { "type": "widget", "name": "odd" },
          { "type": "list", "name": "l", "item": "NoItem", "numItems": 3 },
          { "type": "loader", "name": "ld", "url": "ui://Other/thing" }
        ],
        "transitions": [ { "name": "show", "trigger": { "controller": "missing" },
          "tracks": [ { "target": "nobody", "property": "alpha", "keys": [ { "time": 0, "value": 0 } ] },
                      { "target": "pic", "property": "wobble", "keys": [ { "time": 0, "value": 0 } ] },
                      { "target": "pic", "property": "alpha", "keys": [ { "time": 0.2, "value": 0.5, "ease": "zap" } ] } ] } ]
      }
    }
  })";
  // The picture source finds nothing, so 'ghost' is declared but fails to load. It is then missing
  // from the package, and the image that names it gets its own warning as well.
  auto package = UIPackage::LoadFromJson("Bad", text, [](const std::string&) { return nullptr; });
  EXPECT_TRUE(log.Contains("picture 'ghost' (ghost.png) cannot be loaded"));
  auto view = package->CreateObject("View");
  EXPECT_TRUE(log.Contains("names picture 'ghost', which the package does not have"));
  EXPECT_TRUE(log.Contains("names picture 'never-declared'"));
  EXPECT_TRUE(log.Contains("no component named 'NoSuchComponent'"));
  EXPECT_TRUE(log.Contains("visibleOn names controller 'nope'"));
  EXPECT_TRUE(log.Contains("controller 'states' has no page \"zzz\""));
  EXPECT_TRUE(log.Contains("unknown type 'widget'"));
  EXPECT_TRUE(log.Contains("makes its items from 'NoItem'"));
  EXPECT_TRUE(log.Contains("shows 'ui://Other/thing'"));
  EXPECT_TRUE(log.Contains("triggered by controller 'missing'"));
  EXPECT_TRUE(log.Contains("animates child 'nobody'"));
  EXPECT_TRUE(log.Contains("unknown property 'wobble'"));
  EXPECT_TRUE(log.Contains("unknown ease 'zap'"));
  // What is left works: the known children are there and the transition plays.
  EXPECT_EQ(view->NumChildren(), 7);
  // An unknown source still leaves a child in place under its name, while an unknown type cannot
  // be built and is dropped. That makes seven children out of the eight declared.
  EXPECT_NE(view->GetChild("sub"), nullptr);
  EXPECT_EQ(view->GetChild("odd"), nullptr);
  Transition* show = view->GetTransition("show");
  ASSERT_NE(show, nullptr);
  // The tracks with an unknown target and an unknown property are dropped. The one with an unknown
  // ease stays, and its key at 0.2 s still sets alpha to 0.5 below.
  EXPECT_EQ(show->Tracks().size(), 1u);
  show->Play();
  t.Step(20);
  EXPECT_FLOAT_EQ(view->GetChild("pic")->Alpha(), 0.5f);
  // A component that contains itself stops at the depth limit.
  auto loop = package->CreateObject("Loop");
  EXPECT_TRUE(log.Contains("nests deeper than"));
  // Drawing the damaged tree is harmless.
  DrawList list;
  auto& stage = *UIStage::Current();
  stage.AttachPanel(view, 0);
  stage.BuildDrawList(list, 720, 1280);
  // The view is detached before it is disposed, so the stage's root does not go on holding a
  // disposed element.
  stage.DetachPanel(view.get());
  view->Dispose();
  loop->Dispose();
}

// Counts the element itself and everything beneath it. Only components have children, so the cast
// fails on any other element and it counts as 1: a component with two images gives 3.
int CountElements(const UIElement& e) {
  int count = 1;
  if (const auto* component = dynamic_cast<const UIComponent*>(&e)) {
    for (const auto& child : component->Children()) count += CountElements(*child);
  }
  return count;
}

// A small file whose children use their own component fans out exponentially, and two
// packages can use each other; either way the build stops at the element cap.
TEST(BadPackages, SelfUsingTreesStopAtTheElementCap) {
  testing_support::TestWorld t;
  testing_support::LogCapture log;
  std::string children;
  // Each Fan holds four more, so level n has 4^n elements. Ten levels down that is already over a
  // million, which is why a depth limit alone would not be enough.
  for (int i = 0; i < 4; ++i) children += std::string(i ? "," : "") + R"({"type": "component", "src": "Fan"})";
  auto fan = UIPackage::LoadFromJson("Fan", R"({"components": {"Fan": {"children": [)" + children + "]}}}", {});
  auto tree = fan->CreateObject("Fan");
  // The count includes the root, and the bound allows one element more than the cap.
  EXPECT_LE(CountElements(*tree), UIPackage::kMaxElementsPerObject + 1);
  EXPECT_TRUE(log.Contains("elements"));
  tree->Dispose();

  UIPackage::AddPackage(UIPackage::LoadFromJson(
      "Ping", R"({"components": {"X": {"children": [{"type": "component", "src": "ui://Pong/Y"}]}}})", {}));
  UIPackage::AddPackage(UIPackage::LoadFromJson(
      "Pong", R"({"components": {"Y": {"children": [{"type": "component", "src": "ui://Ping/X"}]}}})", {}));
  auto ping = UIPackage::CreateObject("Ping", "X");
  EXPECT_LE(CountElements(*ping), UIPackage::kMaxElementsPerObject + 1);
  EXPECT_TRUE(log.Contains("nests deeper than"));
  ping->Dispose();
  // This test does not use the fixture, so it has to clear the registered packages itself.
  UIPackage::RemoveAllPackages();
}

TEST_F(Toolkit, DrawListHoldsQuadsInPaintOrderWithClipping) {
  UIComponent& ui = ShowSample();
  // The view is stretched to the whole root so that its background covers the screen, which the
  // corner checks below depend on.
  ui.SetSize(stage.RootWidth(), stage.RootHeight());
  auto* list = ui.GetChildAs<UIComponent>("m_Customize")->GetChildAs<UIList>("m_ColorList");
  list->SetNumItems(80);
  DrawList out;
  stage.BuildDrawList(out, 360, 640);  // half size: everything scales by 0.5
  ASSERT_FALSE(out.commands.empty());
  // A quad is drawn as two triangles, so it takes six indices.
  EXPECT_EQ(out.indices.size() % 6, 0u);
  // The first quad is the full-screen background.
  EXPECT_FLOAT_EQ(out.vertices[0].x, 0.0f);
  // Vertex 2 is the corner opposite vertex 0, so these two give the whole extent of the quad.
  EXPECT_FLOAT_EQ(out.vertices[2].x, 360.0f);
  EXPECT_FLOAT_EQ(out.vertices[2].y, 640.0f);
  // Some commands are clipped to the list's rectangle.
  const glm::vec2 a = list->LocalToGlobal({0, 0}) * 0.5f;
  // Clip rectangles are in output pixels, so the list's corner is halved and its height of 140
  // becomes 70. The small tolerance absorbs float rounding.
  const bool clipped = std::any_of(out.commands.begin(), out.commands.end(), [&](const DrawCommand& c) {
    return std::abs(c.clip.x - a.x) < 0.01f && std::abs(c.clip.height - 70.0f) < 0.01f;
  });
  EXPECT_TRUE(clipped);
  // Every command must name a texture the stage can find, including those for quads without a
  // picture of their own.
  for (const DrawCommand& c : out.commands) EXPECT_NE(stage.Textures().Get(c.texture), nullptr);
}

}  // namespace
