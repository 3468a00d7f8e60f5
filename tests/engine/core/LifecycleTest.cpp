// The engine's notification order, deferred destruction and weak references.
#include <gmock/gmock.h>

#include <functional>
#include <utility>

#include "engine/core/EngineSystem.h"
#include "engine/core/Exception.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

using testing::ElementsAre;
using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

// Drives small object trees through frames and compares the exact list of hook calls that Recorder
// components append to a shared log. A test builds its objects, clears the log to drop the setup
// calls, changes one thing, steps the world and reads the log again, so the position of a clear
// decides what an expectation covers. Creation, activation and DestroyImmediate show in the log at
// once, while Start, the update hooks and Destroy wait for a step. This helper drops the entries
// that contain a fragment, for tests where those lines don't matter.
std::vector<std::string> Without(std::vector<std::string> log, const std::string& fragment) {
  std::erase_if(log, [&](const std::string& s) { return s.find(fragment) != std::string::npos; });
  return log;
}

TEST(Lifecycle, NotificationsFollowTheEngineOrder) {
  std::vector<std::string> log;  // outlives the world
  TestWorld t;
  auto* object = engine::SceneObject::Create("A");
  object->AddComponent<Recorder>(&log);
  EXPECT_THAT(log, ElementsAre("r.Awake", "r.OnEnable"));  // at once, inside AddComponent

  // A frame of 0.02 s is exactly one physics step, so FixedUpdate shows up here once. The later
  // frames of 0.001 s are too short to fill a step, which keeps FixedUpdate out of their expected
  // lists.
  t.Step(1, 0.02f);
  EXPECT_THAT(log, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"));

  log.clear();
  object->SetActive(false);
  t.Step(1, 0.001f);
  object->SetActive(true);
  EXPECT_THAT(log, ElementsAre("r.OnDisable", "r.OnEnable"));  // no second Awake or Start

  log.clear();
  engine::SceneObject::Destroy(object);
  EXPECT_TRUE(log.empty());  // deferred to the end of the frame
  t.Step(1, 0.001f);
  // The object still gets its updates in the frame that carries out the request; disabling comes
  // before destruction because it was active until then.
  EXPECT_THAT(log, ElementsAre("r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"));
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
  std::vector<std::string> log;  // outlives the world
  TestWorld t;
  auto* parent = engine::SceneObject::Create("Parent");
  auto* child = engine::SceneObject::Create("Child");
  child->GetTransform().SetParent(&parent->GetTransform());
  parent->SetActive(false);
  // The child is active itself but sits under an inactive parent, so even Awake, which otherwise
  // runs inside AddComponent, is held back.
  child->AddComponent<Recorder>(&log);
  t.Step(3);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child->ActiveInHierarchy());

  parent->SetActive(true);
  // The three earlier frames of 1/60 s gave 0.05 s: two physics steps with 0.01 s left over.
  // Another 0.001 s stays below 0.02 s, so no FixedUpdate appears in the list.
  t.Step(1, 0.001f);
  EXPECT_THAT(log, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
}

// The hierarchy state is kept, not walked: every activation and parent change
// below must show in it and in the notifications at once.
TEST(Lifecycle, HierarchyStateFollowsActivationAndReparenting) {
  std::vector<std::string> log;  // outlives the world
  TestWorld t;
  auto* top = engine::SceneObject::Create("Top");
  auto* middle = engine::SceneObject::Create("Middle");
  auto* leaf = engine::SceneObject::Create("Leaf");
  auto* asleep = engine::SceneObject::Create("Asleep");
  middle->GetTransform().SetParent(&top->GetTransform());
  leaf->GetTransform().SetParent(&middle->GetTransform());
  asleep->SetActive(false);
  leaf->AddComponent<Recorder>(&log);
  // This frame gets Start out of the way, so that the lists below hold nothing but the effects of
  // the hierarchy changes.
  t.Step(1, 0.001f);
  log.clear();

  top->SetActive(false);
  EXPECT_FALSE(middle->ActiveInHierarchy());
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  // Switching the middle off while the top is already off changes nothing for the leaf, and
  // switching the top back on doesn't either. The leaf hears one OnDisable from the first call and
  // one OnEnable from the last, not one per call.
  middle->SetActive(false);
  top->SetActive(true);
  EXPECT_TRUE(top->ActiveInHierarchy());
  EXPECT_FALSE(leaf->ActiveInHierarchy()) << "its own parent is still off";
  middle->SetActive(true);
  EXPECT_TRUE(leaf->ActiveInHierarchy());
  EXPECT_THAT(log, ElementsAre("r.OnDisable", "r.OnEnable"));

  log.clear();
  // Moving under an inactive parent counts as deactivation: OnDisable comes now, the next frame
  // logs nothing, and the move back to the root brings OnEnable. The second move, made after the
  // new parent was switched on, leaves the state as it is and so logs nothing until the frame's
  // updates.
  leaf->GetTransform().SetParent(&asleep->GetTransform());
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  t.Step(1, 0.001f);
  leaf->GetTransform().SetParent(nullptr);
  EXPECT_TRUE(leaf->ActiveInHierarchy());
  asleep->SetActive(true);
  leaf->GetTransform().SetParent(&asleep->GetTransform());
  EXPECT_TRUE(leaf->ActiveInHierarchy());
  t.Step(1, 0.001f);
  EXPECT_THAT(log, ElementsAre("r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"));
}

// Components without per-frame hooks of their own are left out of the frame
// passes; the others keep theirs in order, also when a neighbour goes mid-pass.
TEST(Lifecycle, FramePassesSkipComponentsWithoutHooksAndSurviveRemovals) {
  struct Quiet : engine::Component {};
  std::vector<std::string> log;  // outlives the world
  TestWorld t;
  auto* object = engine::SceneObject::Create("A");
  object->AddComponent<Quiet>();
  auto* first = object->AddComponent<Recorder>(&log, "a");
  object->AddComponent<Quiet>();
  auto* second = object->AddComponent<Recorder>(&log, "b");
  t.Step(1, 0.001f);
  log.clear();
  // The exchange nulls the pointer before the call, so the second frame passes null instead of a
  // component that is gone. In the first frame b is removed while the pass is still ahead of it,
  // hence no b.Update in the list.
  first->onUpdate = [&] { engine::SceneObject::DestroyImmediate(std::exchange(second, nullptr)); };
  t.Step(2, 0.001f);
  EXPECT_THAT(Without(log, "Late"), ElementsAre("a.Update", "b.OnDisable", "b.OnDestroy", "a.Update"));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  std::vector<std::string> log;  // outlives the world
  TestWorld t;
  auto* object = engine::SceneObject::Create("A");
  auto* first = object->AddComponent<Recorder>(&log, "a");
  t.Step(1, 0.001f);
  first->onUpdate = [&] {
    // Clearing the hook from inside itself makes sure b is added once. The running lambda survives
    // this because Recorder calls a copy of it.
    first->onUpdate = nullptr;
    object->AddComponent<Recorder>(&log, "b");
  };
  log.clear();
  t.Step(1, 0.001f);
  // b wakes inside AddComponent, in the middle of a's Update, but is left out of this frame's
  // LateUpdate as well; its Start opens the next frame, ahead of a's Update.
  EXPECT_THAT(log, ElementsAre("a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"));
  log.clear();
  t.Step(1, 0.001f);
  EXPECT_THAT(log, ElementsAre("b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST(Lifecycle, DisabledComponentGetsNoFramesAndStartsWhenEnabled) {
  std::vector<std::string> log;  // outlives the world
  TestWorld t;
  auto* object = engine::SceneObject::Create("A");
  auto* recorder = object->AddComponent<Recorder>(&log);
  // Awake and OnEnable have already run inside AddComponent, so what is still owed is Start. It
  // stays owed through the two frames below and comes after the second OnEnable.
  recorder->SetEnabled(false);
  t.Step(2, 0.001f);
  EXPECT_THAT(log, ElementsAre("r.Awake", "r.OnEnable", "r.OnDisable"));
  log.clear();
  recorder->SetEnabled(true);
  t.Step(1, 0.001f);
  EXPECT_THAT(log, ElementsAre("r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
}

// A start that waited (its component disabled, or its object switched off
// before the start was due) comes when either is switched on again, and the
// waiting ones start before those queued after them.
TEST(Lifecycle, WaitingStartsComeInQueueOrderOnceSwitchedOn) {
  std::vector<std::string> log;  // outlives the world
  TestWorld t;
  auto* first = engine::SceneObject::Create("First");
  auto* disabled = first->AddComponent<Recorder>(&log, "a");
  disabled->SetEnabled(false);
  auto* second = engine::SceneObject::Create("Second");
  second->AddComponent<Recorder>(&log, "b");
  second->SetActive(false);
  t.Step(2, 0.001f);
  // The third component starts in its own frame although a and b were queued earlier: a waiting
  // start doesn't block those behind it. Its Start falls before the clear and must not come again.
  auto* third = engine::SceneObject::Create("Third");
  third->AddComponent<Recorder>(&log, "c");
  t.Step(1, 0.001f);
  log.clear();

  auto* fourth = engine::SceneObject::Create("Fourth");
  fourth->AddComponent<Recorder>(&log, "d");
  // The two are switched on in reverse order, and after d was added, so a, b, d can come only from
  // the order in which they were queued, not from the order of activation.
  second->SetActive(true);
  disabled->SetEnabled(true);
  t.Step(1, 0.001f);
  std::erase_if(log, [](const std::string& s) { return s.find("Start") == std::string::npos; });
  EXPECT_THAT(log, ElementsAre("a.Start", "b.Start", "d.Start"));
}

// A component that starts late (its object switched on later) takes its place
// by attachment in every frame pass, before those attached after it, however
// the starts came; one destroyed in the frame it started leaves no trace.
TEST(Lifecycle, LateStartersRunInAttachmentOrderInEveryPass) {
  std::vector<std::string> log;  // outlives the world
  TestWorld t;
  auto* early = engine::SceneObject::Create("Early");
  early->AddComponent<Recorder>(&log, "a");
  auto* later = engine::SceneObject::Create("Later");
  later->AddComponent<Recorder>(&log, "b");
  later->SetActive(false);
  auto* last = engine::SceneObject::Create("Last");
  last->AddComponent<Recorder>(&log, "c");
  auto* gone = engine::SceneObject::Create("Gone");
  gone->AddComponent<Recorder>(&log, "d");
  gone->SetActive(false);
  t.Step(2, engine::Clock::kFixedDeltaTime);
  log.clear();

  later->SetActive(true);
  t.Step(1, engine::Clock::kFixedDeltaTime);
  std::erase_if(log, [](const std::string& s) { return s.find("Update") == std::string::npos; });
  EXPECT_THAT(log, ElementsAre("a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update", "b.Update", "c.Update",
                               "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"));

  // Started between fixed steps and destroyed before the next one.
  gone->SetActive(true);
  t.Step(1, 0.001f);
  engine::SceneObject::Destroy(gone);
  t.Step(1, 0.001f);
  log.clear();
  t.Step(1, engine::Clock::kFixedDeltaTime);
  std::erase_if(log, [](const std::string& s) { return s.find("Update") == std::string::npos; });
  EXPECT_THAT(log, ElementsAre("a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update", "b.Update", "c.Update",
                               "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"));
}

// A start that waited comes on the frame its component can run, whichever
// way that happens; switching on objects that hold no waiting start (or
// enabling a started component) leaves it waiting.
TEST(Lifecycle, AWaitingStartComesWhenItsComponentCanRunWhateverLetItThrough) {
  struct Case {
    const char* name;
    std::function<void(engine::SceneObject& parent, engine::SceneObject& child, Recorder& waiting)> hold, release;
  };
  const Case cases[] = {
      {"its parent switched on again", [](auto& parent, auto&, auto&) { parent.SetActive(false); },
       [](auto& parent, auto&, auto&) { parent.SetActive(true); }},
      {"moved out from under its switched-off parent", [](auto& parent, auto&, auto&) { parent.SetActive(false); },
       [](auto&, auto& child, auto&) { child.GetTransform().SetParent(nullptr); }},
      {"its own object switched on again", [](auto&, auto& child, auto&) { child.SetActive(false); },
       [](auto&, auto& child, auto&) { child.SetActive(true); }},
      {"enabled again", [](auto&, auto&, auto& waiting) { waiting.SetEnabled(false); },
       [](auto&, auto&, auto& waiting) { waiting.SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;  // outlives the world
    TestWorld t;
    auto* running = engine::SceneObject::Create("Running");
    auto* started = running->AddComponent<Recorder>(&log, "s");
    t.Step(1, 0.001f);
    auto* parent = engine::SceneObject::Create("Parent");
    auto* child = engine::SceneObject::Create("Child");
    child->GetTransform().SetParent(&parent->GetTransform());
    auto* waiting = child->AddComponent<Recorder>(&log, "w");
    c.hold(*parent, *child, *waiting);
    t.Step(1, 0.001f);
    auto* other = engine::SceneObject::Create("Other");
    other->SetActive(false);
    t.Step(1, 0.001f);
    other->SetActive(true);
    started->SetEnabled(false);
    started->SetEnabled(true);
    t.Step(1, 0.001f);
    EXPECT_THAT(log, testing::Not(testing::Contains("w.Start")));

    log.clear();
    c.release(*parent, *child, *waiting);
    t.Step(1, 0.001f);
    EXPECT_THAT(Without(Without(log, "Late"), "Enable"), ElementsAre("w.Start", "s.Update", "w.Update"));
  }
}

// Systems take part in the frame in their order, each in the hooks it has; a
// system made while the systems run joins from the next pass on, and the pass
// under way ends over the systems it began with.
namespace systems {
std::vector<std::string>* log = nullptr;
struct Late final : engine::EngineSystem {
  int Order() const override { return 5; }
  void OnAfterUpdate() override { log->push_back("late.after"); }
  void OnRender() override { log->push_back("late.render"); }
};
struct Joiner final : engine::EngineSystem {
  int Order() const override { return 1; }
  void OnAfterUpdate() override { log->push_back("joiner.after"); }
  void OnEndOfFrame() override { log->push_back("joiner.end"); }
};
struct Maker final : engine::EngineSystem {
  bool make = false;
  void OnFrameBegin() override { log->push_back("maker.begin"); }
  void OnAfterUpdate() override {
    log->push_back("maker.after");
    if (std::exchange(make, false)) engine::World::Current().GetOrAddSystem<Joiner>();
  }
};
struct Quiet final : engine::EngineSystem {};
}  // namespace systems

TEST(Lifecycle, SystemsRunInOrderInTheirOwnHooksAndOnesMadeMidPassJoinTheNextPass) {
  std::vector<std::string> log;  // outlives the world
  systems::log = &log;
  {
    TestWorld t;
    t.world().GetOrAddSystem<systems::Late>();
    t.world().GetOrAddSystem<systems::Quiet>();
    auto& maker = t.world().GetOrAddSystem<systems::Maker>();
    t.Step(1, 0.001f);
    EXPECT_THAT(log, ElementsAre("maker.begin", "maker.after", "late.after", "late.render"));
    log.clear();
    maker.make = true;
    t.Step(1, 0.001f);
    EXPECT_THAT(log, ElementsAre("maker.begin", "maker.after", "late.after", "late.render", "joiner.end"));
    log.clear();
    t.Step(1, 0.001f);
    EXPECT_THAT(log,
                ElementsAre("maker.begin", "maker.after", "joiner.after", "late.after", "late.render", "joiner.end"));
  }
  systems::log = nullptr;
}

TEST(Lifecycle, DestroyingAParentDestroysItsSubtreeAndEmptiesWeakRefs) {
  std::vector<std::string> log;  // outlives the world
  TestWorld t;
  auto* parent = engine::SceneObject::Create("Parent");
  auto* child = engine::SceneObject::Create("Child");
  child->GetTransform().SetParent(&parent->GetTransform());
  auto* recorder = child->AddComponent<Recorder>(&log, "child");
  engine::WeakRef<engine::SceneObject> childRef(child);
  engine::WeakRef<Recorder> recorderRef(recorder);
  // A reference to the base type, made from one to the derived type, has to follow the same
  // component and become empty with it.
  engine::WeakRef<engine::Component> asBase = recorderRef;

  engine::SceneObject::Destroy(parent);
  engine::SceneObject::Destroy(parent);  // twice is harmless
  EXPECT_TRUE(childRef.IsAlive());
  t.Step();
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_FALSE(asBase);
  EXPECT_EQ(recorderRef.Get(), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), "child.OnDestroy"), 1);
  EXPECT_EQ(engine::SceneObject::Find("Child"), nullptr);
  t.Step(2);  // memory is gone by now; the references still read as empty
  EXPECT_FALSE(childRef);
}

TEST(Lifecycle, DestroyImmediateInsideAwakeLeavesNoDanglingObject) {
  std::vector<std::string> log;  // outlives the world
  TestWorld t;
  auto* object = engine::SceneObject::Create("Doomed");
  // Awake runs inside AddComponent, so the hook must be set before the component is handed over.
  // That is why this one is built first and passed as a shared pointer.
  auto recorder = std::make_shared<Recorder>(&log);
  recorder->onAwake = [object] { engine::SceneObject::DestroyImmediate(object); };
  engine::WeakRef<engine::Component> ref(object->AddComponent(recorder));
  // Gives up the test's own share, so the component isn't kept alive from here.
  recorder.reset();
  EXPECT_FALSE(ref);
  // Destruction cuts the wake-up short: OnEnable was not reached, and so there is no OnDisable to
  // match it.
  EXPECT_THAT(log, ElementsAre("r.Awake", "r.OnDestroy"));
  t.Step(2);
  EXPECT_THAT(Without(log, "Update"), ElementsAre("r.Awake", "r.OnDestroy"));
}

TEST(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  std::vector<std::string> log;
  TestWorld t;
  testing_support::LogCapture capture;
  auto* object = engine::SceneObject::Create("A");
  auto* bad = object->AddComponent<Recorder>(&log, "bad");
  object->AddComponent<Recorder>(&log, "good");
  bad->onUpdate = [] { throw std::runtime_error("boom"); };
  t.Step(2, 0.001f);
  // good was added after bad, so its Update lies behind the throw in the same pass. Two exceptions
  // in two frames also show that a component that threw is called again in the next one.
  EXPECT_EQ(std::count(log.begin(), log.end(), "good.Update"), 2);
  EXPECT_EQ(capture.Count(engine::LogType::Exception), 2);
  EXPECT_TRUE(capture.Contains("boom"));
}

// Misuse is the engine's own exception, with its stack and the forgotten step.
TEST(Lifecycle, AskingForTheWorldWhenThereIsNoneSaysWhatWasForgotten) {
  // The check needs a process without a world, so a world left over from another test stops it
  // here.
  ASSERT_EQ(engine::World::CurrentOrNull(), nullptr);
  try {
    engine::World::Current();
    FAIL() << "no world, yet one was answered";
  } catch (const engine::Exception& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("Forgot to create an engine::World?"));
    EXPECT_FALSE(error.StackTrace().empty());
  }
}

TEST(Lifecycle, PauseReachesActiveComponents) {
  std::vector<std::string> log;  // outlives the world
  TestWorld t;
  engine::SceneObject::Create("A")->AddComponent<Recorder>(&log);
  auto* sleeping = engine::SceneObject::Create("B");
  sleeping->AddComponent<Recorder>(&log, "off");
  sleeping->SetActive(false);
  // Drops the setup entries, among them the sleeping object's OnDisable. An "off.Pause" in the
  // list below would mean that a switched-off object was told.
  log.clear();
  t.world().SendApplicationPause(true);
  t.world().SendApplicationPause(false);
  EXPECT_THAT(log, ElementsAre("r.Pause", "r.Resume"));
}

}  // namespace
