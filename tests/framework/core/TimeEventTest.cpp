// Timed events: when they fire, how they repeat, real against game time.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "framework/core/PoolManager.h"
#include "framework/core/TimeEventManager.h"
#include "tests/support/TestWorld.h"

using namespace TamberGameFramework;

namespace {

// Registers timed events and records the frame number of each firing, so the tests can compare
// exact frames. The manager owns the events and checks them as the world is stepped, with separate
// lists for real and game time. Tests step once before registering, because the first frame starts
// the manager.
struct Timed : testing::Test {
  testing_support::TestWorld t;
  TimeEventManager* manager = TimeEventManager::Get();
  std::vector<long long> fired;

  // The returned pointer is a handle for unregistering. Loops counts repeats after the first
  // firing: 0 fires once, 2 fires three times, and -1 goes on until unregistered.
  TimeEvent* Register(float total, int loops, bool real) {
    auto evt = PoolManager::Get()->Spawn<TimeEvent>();
    evt->SetTotal(total);
    evt->SetLoopCount(loops);
    evt->SetNow(0.0f);
    evt->callback = [this](const std::any&) { fired.push_back(engine::Time::FrameCount()); };
    return manager->RegisterTimeEvent(std::move(evt), real);
  }
};

TEST_F(Timed, ZeroDelayFiresOnceOnTheNextFrame) {
  t.Step();  // the manager starts
  Register(0.0f, 0, true);
  t.Step(3);
  EXPECT_EQ(fired, std::vector<long long>{2});
  EXPECT_EQ(manager->Count(true), 0u);
}

TEST_F(Timed, RepeatsFireOneFrameLaterThanTheirTimeAlone) {
  t.Step();
  Register(1.0f, 2, true);
  t.Step(10, 0.5f);  // accumulates on frames 2 and 3, fires on 4; again on 7 and 10
  EXPECT_EQ(fired, (std::vector<long long>{4, 7, 10}));
  EXPECT_EQ(manager->Count(true), 0u);
}

TEST_F(Timed, RealTimeRunsOnWhenGameTimeStops) {
  t.Step();
  Register(0.1f, 0, true);
  Register(0.1f, 0, false);
  // Scale 0 stops game time only, so the real-time event fires and the other stays in its list.
  engine::Time::SetTimeScale(0.0f);
  t.Step(20);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(manager->Count(false), 1u);
}

TEST_F(Timed, UnregisteredEventsAndEventsWithoutCallbackAreDropped) {
  t.Step();
  TimeEvent* evt = Register(0.0f, -1, true);
  t.Step(3);
  EXPECT_EQ(fired.size(), 3u);  // a zero period repeats every frame
  EXPECT_NE(manager->UnregisterTimeEvent(evt, true), nullptr);
  // An event that is no longer registered gives null, so unregistering twice does no harm.
  EXPECT_EQ(manager->UnregisterTimeEvent(evt, true), nullptr);
  auto silent = PoolManager::Get()->Spawn<TimeEvent>();
  manager->RegisterTimeEvent(std::move(silent));
  // A null event is ignored and adds nothing to the count.
  manager->RegisterTimeEvent(nullptr);
  t.Step();
  EXPECT_EQ(manager->Count(true), 0u);
}

}  // namespace
