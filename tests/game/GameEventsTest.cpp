// The game's events on the bus: names, payloads and the restart event's reuse rule.
#include <gtest/gtest.h>

#include "framework/core/EventManager.h"
#include "framework/core/EventReceiver.h"
#include "framework/core/PoolManager.h"
#include "game/shared/events/GameEvents.h"
#include "tests/support/TestWorld.h"

using namespace huebox;
using TamberGameFramework::BaseEvent;
using TamberGameFramework::PoolManager;

namespace {

// Uses one receiver both to subscribe and to send, and records each payload as its handler runs.
// The first test takes each event type from the pool twice, to see what a reused object still
// carries; the second checks the small shared types by value. No world step lies between sending
// and comparing, so the handlers must have run by the time SendEvent returns.
TEST(GameEvents, RestartAsksForAnInterstitialOnEveryReuseButOthersKeepTheirPayload) {
  testing_support::TestWorld t;
  TamberGameFramework::EventReceiver sender;
  std::vector<bool> interstitials;
  std::vector<int> levels;
  sender.SubscribeToEvent(GameRestartEvent::EVENT_NAME, [&](BaseEvent& e) {
    interstitials.push_back(static_cast<GameRestartEvent&>(e).ShowInterstitial);
  });
  sender.SubscribeToEvent(GameStartEvent::EVENT_NAME,
                          [&](BaseEvent& e) { levels.push_back(static_cast<GameStartEvent&>(e).Level); });

  auto restart = PoolManager::Get()->Spawn<GameRestartEvent>();
  // The false must reach the first handler call only; the second spawn has to read true again
  // without being set.
  restart->ShowInterstitial = false;
  sender.SendEvent(std::move(restart));
  sender.SendEvent(PoolManager::Get()->Spawn<GameRestartEvent>());  // the same object, reset on reuse
  EXPECT_EQ(interstitials, (std::vector<bool>{false, true}));

  auto start = PoolManager::Get()->Spawn<GameStartEvent>();
  start->Level = 42;
  sender.SendEvent(std::move(start));
  sender.SendEvent(PoolManager::Get()->Spawn<GameStartEvent>());  // not reset: still 42
  EXPECT_EQ(levels, (std::vector<int>{42, 42}));
  TamberGameFramework::EventManager::Get()->Dispose();
}

TEST(SharedTypes, GridPositionAndNormals) {
  EXPECT_EQ((GridPosition{3, -2}).ToString(), "3,-2");
  // 2 * 397 is 794, and 794 ^ 5 is 799.
  EXPECT_EQ((GridPosition{2, 5}).GetHashCode(), 5 ^ (2 * 397));
  EXPECT_EQ(Extensions::GetNormal(Direction::Top), glm::vec2(0, 1));
  EXPECT_EQ(Extensions::GetNormal(Direction::Bottom), glm::vec2(0, -1));
  EXPECT_EQ(Extensions::GetNormal(Direction::Right), glm::vec2(1, 0));
  // A value cast from outside the three directions above still gets a unit vector, not zero.
  EXPECT_EQ(Extensions::GetNormal(static_cast<Direction>(9)), glm::vec2(-1, 0));
}

}  // namespace
