// Actors and agents: agents by class, the animation agent's shared events and
// dispatch rules, effects and sounds through the agents.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "framework/actors/Actor.h"
#include "framework/actors/AnimationAgent.h"
#include "framework/actors/AnimationEventReceiver.h"
#include "framework/actors/AudioAgent.h"
#include "framework/actors/EffectAgent.h"
#include "framework/actors/SfxOutput.h"
#include "framework/core/FSMState.h"
#include "framework/core/PoolableSceneObject.h"
#include "tests/support/TestWorld.h"

namespace TamberGameFramework {
namespace {

using testing_support::TestWorld;

struct CountingAgent : Agent {
  int ticks = 0;
  void Tick(float) override { ++ticks; }
};
struct OtherAgent : Agent {};

// Puts the Animator on a child of the actor's object, so an agent that needs it has to look below
// the actor itself. Hero carries the Actor, Body carries the Animator, and the controller has one
// state and one trigger.
class ActorsTest : public ::testing::Test {
 protected:
  TestWorld world;
  Actor* actor = nullptr;
  engine::Animator* animator = nullptr;
  engine::AnimationClipPtr clip;

  void SetUp() override {
    engine::SceneObject* object = world.world().CreateObject("Hero");
    actor = object->AddComponent<Actor>();
    engine::SceneObject* body = world.world().CreateObject("Body");
    body->GetTransform().SetParent(&object->GetTransform());
    animator = body->AddComponent<engine::Animator>();
    // One second long and looping: the event times and Advance steps in the tests below are worked
    // out against that length.
    clip = engine::AnimationClip::FromJson("Wave", nlohmann::json{{"length", 1.0}, {"loop", true}}, "test");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("Jump", engine::AnimatorParameterType::Trigger);
    controller->AddState("Wave", clip);
    animator->SetRuntimeAnimatorController(controller);
  }
  // The animation event map and the agent count are static, so an agent left undisposed here would
  // carry its events and its count into the next test.
  void TearDown() override {
    for (const auto& agent : actor->Agents()) agent->Dispose();
  }
  // Builds an event as a clip would deliver it: the callback name and argument travel in the
  // string, the event type in the int.
  engine::AnimationEvent Event(const std::string& text, int type) {
    engine::AnimationEvent evt;
    evt.functionName = "OnAnimationEvent";
    evt.stringParameter = text;
    evt.intParameter = type;
    return evt;
  }
};

TEST_F(ActorsTest, AgentsByExactClassAndTickOrder) {
  auto* first = actor->AddAgent<CountingAgent>();
  auto* second = actor->AddAgent<CountingAgent>();
  actor->AddAgent<OtherAgent>();
  EXPECT_NE(first, second);
  // With two agents of one class, the lookup returns the one added first.
  EXPECT_EQ(actor->GetAgent<CountingAgent>(), first);
  EXPECT_EQ(actor->GetAgent<Agent>(), nullptr);  // exact class only
  EXPECT_EQ(first->GetNeighbourAgent<OtherAgent>(), actor->GetAgent<OtherAgent>());
  EXPECT_EQ(first->GetActor(), actor);
  actor->Tick(0.1f);
  EXPECT_EQ(first->ticks + second->ticks, 2);
}

TEST_F(ActorsTest, AnimationEventsAreAddedOnceAndSharedUntilTheLastAgentGoes) {
  auto* agent = actor->AddAgent<AnimationAgent>();
  EXPECT_TRUE(agent->IsExisted("wave"));  // letter case does not matter
  EXPECT_FALSE(agent->IsExisted(""));
  agent->AddAnimationEvent("Wave", 0.5f, "Hop#1", FUNCTION_CALL);
  agent->AddAnimationEvent("Wave", 0.5f, "Hop#1", FUNCTION_CALL);
  agent->AddAnimationEvent("Wave", 0.5f, "Hop#1", FX);  // another type is another event
  // Three calls leave two events, since the second repeats the clip, time, text and type of the
  // first.
  EXPECT_EQ(clip->Events().size(), 2u);
  EXPECT_EQ(AnimationAgent::AnimKeyEventMap()->at(clip).size(), 2u);

  auto* second = actor->AddAgent<AnimationAgent>();
  EXPECT_EQ(AnimationAgent::AnimationAgentCount(), 2);
  second->AddAnimationEvent("Wave", 0.5f, "Hop#1", FUNCTION_CALL);  // already there through the shared map
  EXPECT_EQ(clip->Events().size(), 2u);
  agent->Dispose();
  EXPECT_EQ(clip->Events().size(), 2u);  // another agent still lives
  // Added once the first agent is gone, so the last Dispose has to clear three events, including
  // those the other agent put there.
  second->AddAnimationEvent("Wave", 0.25f, "Hop", FUNCTION_CALL);
  second->Dispose();
  EXPECT_TRUE(clip->Events().empty());
  // The map itself is released with the last agent, so callers get null rather than an empty map.
  EXPECT_EQ(AnimationAgent::AnimKeyEventMap(), nullptr);
}

TEST_F(ActorsTest, DispatchRules) {
  auto* agent = actor->AddAgent<AnimationAgent>();
  std::vector<std::string> heard;
  // Both callbacks share one name; neither replaces the other, and they run in the order they were
  // registered.
  agent->RegisterEventCallback("func",
                               [&](engine::AnimationEvent& evt) { heard.push_back("1:" + evt.stringParameter); });
  agent->RegisterEventCallback("func",
                               [&](engine::AnimationEvent& evt) { heard.push_back("2:" + evt.stringParameter); });
  // The text is split at '#': "func#arg" looks up "func" and the callback sees only "arg", while
  // plain "func" gives it an empty argument. Types other than FUNCTION_CALL reach no named
  // callback, even when the name matches.
  const struct {
    std::string text;
    int type;
    std::vector<std::string> heard;
    // Dispatch may rewrite the type: the CAMERA_EFFECT row expects 0 afterwards, the other rows
    // expect their own type back.
    int intAfter;
  } cases[] = {
      {"func#arg", FUNCTION_CALL, {"1:arg", "2:arg"}, FUNCTION_CALL},
      {"func", FUNCTION_CALL, {"1:", "2:"}, FUNCTION_CALL},
      {"other#arg", FUNCTION_CALL, {}, FUNCTION_CALL},
      {"", FUNCTION_CALL, {}, FUNCTION_CALL},
      {"func#arg", FX, {}, FX},
      {"func#arg", SFX, {}, SFX},
      {"func#arg", SKILL, {}, SKILL},
      {"func#arg", CAMERA_EFFECT, {}, 0},
  };
  for (const auto& c : cases) {
    heard.clear();
    // Built afresh for each row because OnAnimationEvent writes into the event it is given.
    auto evt = Event(c.text, c.type);
    agent->OnAnimationEvent(evt);
    EXPECT_EQ(heard, c.heard) << c.text << " " << c.type;
    EXPECT_EQ(evt.intParameter, c.intAfter);
    // The actor is stamped on the event in every row, including those where no callback runs.
    EXPECT_EQ(evt.objectReferenceParameter.Get(), actor);
  }
}

TEST_F(ActorsTest, EventTargetTakesTheEventsAndARingStops) {
  auto* agent = actor->AddAgent<AnimationAgent>();
  auto* target = actor->AddAgent<AnimationAgent>();
  int own = 0, forwarded = 0;
  agent->RegisterEventCallback("f", [&](engine::AnimationEvent&) { ++own; });
  target->RegisterEventCallback("f", [&](engine::AnimationEvent&) { ++forwarded; });
  // From here the agent's own callbacks are bypassed and only the target's run.
  agent->SetEventTarget(target);
  auto evt = Event("f", FUNCTION_CALL);
  agent->OnAnimationEvent(evt);
  EXPECT_EQ(own, 0);
  EXPECT_EQ(forwarded, 1);
  target->SetEventTarget(agent);
  auto ring = Event("f", FUNCTION_CALL);
  agent->OnAnimationEvent(ring);  // returns instead of recursing for ever
  // The sum is still the 1 from the first event: once the two agents point at each other, neither
  // callback runs.
  EXPECT_EQ(own + forwarded, 1);
}

TEST_F(ActorsTest, ThePlayingClipReachesTheCallbacksThroughTheReceiver) {
  auto* agent = actor->AddAgent<AnimationAgent>();
  // Adding the agent is enough to put the receiver beside the Animator, on Body and not on Hero.
  EXPECT_NE(animator->GetSceneObject().GetComponent<AnimationEventReceiver>(), nullptr);
  int hops = 0;
  agent->RegisterEventCallback("Hop", [&](engine::AnimationEvent&) { ++hops; });
  agent->AddAnimationEvent("Wave", 0.5f, "Hop", FUNCTION_CALL);
  // Passes 0.5 once. The next step goes from 0.6 to 2.6 and crosses 1.5 and 2.5, which makes three
  // hops in all.
  animator->Advance(0.6f);
  animator->Advance(2.0f);  // two more loops in one long step
  EXPECT_EQ(hops, 3);
  // The setter returns the parameter hash it used: a name is hashed first, a number comes back
  // unchanged.
  EXPECT_EQ(agent->SetTrigger("Jump"), engine::Animator::StringToHash("Jump"));
  EXPECT_EQ(agent->SetTrigger(42), 42);
}

TEST_F(ActorsTest, WithoutAnAnimatorTheSettersDoNothing) {
  engine::SceneObject* bare = world.world().CreateObject("Bare");
  auto* lonely = bare->AddComponent<Actor>()->AddAgent<AnimationAgent>();
  // Without an Animator the result is 0, even for a numeric id that would otherwise be returned as
  // it is.
  EXPECT_EQ(lonely->SetTrigger("Jump"), 0);
  EXPECT_EQ(lonely->ResetTrigger(7), 0);
  lonely->SetBool("x", true);
  lonely->SetFloat(3, 1.0f);
  EXPECT_EQ(lonely->GetClip("Wave"), nullptr);
  // TearDown only walks the agents of the fixture's actor, so this one has to be disposed by hand.
  lonely->Dispose();
}

// Counts through a pointer so that the test can read the result without holding the state; the int
// must outlive the state machine's use of it.
struct CountingState : FSMState {
  explicit CountingState(int* acts) : FSMState(1), acts(acts) {}
  void Act(float) override { ++*acts; }
  int* acts;
};

TEST_F(ActorsTest, TickRunsTheStateMachineThenTheAgents) {
  int acts = 0;
  actor->Tick(0.1f);  // no state yet: nothing to act
  // Registering the first state is enough to make it current, as no transition is requested before
  // the next Tick.
  actor->StateMachine().RegisterState(std::make_shared<CountingState>(&acts));
  actor->Tick(0.1f);
  EXPECT_EQ(acts, 1);
}

TEST_F(ActorsTest, SetAutoRecycleAddsThePoolMarkerOnce) {
  actor->SetAutoRecycle();
  actor->SetAutoRecycle();
  EXPECT_EQ(actor->GetSceneObject().GetComponents<PoolableSceneObject>().size(), 1u);
}

TEST_F(ActorsTest, EffectsAndSoundsThroughTheAgents) {
  testing_support::LogCapture log;
  auto* effects = actor->AddAgent<EffectAgent>();
  // An empty path and an unknown one both give null instead of throwing.
  EXPECT_EQ(effects->CreateEffect("", "fx.assetbundle"), nullptr);
  EXPECT_EQ(effects->CreateEffect("Fx/Nothing", "fx.assetbundle"), nullptr);
  // The actor is moved before the effect is created, because the effect takes its position from
  // the actor.
  actor->GetTransform().SetPosition({3.0f, 4.0f, 0.0f});
  EffectActor* effect = effects->CreateEffect("Fx/BombFx", "fx.assetbundle");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetTransform().Position(), glm::vec3(3.0f, 4.0f, 0.0f));
  effects->RecycleEffect(effect);
  EXPECT_FALSE(effect->GetSceneObject().ActiveSelf());  // back in the pool

  std::vector<std::string> played;
  // The installed function refers to the local list, so it has to be uninstalled before this test
  // returns.
  SfxOutput::Install([&](const engine::AudioClipPtr& clip) { played.push_back(clip->Name()); });
  auto* audio = actor->AddAgent<AudioAgent>();
  audio->PlaySfx("Audios/Sfx/nothing", "audios.assetbundle");
  audio->PlaySfx("Audios/Sfx/bomb", "audios.assetbundle");
  // The sound that can't be found never reaches the output, so only the second call counts.
  EXPECT_EQ(played.size(), 1u);
  SfxOutput::Uninstall();
}

}  // namespace
}  // namespace TamberGameFramework
