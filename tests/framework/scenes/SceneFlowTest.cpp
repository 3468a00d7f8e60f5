// Scene preparation with and without the application manager listening, and
// the application manager's own rules.
#include <gmock/gmock.h>

#include "engine/core/ComponentRegistry.h"
#include "framework/core/AppManager.h"
#include "framework/core/EventManager.h"
#include "framework/core/EventReceiver.h"
#include "framework/scenes/LoadingState.h"
#include "framework/scenes/SceneEvents.h"
#include "framework/scenes/SceneManager.h"
#include "framework/utils/DeviceQuality.h"
#include "tests/support/TestWorld.h"

using namespace TamberGameFramework;
using testing::ElementsAre;

namespace {

// A plain state registered ahead of the loading state, so that there is one to return to when
// loading ends.
struct Other : FSMState {
  Other() : FSMState(NameHash("OTHER")) {}
};

// Records the scene events and the two preparation log lines, in order.
struct Recorder {
  // The receiver collects the events and the log listener adds the two preparation lines to the
  // same list, which makes the order between events and log lines testable.
  EventReceiver receiver;
  std::vector<std::string> order;
  testing_support::LogCapture capture;
  Recorder() {
    for (const char* name : {ScenePrepareStartedEvent::EVENT_NAME, ScenePrepareEndedEvent::EVENT_NAME,
                             SceneDestroyedEvent::EVENT_NAME, SceneStartedEvent::EVENT_NAME}) {
      receiver.SubscribeToEvent(name, [this, name](BaseEvent& e) {
        // An event may carry no scene; then its name is recorded alone. With one, the entry reads
        // like "Scene.Destroyed Old".
        auto* scene = static_cast<SceneEvent&>(e).EventScene;
        order.push_back(std::string(name) + (scene ? " " + scene->SceneName() : ""));
      });
    }
    listener = engine::Debug::AddLogListener([this](const std::string& message, const std::string&, engine::LogType) {
      // Other log messages are ignored. Of the matching ones, the text "started" tells the first
      // line from the second.
      if (message.find("PrepareScene, prepare") != std::string::npos) {
        order.push_back(message.find("started") != std::string::npos ? "started line" : "ended line");
      }
    });
  }
  // The listener writes to order through this object, so it is removed before the members are
  // destroyed.
  ~Recorder() { engine::Debug::RemoveLogListener(listener); }
  engine::LogListenerId listener = 0;
};

struct SceneFlow : testing::Test {
  testing_support::TestWorld t;
  // The event manager is shared through Get(), so it is disposed after each test to keep
  // subscriptions from reaching the next one.
  void TearDown() override { EventManager::Get()->Dispose(); }
};

TEST_F(SceneFlow, PreparationWithoutAListenerReplacesTheSceneInOrder) {
  SceneManager* scenes = SceneManager::Get();
  Scene* old = scenes->CreateScene<Scene>("Old", std::nullopt);
  // Old becomes current before the recorder exists, so the events of this step stay out of the
  // list.
  scenes->ReplaceScene(old);
  Recorder r;
  scenes->PrepareScene(scenes->CreateScene<Scene>("New", std::nullopt));
  // With nobody listening the old scene stays until the new one is prepared: it is destroyed after
  // both log lines, and the end event comes last.
  EXPECT_THAT(r.order, ElementsAre("Scene.PrepareStarted New", "started line", "ended line", "Scene.Destroyed Old",
                                   "Scene.PrepareEnded New"));
}

TEST_F(SceneFlow, PreparationWhileTheApplicationListensShowsTheLoadingSceneInBetween) {
  Recorder r;  // subscribed first: it sees each event as it is sent
  auto* app = engine::SceneObject::Create("App")->AddComponent<AppManager>();
  app->GetFSM()->RegisterState(std::make_shared<Other>());  // the state that asks for the scene
  app->GetFSM()->RegisterState(std::make_shared<LoadingState>());
  SceneManager* scenes = SceneManager::Get();
  scenes->ReplaceScene(scenes->CreateScene<Scene>("Old", std::nullopt));
  // Making Old current sent events too; they are dropped so that the list starts with the
  // preparation.
  r.order.clear();
  scenes->PrepareScene(scenes->CreateScene<Scene>("New", std::nullopt));
  // Here Old goes before the preparation begins, because the loading scene takes its place. That
  // scene is in turn destroyed when New is ready, just before the end event.
  EXPECT_THAT(r.order, ElementsAre("Scene.PrepareStarted New", "Scene.Destroyed Old", "started line", "ended line",
                                   "Scene.Destroyed LoadingScene", "Scene.PrepareEnded New"));
  EXPECT_EQ(scenes->CurrentScene()->SceneName(), "New");
}

TEST_F(SceneFlow, TheLoadingStateIsNeverPushedTwice) {
  auto* app = engine::SceneObject::Create("App")->AddComponent<AppManager>();
  FSM& fsm = *app->GetFSM();
  fsm.RegisterState(std::make_shared<Other>());
  fsm.RegisterState(std::make_shared<LoadingState>());
  // The handler is called directly, with an event that has no scene. The temporary event lives
  // until the end of the statement and so outlasts the call.
  app->HandlePrepareSceneStartedEvent(*std::make_unique<ScenePrepareStartedEvent>());
  app->HandlePrepareSceneStartedEvent(*std::make_unique<ScenePrepareStartedEvent>());
  // Two start events leave one state on the stack; a second push would make it 2, and a single end
  // event would then not lead back to the first state.
  EXPECT_EQ(fsm.StackedCount(), 1u);
  app->HandlePrepareSceneEndedEvent(*std::make_unique<ScenePrepareEndedEvent>());
  EXPECT_EQ(fsm.CurrentState()->ID(), NameHash("OTHER"));
}

TEST_F(SceneFlow, ASceneStartsOnlyWhenTheEngineLoadsExactlyItsName) {
  // Both spellings can be loaded. So when the load of "level" does not start the scene, the
  // comparison of names is the reason and not a missing scene.
  t.world().SetSceneSource([](const std::string& name) -> std::optional<nlohmann::json> {
    if (name == "Level" || name == "level") return nlohmann::json::parse(R"({"objects": []})");
    return std::nullopt;
  });
  SceneManager* scenes = SceneManager::Get();
  Scene* scene = scenes->CreateScene<Scene>("Level", std::nullopt);
  scenes->ReplaceScene(scene);
  EXPECT_FALSE(scene->SceneStarted());
  t.world().LoadSceneNow("level");  // another name
  EXPECT_FALSE(scene->SceneStarted());
  t.Step();  // the requested load of "Level" happens at the start of the frame
  EXPECT_TRUE(scene->SceneStarted());
}

// SystemB derives from SystemA so that the test can ask for a base class of a registered system.
class SystemA : public BaseSystem {};
class SystemB : public SystemA {};

TEST_F(SceneFlow, ApplicationModesAndSubsystemRegistry) {
  testing_support::LogCapture capture;
  EXPECT_EQ(AppManager::GetAppMode(), eAppMode::DEVELOPMENT);  // no application yet
  EXPECT_EQ(AppManager::GetSubsystem<SystemA>(), nullptr);
  auto* app = engine::SceneObject::Create("App")->AddComponent<AppManager>();
  EXPECT_EQ(app->GetAssetSourceType(), int(eAssetSource::FROM_LOCAL));
  app->AppMode = eAppMode::SIMULATION;
  // SIMULATION is reported as PUBLISHMENT. Asking twice shows that the answer does not change with
  // the first read.
  EXPECT_EQ(AppManager::GetAppMode(), eAppMode::PUBLISHMENT);
  EXPECT_EQ(AppManager::GetAppMode(), eAppMode::PUBLISHMENT);
  EXPECT_EQ(app->GetAssetSourceType(), int(eAssetSource::FROM_ASSETBUNDLES));

  AppManager::CreateSubsystem<SystemB>();
  // The duplicate is refused with a log line and an exception, and the first system stays
  // registered, as the count of 1 below shows.
  EXPECT_THROW(AppManager::CreateSubsystem<SystemB>(), engine::Exception);
  EXPECT_TRUE(capture.Contains("##AppManager::CreateSubsystem, duplicated system"));
  EXPECT_EQ(AppManager::GetAllSubsystems().size(), 1u);
  EXPECT_EQ(AppManager::GetSubsystem<SystemA>(false), nullptr);  // exact class only
  // The argument decides how a missing system is reported: false gives null, true throws.
  EXPECT_THROW(AppManager::GetSubsystem<SystemA>(true), engine::Exception);
  AppManager::DeleteSubsystem<SystemB>();
  EXPECT_TRUE(AppManager::GetAllSubsystems().empty());
}

TEST(DeviceQuality, KnownHardwareAndTheScoreTable) {
  struct Case {
    DeviceFacts facts;
    eDeviceQualityLevels expected;
  };
  // The first two rows differ just in the spelling of the name, so the match on it is
  // case-sensitive. Rows four and five differ in one figure, 2000 against 2400, which lifts the
  // score from 11 to 12 and the level from MEDIUM to HIGH. The row with zeros for most figures is
  // HIGH all the same, so its score cannot be what decides.
  const Case cases[] = {
      {{"NVIDIA GeForce GTX", "", "", 800, 1024, 1, 64}, eDeviceQualityLevels::HIGH},
      {{"geforce lowercase", "", "", 800, 1024, 1, 64}, eDeviceQualityLevels::LOW},
      {{"Mali", "ARM", "ARMv8", 2000, 4096, 4, 512}, eDeviceQualityLevels::MEDIUM},  // 2 + 2 + 2 + 3
      {{"Mali", "ARM", "ARMv8", 2000, 6144, 8, 512}, eDeviceQualityLevels::MEDIUM},  // 2 + 3 + 3 + 3
      {{"Mali", "ARM", "ARMv8", 2400, 6144, 8, 512}, eDeviceQualityLevels::HIGH},    // 12
      {{"llvmpipe", "Mesa", "Intel(R) Xeon", 0, 0, 2, 0}, eDeviceQualityLevels::HIGH},
      {{"Adreno", "Qualcomm", "ARMv7", 1400, 2048, 2, 128}, eDeviceQualityLevels::LOW},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyDevice(c.facts), c.expected) << c.facts.graphicsDeviceName;
}

}  // namespace
