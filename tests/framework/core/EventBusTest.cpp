// The event bus: delivery order over the live list, pushed events, pooling.
#include <gmock/gmock.h>

#include "framework/core/EventManager.h"
#include "framework/core/EventReceiver.h"
#include "framework/core/NameHash.h"
#include "framework/core/PoolManager.h"
#include "tests/support/TestWorld.h"

using namespace TamberGameFramework;
using testing::ElementsAre;

namespace {

// Checks the event bus by subscribing EventReceiver objects whose callbacks append to one calls
// list, then comparing that list after each send. Sending hands over ownership of the event and
// delivers before it returns, while pushed events wait until they are popped. The pool tests
// follow the event object afterwards, because a delivered event becomes idle in PoolManager. Each
// test gets its own world and receivers.
class StartEvent : public BaseEvent {
 public:
  static constexpr const char* EVENT_NAME = "Game.Start";
  StartEvent() : BaseEvent(EVENT_NAME) {}
  int payload = 0;
  // The pool reuse test depends on this reset: it sends an event with payload 5 and expects 0 from
  // the next Spawn.
  void OnReuse() override { payload = 0; }
};

class Labelled : public BaseEvent {
 public:
  Labelled() : BaseEvent("Test.Labelled") {}
  std::string label;
};

std::unique_ptr<Labelled> MakeLabelled(const std::string& label) {
  auto e = std::make_unique<Labelled>();
  e->label = label;
  return e;
}

struct Bus : testing::Test {
  testing_support::TestWorld t;
  EventReceiver a, b, c;
  std::vector<std::string> calls;
  // TearDown runs before the fixture's members are destroyed, so the bus is disposed while the
  // receivers and the world still exist.
  void TearDown() override { EventManager::Get()->Dispose(); }
};

TEST(NameHash, KnownVectors) {
  EXPECT_EQ(NameHash("abc"), 1099313834);
  EXPECT_EQ(NameHash("LOADING"), 696149830);
  // The hash is signed, so a name can give a negative number; code that needs positive ids must
  // check for that.
  EXPECT_EQ(NameHash("SPLASH"), -703971723);
  EXPECT_EQ(NameHash(std::string("ab\0cd", 5)), NameHash("ab"));  // stops at the first 0 unit
  EXPECT_NE(NameHash("Game.Start"), NameHash("Game.Restart"));
}

TEST_F(Bus, DeliversInSubscriptionOrderIncludingLateSubscribers) {
  a.SubscribeToEvent("Game.Start", [&](BaseEvent&) {
    calls.push_back("a");
    // c joins while Game.Start is being delivered and is still reached in the same send. The test
    // sends once because a second send would subscribe c again and throw as a duplicate.
    c.SubscribeToEvent("Game.Start", [&](BaseEvent&) { calls.push_back("c"); });
  });
  b.SubscribeToEvent("Game.Start", [&](BaseEvent&) { calls.push_back("b"); });
  a.SendEvent(std::make_unique<StartEvent>());
  EXPECT_THAT(calls, ElementsAre("a", "b", "c"));
}

TEST_F(Bus, UnsubscribingDuringDeliverySkipsTheNextOneThisTimeOnly) {
  a.SubscribeToEvent("Game.Start", [&](BaseEvent&) {
    calls.push_back("a");
    // Removing a, at index 0, moves b into its place while delivery goes on to index 1, which now
    // holds c. The second send walks b and c normally.
    a.UnsubscribeFromEvent("Game.Start");
  });
  b.SubscribeToEvent("Game.Start", [&](BaseEvent&) { calls.push_back("b"); });
  c.SubscribeToEvent("Game.Start", [&](BaseEvent&) { calls.push_back("c"); });
  a.SendEvent(std::make_unique<StartEvent>());
  EXPECT_THAT(calls, ElementsAre("a", "c"));
  calls.clear();
  a.SendEvent(std::make_unique<StartEvent>());
  EXPECT_THAT(calls, ElementsAre("b", "c"));
}

TEST_F(Bus, DuplicateSubscriptionThrowsAndKeepsTheFirst) {
  testing_support::LogCapture capture;
  a.SubscribeToEvent("Game.Start", [&](BaseEvent&) { calls.push_back("first"); });
  // A duplicate means the same receiver with the same event name; different receivers may share a
  // name, as the other tests do.
  EXPECT_THROW(a.SubscribeToEvent("Game.Start", [&](BaseEvent&) { calls.push_back("second"); }), engine::Exception);
  EXPECT_TRUE(capture.Contains("##MonoEvent::SubscribeToEvent, duplicated subscribement!"));
  a.SendEvent(std::make_unique<StartEvent>());
  EXPECT_THAT(calls, ElementsAre("first"));
  a.UnsubscribeFromEvent("Game.Start");
  EXPECT_NO_THROW(a.SubscribeToEvent("Game.Start", [](BaseEvent&) {}));
}

TEST_F(Bus, UnsubscribeFromAllLeavesOthersInOrder) {
  for (const char* name : {"Game.Start", "Test.Labelled"}) {
    a.SubscribeToEvent(name, [&](BaseEvent&) { calls.push_back("a"); });
    b.SubscribeToEvent(name, [&](BaseEvent&) { calls.push_back("b"); });
    c.SubscribeToEvent(name, [&](BaseEvent&) { calls.push_back("c"); });
  }
  // b sits in the middle of both lists, so its removal must close the gap without swapping a and
  // c.
  b.UnsubscribeFromAllEvents();
  a.SendEvent(std::make_unique<StartEvent>());
  a.SendEvent(MakeLabelled("x"));
  EXPECT_THAT(calls, ElementsAre("a", "c", "a", "c"));
}

TEST_F(Bus, PushedEventsArriveNewestFirst) {
  a.SubscribeToEvent("Test.Labelled", [&](BaseEvent& e) { calls.push_back(static_cast<Labelled&>(e).label); });
  a.PushEvent(MakeLabelled("A"));
  a.PushEvent(MakeLabelled("B"));
  a.PushEvent(MakeLabelled("C"));
  EXPECT_TRUE(calls.empty());
  // Pushing stored the events without calling anyone; popping takes them from the end, so C comes
  // out before A.
  a.PopAllEvents();
  EXPECT_THAT(calls, ElementsAre("C", "B", "A"));
  EXPECT_THROW(a.PopEvent(), engine::Exception);
}

TEST_F(Bus, SentEventsGoBackToThePoolEvenWithoutSubscribers) {
  PoolManager* pool = PoolManager::Get();
  auto evt = pool->Spawn<StartEvent>();
  evt->payload = 5;
  // The address is kept because evt is empty after the move; it serves to recognise the same
  // object later.
  StartEvent* raw = evt.get();
  a.SendEvent(std::move(evt));
  EXPECT_EQ(pool->IdleCount(typeid(StartEvent)), 1u);
  auto again = pool->Spawn<StartEvent>();
  EXPECT_EQ(again.get(), raw);
  EXPECT_EQ(again->payload, 0);  // reset by OnReuse
}

TEST_F(Bus, ACallbackExceptionStopsDeliveryAndReachesTheSender) {
  a.SubscribeToEvent("Game.Start", [&](BaseEvent&) { throw engine::Exception("handler failed"); });
  b.SubscribeToEvent("Game.Start", [&](BaseEvent&) { calls.push_back("b"); });
  EXPECT_THROW(a.SendEvent(std::make_unique<StartEvent>()), engine::Exception);
  EXPECT_TRUE(calls.empty());
  // The exception leaves before the event is handed back, so the pool gains no idle StartEvent.
  EXPECT_EQ(PoolManager::Get()->IdleCount(typeid(StartEvent)), 0u);
}

TEST_F(Bus, AReceiverThatGoesAwayTakesItsCallbacksWithIt) {
  {
    // Its destructor at the end of the block removes the subscription, with no explicit
    // unsubscribe call.
    EventReceiver shortLived;
    shortLived.SubscribeToEvent("Game.Start", [&](BaseEvent&) { calls.push_back("gone"); });
  }
  a.SendEvent(std::make_unique<StartEvent>());
  EXPECT_TRUE(calls.empty());
}

}  // namespace
