// MonoExtension's guard and delayed calls, Base disposal and the assertions.
#include <gmock/gmock.h>

#include "engine/core/Time.h"
#include "framework/core/Base.h"
#include "framework/core/MonoExtension.h"
#include "framework/utils/GeneralUtils.h"
#include "tests/support/TestWorld.h"

using namespace TamberGameFramework;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Checks in which frame a component's delayed work runs, and how errors, disposal and assertions
// behave. Time moves only when a test steps its world, so callbacks made by Note record the frame
// they ran in and the tests compare exact numbers, starting from frame 0. The remaining tests
// cover a hook that throws, the order of release in Base, and what assertions log and throw.
class Probe : public MonoExtension {
 public:
  bool throwOnAwake = false;
  int updates = 0;

 protected:
  void OnAwake() override {
    if (throwOnAwake) throw engine::Exception("awake failed");
  }
  void Update() override { ++updates; }
};

// Member order matters: the world must exist before the probe is created in it, and calls is
// declared first so that it outlives the world and any callback still waiting there.
struct Spine : testing::Test {
  std::vector<long long> calls;  // frame numbers of the delayed calls
  TestWorld t;
  Probe* probe = engine::SceneObject::Create("Probe")->AddComponent<Probe>();
  std::function<void()> Note() {
    return [this] { calls.push_back(engine::Time::FrameCount()); };
  }
};

TEST_F(Spine, DelayActionRunsAtOnceOrAtTheEndOfFrameFPlusN) {
  probe->DelayAction(Note(), 0);
  EXPECT_EQ(calls, std::vector<long long>{0});  // inside the call
  t.Step(2);                                    // now in frame 2
  calls.clear();
  // Asked for in frame 2 with a delay of 2, the call is due in frame 4. One step reaches frame 3,
  // where nothing has run; the next three pass frame 4 and show that it runs only once.
  probe->DelayAction(Note(), 2);
  t.Step(1);
  EXPECT_TRUE(calls.empty());
  t.Step(3);
  EXPECT_EQ(calls, std::vector<long long>{4});
}

TEST_F(Spine, DelayTimeActionOfZeroWaitsForALaterFrame) {
  // Unlike a delay of zero frames, zero seconds still waits for the next frame.
  probe->DelayTimeAction(Note(), 0.0f);
  EXPECT_TRUE(calls.empty());
  t.Step();
  EXPECT_EQ(calls, std::vector<long long>{1});
}

TEST_F(Spine, ConditionActionWithoutConditionOrDelaysRunsInsideTheCall) {
  probe->ConditionAction(nullptr, Note(), 0.0f, 0.0f);
  EXPECT_EQ(calls, std::vector<long long>{0});
}

TEST_F(Spine, ConditionActionWaitsItsDelaysAroundTheCondition) {
  bool ready = false;
  probe->ConditionAction([&] { return ready; }, Note(), 0.1f, 0.1f);
  // Thirty steps are well past the first 0.1 s, so from here on only the condition holds the call
  // back.
  t.Step(30);
  EXPECT_TRUE(calls.empty());
  ready = true;
  t.Step(30);
  ASSERT_EQ(calls.size(), 1u);
  // The second 0.1 s takes 6 frames and starts once the condition is seen true in frame 31, which
  // gives frame 37.
  EXPECT_EQ(calls[0], 30 + 1 + 6);  // seen ready next frame, then 0.1 s more
}

TEST_F(Spine, DelayHideDeactivatesAtTheEndOfTheFrameAndStopsWithItsComponent) {
  auto* target = engine::SceneObject::Create("Target");
  bool hidden = false;
  probe->DelayHide(target, [&] { hidden = true; });
  EXPECT_TRUE(target->ActiveSelf());
  t.Step();
  EXPECT_FALSE(target->ActiveSelf());
  EXPECT_TRUE(hidden);

  auto handle = probe->DelayTimeAction(Note(), 1.0f);
  engine::SceneObject::Destroy(&probe->GetSceneObject());
  // At 6 frames per 0.1 s the call would be due after about 60 steps, so 90 show that it was
  // cancelled. The handle counts as finished although the callback never ran.
  t.Step(90);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(handle.IsFinished());
}

TEST(Guard, AThrowingHookIsLoggedAndTheComponentLivesOn) {
  TestWorld t;
  LogCapture capture;
  auto* object = engine::SceneObject::Create("G");
  auto probe = std::make_shared<Probe>();
  // The flag must be set before AddComponent, which runs the Awake hook; that is why the component
  // is made separately.
  probe->throwOnAwake = true;
  object->AddComponent(probe);
  t.Step(2);
  // Two steps give two updates, so the failed Awake did not disable the component.
  EXPECT_EQ(probe->updates, 2);
  ASSERT_EQ(capture.Count(engine::LogType::Error), 1);
  const auto& record = capture.Records().back();
  EXPECT_THAT(record.message, testing::StartsWith("<Exception> [Description]: awake failed \n[StackTrace]: "));
  EXPECT_THAT(record.message, testing::HasSubstr("MonoExtension::Awake"));  // a readable stack
}

TEST(BaseDispose, ReleasesOnceInOrder) {
  struct Counted : Base {
    std::vector<std::string>* log;
    explicit Counted(std::vector<std::string>* l) : log(l) {}
    void DisposeManaged() override { log->push_back("managed"); }
    void DisposeUnmanaged() override { log->push_back("unmanaged"); }
  };
  std::vector<std::string> log;
  Counted a(&log);
  a.Dispose();
  // The second call must do nothing, or both entries would appear twice in the log.
  a.Dispose();
  EXPECT_EQ(log, (std::vector<std::string>{"managed", "unmanaged"}));
  EXPECT_TRUE(a.IsDisposed());
  log.clear();
  Counted b(&log);
  // Passing false skips the managed part and runs only the unmanaged one.
  b.Dispose(false);
  EXPECT_EQ(log, std::vector<std::string>{"unmanaged"});
}

TEST(Assert, LogsTheMessageWithAHashAndThrowsIt) {
  LogCapture capture;
  EXPECT_NO_THROW(GeneralUtils::Assert(true, "abc"));
  EXPECT_TRUE(capture.Records().empty());
  try {
    GeneralUtils::Assert(false, "abc");
    FAIL() << "no throw";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "abc");
  }
  ASSERT_EQ(capture.Records().size(), 1u);
  // The "#" is added for the log only; the exception carries the bare text. The entry is a plain
  // log, not an error.
  EXPECT_EQ(capture.Records()[0].message, "#abc");
  EXPECT_EQ(capture.Records()[0].type, engine::LogType::Log);
}

TEST(Assert, NullChecksAnswerTheValueOrThrowWithoutLogging) {
  LogCapture capture;
  int value = 3;
  // The pointer form returns its argument, so a check can be wrapped around an expression in
  // place.
  EXPECT_EQ(GeneralUtils::Assert(&value), &value);
  int* none = nullptr;
  EXPECT_THROW(GeneralUtils::Assert(none, "missing"), engine::Exception);
  try {
    GeneralUtils::Assert(5);
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "The target type of Assertion should not be a value type.");
  }
  EXPECT_TRUE(capture.Records().empty());
}

}  // namespace
