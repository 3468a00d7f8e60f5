// The animation system: curve keys, events crossed once (also across long
// frames and loops), and the controller's parameters and transitions.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing_support::LogCapture;
using testing_support::TestWorld;

// Answers only "Hit" and notes its string parameter. Any other function name returns false, which
// is how the "Nobody" event further down ends up without a receiver.
struct Recorder : Component, IAnimationEventReceiver {
  std::vector<std::string> names;
  bool ReceiveAnimationEvent(AnimationEvent& evt) override {
    if (evt.functionName != "Hit") return false;
    names.push_back(evt.stringParameter);
    return true;
  }
};

// The parse throws on malformed JSON, so a typing slip in a test's clip shows up as an exception
// and not as an empty clip.
AnimationClipPtr Clip(const char* json) { return AnimationClip::FromJson("clip", nlohmann::json::parse(json), "test"); }

TEST(AnimationCurveTest, LinearAndSteppedKeys) {
  // The keys go in out of time order, so the curve has to sort them. A segment follows the mode of
  // the key it starts from: 0 to 1 is linear, so 0.5 gives 5, while 1 to 2 is stepped, so 1.99
  // still gives 10 and 2 gives 20. Outside the keys the nearest end holds: -1 gives 0 and 3 gives
  // 20.
  AnimationCurve curve;
  curve.AddKey({1.0f, glm::vec4(10.0f), KeyInterpolation::Stepped});
  curve.AddKey({0.0f, glm::vec4(0.0f), KeyInterpolation::Linear});
  curve.AddKey({2.0f, glm::vec4(20.0f), KeyInterpolation::Linear});
  const struct {
    float time, value;
  } cases[] = {{-1, 0}, {0, 0}, {0.5f, 5}, {1, 10}, {1.5f, 10}, {1.99f, 10}, {2, 20}, {3, 20}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.time).x, c.value) << c.time;
}

TEST(AnimationClipTest, EventsCrossedOncePerPass) {
  auto once = Clip(R"({"length": 1, "events": [{"time": 0, "functionName": "Hit", "stringParameter": "a"},
                                                {"time": 0.5, "functionName": "Hit", "stringParameter": "b"}]})");
  auto looping = Clip(R"({"length": 1, "loop": true,
                          "events": [{"time": 0.5, "functionName": "Hit", "stringParameter": "b"}]})");
  // A span leaves out its start and includes its end, so 0.49 to 0.5 fires the event at 0.5 and
  // 0.5 to 0.6 does not fire it again. That is why entry starts just below zero. In the loop, 0 to
  // 3.2 crosses 0.5, 1.5 and 2.5, which makes three, and 0.6 to 1.4 lies between two crossings.
  const struct {
    AnimationClipPtr clip;
    double from, to;
    std::size_t count;
  } cases[] = {
      {once, -1e-9, 0.1, 1},  // time 0 fires on entry
      {once, 0.0, 0.49, 0},   {once, 0.49, 0.5, 1},   {once, 0.5, 0.6, 0},
      {once, 0.1, 100.0, 1},   // a long frame fires each event once
      {once, 2.0, 3.0, 0},     // after the end of a clip that does not loop
      {looping, 0.0, 3.2, 3},  // each loop crossed fires again
      {looping, 0.6, 1.4, 0}, {looping, 1.4, 1.5, 1}, {looping, 0.6, 0.6, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.clip->EventsCrossed(c.from, c.to).size(), c.count) << c.from << "→" << c.to;
}

class AnimatorTest : public ::testing::Test {
 protected:
  TestWorld world;
  SceneObject* object = nullptr;
  Animator* animator = nullptr;
  Recorder* recorder = nullptr;

  void SetUp() override {
    object = world.world().CreateObject("Actor");
    // The renderer sits on a child, so that a curve with the path "Body" has to find it from the
    // animator's object.
    SceneObject* child = world.world().CreateObject("Body");
    child->GetTransform().SetParent(&object->GetTransform());
    child->AddComponent<SpriteRenderer>();
    // The recorder shares the animator's object, where it receives the clip's events.
    recorder = object->AddComponent<Recorder>();
    animator = object->AddComponent<Animator>();
    // The states have no clips, so these tests see the transitions alone. Run to Dash needs both
    // of its conditions, and the "any" transition can leave from whichever state is current.
    auto controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Fast", "type": "bool"},
                     {"name": "Count", "type": "int"}, {"name": "Speed", "type": "float", "default": 0.5}],
      "defaultState": "Idle",
      "states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Dash"}, {"name": "Back"}],
      "transitions": [
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Go", "mode": "if"}]},
        {"from": "Run", "to": "Dash", "conditions": [{"parameter": "Fast", "mode": "if"},
                                                     {"parameter": "Speed", "mode": "greater", "threshold": 1}]},
        {"from": "any", "to": "Back", "conditions": [{"parameter": "Count", "mode": "equals", "threshold": 3}]},
        {"from": "Back", "to": "Idle", "hasExitTime": true, "exitTime": 2}]})"),
                                                   "test");
    animator->SetRuntimeAnimatorController(controller);
  }
};

TEST_F(AnimatorTest, ParametersDriveTheStates) {
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
  animator->SetTrigger("Go");
  animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Run");
  EXPECT_FALSE(animator->GetTrigger("Go"));  // taken by the transition
  animator->SetBool("Fast", true);
  animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Run");  // Speed is not above 1 yet
  animator->SetFloat("Speed", 2.0f);
  animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Dash");
  animator->SetInteger("Count", 3);
  animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Back");
  // Count has to leave 3 first, or the "any" transition would still hold and could pull the
  // machine into Back again.
  animator->SetInteger("Count", 0);
  animator->Advance(1.5f);
  EXPECT_EQ(animator->CurrentStateName(), "Back");  // its exit time is 2 loops of 1 s
  // 1.5 s and 0.6 s make 2.1 s, past the exit time of 2. The step of zero length that follows
  // gives the transitions one more check without adding time.
  animator->Advance(0.6f);
  animator->Advance(0.0f);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownParametersWarnAndChangeNothing) {
  LogCapture log;
  // The warning count of 2 is one for this call and one for the unknown name. Staying in Idle
  // shows that the mistyped call did not set the trigger either.
  animator->SetBool("Go", true);  // a trigger, not a bool
  animator->SetTrigger("Nope");
  animator->Advance(0.1f);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_EQ(log.Count(LogType::Warning), 2);
}

TEST_F(AnimatorTest, ClipDrivesTransformsColourAndEventsEachFrame) {
  auto clip = Clip(R"({"length": 1, "loop": true,
    "curves": [{"property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]},
               {"path": "Body", "property": "color", "interpolation": "stepped",
                "keys": [{"time": 0, "value": [1, 0, 0, 1]}, {"time": 0.5, "value": [0, 0, 1, 1]}]}],
    "events": [{"time": 0.25, "functionName": "Hit", "stringParameter": "x"},
               {"time": 0.75, "functionName": "Nobody"}]})");
  auto controller = std::make_shared<AnimatorController>();
  // The only state added, and no default is named, so the animator has to start in it.
  controller->AddState("Play", clip);
  animator->SetRuntimeAnimatorController(controller);
  LogCapture log;
  // At a quarter of the way from 0 to 4 the position is 1. The event at 0.25 lies on the end of
  // the span and has fired once.
  world.Step(15, 1.0f / 60.0f);  // 0.25 s
  EXPECT_NEAR(object->GetTransform().LocalPosition().x, 1.0f, 1e-3f);
  EXPECT_EQ(recorder->names.size(), 1u);
  auto* body = object->GetTransform().Find("Body")->GetSceneObject().GetComponent<SpriteRenderer>();
  EXPECT_FLOAT_EQ(body->GetColor().r, 1.0f);
  animator->Advance(0.5f);  // to 0.75 s: the stepped colour switched
  EXPECT_FLOAT_EQ(body->GetColor().b, 1.0f);
  EXPECT_TRUE(log.Contains("'Nobody'"));  // no receiver answered
  // From 0.75 s this runs to 3.25 s and crosses "Hit" at 1.25, 2.25 and 3.25, so the one name
  // recorded before becomes four.
  animator->Advance(2.5f);                // a long frame over loops 1..3 (longer than the world lets a frame be)
  EXPECT_EQ(recorder->names.size(), 4u);
}

}  // namespace
}  // namespace engine
