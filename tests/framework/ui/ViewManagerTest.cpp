// The view manager through its events: showing, reuse of hidden views, depths,
// toggles and pops with the factory stack, the back key, popup announcements
// and the checks of its handlers.
#include <gmock/gmock.h>

#include "engine/core/SceneObject.h"
#include "framework/core/EventManager.h"
#include "framework/core/PoolManager.h"
#include "framework/ui/UIEvents.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIViewFactory.h"
#include "framework/ui/UIViewMediator.h"
#include "tests/support/TestWorld.h"

using namespace TamberGameFramework;
using testing::ElementsAre;

namespace {

// The factories create the views, so a test cannot hand them a log, and they reach it through this
// pointer. It is set only between SetUp and TearDown. At other times it is null and Note does
// nothing.
std::vector<std::string>* gLog = nullptr;
void Note(const std::string& what) {
  if (gLog) gLog->push_back(what);
}

// Notes Show before passing it on, which lets the log prove that a view is shown before its
// mediator is bound. It also counts the popup events that reach it.
class ViewA : public UIView {
 public:
  int popupEvents = 0;
  void Show() override {
    Note("ViewA.Show");
    UIView::Show();
  }
  void HandlePopupEvent(BaseEvent&) override { ++popupEvents; }
};
class ViewB : public UIView {};
class PopupView : public UIView {};

// Writes each hook to the log under its own name. BindView and UnbindView also call the base
// class, which keeps track of the bound view; without that call BoundView() could not be checked.
class Mediator : public UIViewMediator {
 public:
  // Inside the initialiser std::move(name) means the parameter, which hides the member of the same
  // name.
  explicit Mediator(std::string name, bool popup = false) : name(std::move(name)) { SetViewAsPopup(popup); }
  std::string name;
  // While this is false the base class decides: a popup closes and other views let the key pass.
  bool takesEscape = false;
  int escapes = 0;
  // Runs through UIViewMediator::Create only. The mediators that tests build directly on the stack
  // never log it.
  void OnInstance() override { Note(name + ".OnInstance"); }
  void BindView(UIView* view) override {
    Note(name + ".BindView");
    UIViewMediator::BindView(view);
  }
  void Localize() override { Note(name + ".Localize"); }
  void OnShowView(UIView*) override { Note(name + ".OnShowView"); }
  void OnHideView(UIView*) override { Note(name + ".OnHideView"); }
  void UnbindView(UIView* view) override {
    Note(name + ".UnbindView");
    UIViewMediator::UnbindView(view);
  }
  bool HandleEscapeButtonClicked() override {
    if (takesEscape) {
      ++escapes;
      return true;
    }
    return UIViewMediator::HandleEscapeButtonClicked();
  }
};

// Starts a manager under an "App" object and drives it by events, as the game would. The listener
// records what the manager announces, and the log records the hooks of views and mediators.
struct ViewManager : testing::Test {
  testing_support::TestWorld t;
  std::vector<std::string> log;
  UIManager* mgr = nullptr;
  EventReceiver listener;
  std::vector<bool> popups;
  // Plain pointers, used for comparing identity. A test that compares them keeps the shared
  // pointer returned by Toggle, so that the address still belongs to its factory.
  std::vector<std::pair<UIViewFactory*, UIViewFactory*>> toggled, popped;

  void SetUp() override {
    gLog = &log;
    engine::SceneObject* app = engine::SceneObject::Create("App");
    engine::SceneObject* holder = engine::SceneObject::Create("__UIMANAGER__");
    holder->GetTransform().SetParent(&app->GetTransform());
    mgr = holder->AddComponent<UIManager>();
    listener.SubscribeToEvent("UIManager.PopUpView", [this](BaseEvent& e) {
      // The cast relies on the event name to fix the event type. SendEvent takes ownership of the
      // event, so the handlers copy out values and keep no reference to it.
      popups.push_back(static_cast<UIEvents::UIManagerPopupViewEvent&>(e).IsOpen);
    });
    listener.SubscribeToEvent("UIManager.ViewToggled", [this](BaseEvent& e) {
      auto& evt = static_cast<UIEvents::UIManagerViewToggledEvent&>(e);
      toggled.emplace_back(evt.PreviousFactory.get(), evt.TargetFactory.get());
    });
    listener.SubscribeToEvent("UIManager.ViewPopped", [this](BaseEvent& e) {
      auto& evt = static_cast<UIEvents::UIManagerViewPoppedEvent&>(e);
      popped.emplace_back(evt.PreviousFactory.get(), evt.NextFactory.get());
    });
  }
  void TearDown() override {
    // Members are destroyed in reverse order, so the log goes before the world does. Clearing the
    // pointer first keeps views that die with the world from writing to a dead log.
    gLog = nullptr;
    listener.UnsubscribeFromAllEvents();
    // The event manager is reached through Get() and not owned by the fixture, so it is emptied
    // here for the next test.
    EventManager::Get()->Dispose();
  }

  template <class E>
  std::unique_ptr<E> Pooled() {
    return PoolManager::Get()->Spawn<E>();
  }
  void Send(std::unique_ptr<BaseEvent> evt) { EventManager::Get()->SendEvent(std::move(evt)); }
  // Makes a new factory on each call, even for the same view type and mediator. It is returned so
  // that tests can compare it with what the manager reports.
  template <class V>
  std::shared_ptr<UIViewFactory> Show(Mediator& m) {
    auto f = UIViewFactoryImpl<V>::Create(&m);
    auto e = Pooled<UIEvents::UIManagerShowViewEvent>();
    e->ViewFactory = f;
    Send(std::move(e));
    return f;
  }
  template <class V>
  std::shared_ptr<UIViewFactory> Toggle(Mediator& m) {
    auto f = UIViewFactoryImpl<V>::Create(&m);
    auto e = Pooled<UIEvents::UIManagerToggleViewEvent>();
    e->ViewFactory = f;
    Send(std::move(e));
    return f;
  }
  void Hide(UIView* v) {
    auto e = Pooled<UIEvents::UIManagerHideViewEvent>();
    e->HideTarget = v;
    Send(std::move(e));
  }
  void Pop() { Send(Pooled<UIEvents::UIManagerPopViewEvent>()); }
  void CloseAll() { Send(std::make_unique<UIEvents::UIManagerCloseAllViewEvent>()); }
  // A closed view is destroyed with a delay, so the tests step the world before they expect it to
  // be missing from this count.
  template <class V>
  int Count() {
    return int(t.world().FindObjectsOfType<V>(true).size());
  }
};

TEST_F(ViewManager, MediatorInstanceHookRunsOnceAtCreation) {
  auto m = UIViewMediator::Create<Mediator>("m");
  EXPECT_THAT(log, ElementsAre("m.OnInstance"));
}

// One view goes through show, hide and show again, with the log cleared between phases so that
// each expected list stands alone.
TEST_F(ViewManager, ShowingRunsTheHooksInOrderAndReusesAHiddenInstance) {
  Mediator first("first"), second("second");
  Show<ViewA>(first);
  EXPECT_THAT(log, ElementsAre("ViewA.Show", "first.BindView", "first.Localize", "first.OnShowView"));
  ASSERT_EQ(mgr->OpenedViews().size(), 1u);
  UIView* view = mgr->OpenedViews()[0];
  EXPECT_EQ(view->GetSceneObject().Name(), "ViewA");
  EXPECT_EQ(view->GetTransform().Parent(), &mgr->GetTransform());
  EXPECT_EQ(view->ViewDepth(), 1);
  EXPECT_EQ(mgr->CurrentView(), nullptr);  // a shown view never becomes the main screen
  EXPECT_FALSE(view->IsPopup());

  log.clear();
  Hide(view);
  EXPECT_THAT(log, ElementsAre("first.OnHideView"));
  EXPECT_FALSE(view->GetSceneObject().ActiveSelf());
  // The log above holds no UnbindView: hiding keeps the mediator bound, and only closing lets it
  // go.
  EXPECT_EQ(first.BoundView(), view);
  EXPECT_THAT(mgr->HidedViews(), ElementsAre(view));

  log.clear();
  Show<ViewA>(second);
  EXPECT_THAT(mgr->OpenedViews(), ElementsAre(view));
  EXPECT_TRUE(view->GetSceneObject().ActiveSelf());
  // Show<ViewA>(second) made a new factory, but the hidden instance was taken instead, so the
  // hooks below are those of "first".
  EXPECT_EQ(view->Mediator(), &first);  // keeps the factory it was created with
  EXPECT_THAT(log, ElementsAre("ViewA.Show", "first.BindView", "first.Localize", "first.OnShowView"));
  EXPECT_EQ(Count<ViewA>(), 1);

  // A second show of the same type while it is open makes a second instance.
  Show<ViewA>(second);
  // Only hidden instances are reused. The first one is open now, so a new object had to be made.
  EXPECT_EQ(Count<ViewA>(), 2);
}

// Depths follow the order of opening, here 1, 2 and 3. The same views then show how the back key
// travels when a popup is open, when nobody takes it and when a main screen does.
TEST_F(ViewManager, LaterViewsStackHigherAndTheTopmostPopupTakesTheBackKey) {
  Mediator a("a"), b("b"), p("p", true);
  Show<ViewA>(a);
  Show<ViewB>(b);
  Show<PopupView>(p);
  ASSERT_EQ(mgr->OpenedViews().size(), 3u);
  UIView* popup = mgr->OpenedViews()[2];
  EXPECT_EQ(popup->ViewDepth(), 3);
  EXPECT_TRUE(popup->IsPopup());

  mgr->ProcessEscapeButtonClicked();
  EXPECT_EQ(mgr->OpenedViews().size(), 2u);
  // Closing unbinds the mediator at once, while the view's object is gone only after the next
  // step.
  EXPECT_EQ(p.BoundView(), nullptr);
  t.Step();
  EXPECT_EQ(Count<PopupView>(), 0);

  // Non-popup mediators pass the key down; with none taking it nothing happens.
  mgr->ProcessEscapeButtonClicked();
  EXPECT_EQ(mgr->OpenedViews().size(), 2u);
  // A main-screen mediator that takes the key gets it once the popups are gone.
  a.takesEscape = true;
  mgr->ProcessEscapeButtonClicked();
  // ViewB is open as well, but its mediator does not take the key, so it reaches "a" exactly once.
  EXPECT_EQ(a.escapes, 1);
}

// Covers what a toggle does to each kind of view: the old main screen and the hidden views are
// destroyed, while an open popup stays.
TEST_F(ViewManager, ToggleReplacesTheMainScreenAndLeavesPopupsOpen) {
  Mediator a("a"), b("b"), h("h"), p("p", true);
  auto fa = Toggle<ViewA>(a);
  ASSERT_EQ(toggled.size(), 1u);
  // With no main screen before it, the first toggle reports no previous factory and puts nothing
  // on the stack.
  EXPECT_EQ(toggled[0].first, nullptr);
  EXPECT_EQ(mgr->StackedFactoryCount(), 0u);
  UIView* viewA = mgr->CurrentView();
  ASSERT_NE(viewA, nullptr);

  Show<ViewB>(h);
  UIView* hidden = mgr->OpenedViews()[1];
  // Hidden on purpose before the second toggle, which has to remove hidden views as well.
  Hide(hidden);
  Show<PopupView>(p);
  UIView* popup = mgr->OpenedViews()[1];
  // The hidden view no longer counts: one open view below the popup gives depth 1 + 1 = 2.
  EXPECT_EQ(popup->ViewDepth(), 2);

  // The same view class as the current screen, but with another mediator. A toggle must still
  // build a new instance instead of reusing the open one.
  auto fb = Toggle<ViewA>(b);
  EXPECT_EQ(mgr->StackedFactoryCount(), 1u);
  EXPECT_EQ(toggled[1].first, fa.get());
  EXPECT_EQ(toggled[1].second, fb.get());
  EXPECT_TRUE(mgr->HidedViews().empty());
  // A copy, so the checks below look at one fixed state of the list.
  const auto open = mgr->OpenedViews();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0], popup);
  EXPECT_EQ(open[1], mgr->CurrentView());
  EXPECT_NE(open[1], viewA);
  // The old screen is out of the list before the new depth is chosen. Only the popup is left,
  // which again gives 1 + 1 = 2.
  EXPECT_EQ(open[1]->ViewDepth(), 2);  // the same depth the popup got earlier
  EXPECT_EQ(popup->ViewDepth(), 2);
  t.Step();
  // The object of the hidden ViewB is really gone after a step, and only the new ViewA remains.
  EXPECT_EQ(Count<ViewB>(), 0);
  EXPECT_EQ(Count<ViewA>(), 1);
}

// The second toggle pushes the first factory. Closing everything leaves that entry in place, so a
// later pop can still build the first screen again.
TEST_F(ViewManager, PopWalksBackTheStackWhichOutlivesCloseAll) {
  Mediator a("a"), b("b");
  auto fa = Toggle<ViewA>(a);
  auto fb = Toggle<ViewB>(b);
  EXPECT_EQ(mgr->StackedFactoryCount(), 1u);
  CloseAll();
  EXPECT_EQ(mgr->CurrentView(), nullptr);
  EXPECT_TRUE(mgr->OpenedViews().empty());
  t.Step();
  EXPECT_EQ(Count<ViewB>(), 0);

  Pop();
  ASSERT_NE(mgr->CurrentView(), nullptr);
  // The view comes from the very factory that was pushed. The second screen's factory is not on
  // the stack, because only a toggle puts the factory it replaces there.
  EXPECT_EQ(mgr->CurrentView()->GetFactory(), fa);
  ASSERT_EQ(popped.size(), 1u);
  // CloseAll had already removed the main screen, so there was no previous factory to report.
  EXPECT_EQ(popped[0].first, nullptr);
  EXPECT_EQ(popped[0].second, fa.get());

  // An empty stack: the current view closes, nothing comes back, no event.
  UIView* last = mgr->CurrentView();
  Pop();
  EXPECT_EQ(popped.size(), 1u);
  EXPECT_TRUE(mgr->OpenedViews().empty());
  EXPECT_EQ(mgr->CurrentView(), nullptr);
  EXPECT_EQ(a.BoundView(), nullptr);
  // A toggle afterwards neither pushes nor closes the closed view again.
  log.clear();
  Toggle<ViewB>(b);
  EXPECT_EQ(mgr->StackedFactoryCount(), 0u);
  // The log was cleared after the pop, so an entry here would mean that the closed view was closed
  // a second time.
  EXPECT_EQ(std::count(log.begin(), log.end(), "a.UnbindView"), 0);
  (void)last;
}

TEST_F(ViewManager, HandlersRefuseEventsWithoutWhatTheyNeed) {
  testing_support::LogCapture capture;
  // Holds a function that makes the event rather than the event itself, because SendEvent takes
  // ownership and the events in a const array could not be moved out.
  struct Case {
    std::function<std::unique_ptr<BaseEvent>()> make;
    const char* message;
  };
  const Case cases[] = {
      {[] { return std::make_unique<UIEvents::UIManagerShowViewEvent>(); },
       "##UIManager::HandleShowViewEvent, invalid parameter"},
      {[] { return std::make_unique<UIEvents::UIManagerToggleViewEvent>(); },
       "##UIManager::HandleToggleViewEvent, invalid parameter"},
      {[] { return std::make_unique<UIEvents::UIManagerHideViewEvent>(); },
       "##UIManager::HandleHideViewEvent, invalid parameter"},
  };
  for (const Case& c : cases) {
    // The events are sent with their required field left unset. The handler logs its message and
    // throws, and the exception comes out through SendEvent to the sender.
    EXPECT_THROW(Send(c.make()), engine::Exception) << c.message;
    EXPECT_TRUE(capture.Contains(c.message)) << c.message;
  }
  // The refused show and toggle requests must not leave a half-made view behind.
  EXPECT_TRUE(t.world().FindObjectsOfType<UIView>(true).empty());
  // A close request without a target is quietly ignored.
  EXPECT_NO_THROW(Send(std::make_unique<UIEvents::UIManagerCloseViewEvent>()));
}

// Checks both the announcements and their delivery to an open view that listens for them.
TEST_F(ViewManager, PopupsAnnounceOpeningAndEachStepOfGoingAway) {
  Mediator a("a"), p("p", true);
  Show<ViewA>(a);
  // The cast is valid because ViewA is the first and only view shown so far.
  auto* viewA = static_cast<ViewA*>(mgr->OpenedViews()[0]);
  Hide(viewA);
  Show<ViewA>(a);  // shown again: still one subscription

  Show<PopupView>(p);
  UIView* popup = mgr->OpenedViews().back();
  Hide(popup);
  auto close = std::make_unique<UIEvents::UIManagerCloseViewEvent>();
  close->CloseTarget = popup;
  Send(std::move(close));
  // One true for opening, one false for hiding and another false for closing the popup that was
  // already hidden.
  EXPECT_THAT(popups, ElementsAre(true, false, false));
  // Three announcements give three calls. A second subscription from showing the view again would
  // have made it six.
  EXPECT_EQ(viewA->popupEvents, 3);

  // Non-popup views announce nothing.
  popups.clear();
  Hide(viewA);
  EXPECT_TRUE(popups.empty());
}

TEST_F(ViewManager, BlockEventsSetsTheInputBlock) {
  auto on = Pooled<UIEvents::UIManagerBlockEventsEvent>();
  on->Block = true;
  Send(std::move(on));
  EXPECT_TRUE(mgr->BlockInput());
  // Block is left untouched on this event. If the pool hands back the one used above, its value
  // must have been reset from true to false.
  Send(Pooled<UIEvents::UIManagerBlockEventsEvent>());
  EXPECT_FALSE(mgr->BlockInput());
}

}  // namespace
