// The framework's singletons, bus and shared records as a second world meets
// them: the first world's instances, handlers and events are gone. What the
// world owns is also apart from a world that runs at the same time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/actors/SfxOutput.h"
#include "framework/core/EventManager.h"
#include "framework/core/EventReceiver.h"
#include "framework/core/GlobalMonoSingleton.h"
#include "framework/core/MonoSingleton.h"
#include "framework/core/NameHash.h"
#include "framework/core/TSingleton.h"
#include "framework/core/TimeEventManager.h"
#include "framework/net/NetworkManager.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace TamberGameFramework;
using testing_support::TestWorld;

class LeftoverGlobal : public GlobalMonoSingleton<LeftoverGlobal> {};
class LeftoverScene : public MonoSingleton<LeftoverScene> {};
class LeftoverPlain : public TSingleton<LeftoverPlain> {
 public:
  int value = 0;
};

struct Registry {
  std::string name;
  bool ownedByTheWorld;  // else kept by the process and reset when the world that made it ends
  std::function<void()> fill;
  std::function<bool()> marked;
};

constexpr const char* kEvent = "Leftover.Event";

std::vector<Registry> Registries(std::vector<std::unique_ptr<EventReceiver>>& receivers) {
  return {
      {"global singleton", true, [] { LeftoverGlobal::Get(); }, [] { return !LeftoverGlobal::IsNull(); }},
      {"scene singleton", true, [] { LeftoverScene::Get(); }, [] { return !LeftoverScene::IsNull(); }},
      {"timed events", true, [] { TimeEventManager::Get()->RegisterTimeEvent(std::make_unique<TimeEvent>()); },
       [] { return !TimeEventManager::IsNull() && TimeEventManager::Get()->Count(true) == 1; }},
      {"sound effect output", true, [] { SfxOutput::Install([](const engine::AudioClipPtr&) {}); },
       [] { return SfxOutput::Play(nullptr); }},
      {"network stall clock", true, [] { NetworkManager::SetClock([] { return 42.0; }); },
       [] { return NetworkManager::Now() == 42.0; }},
      {"plain singleton", false, [] { LeftoverPlain::Get()->value = 7; },
       [] { return LeftoverPlain::Existing() && LeftoverPlain::Existing()->value == 7; }},
      // A receiver that is never disposed must not keep the next world's bus busy.
      {"event handlers", false,
       [&receivers] {
         receivers.push_back(std::make_unique<EventReceiver>());
         receivers.back()->SubscribeToEvent(kEvent, [](BaseEvent&) {});
       },
       [] { return !EventManager::Get()->GetEventReceivers(NameHash(kEvent)).empty(); }},
  };
}

TEST(SecondWorld, MeetsNoSingletonHandlerOrEventOfTheFirst) {
  std::vector<std::unique_ptr<EventReceiver>> receivers;
  auto registries = Registries(receivers);
  {
    TestWorld first;
    for (auto& r : registries) {
      r.fill();
      EXPECT_TRUE(r.marked()) << r.name;
    }
    first.Step();
  }
  TestWorld second;
  for (auto& r : registries) EXPECT_FALSE(r.marked()) << r.name << " outlived its world";
}

TEST(SecondWorld, RunningBesideTheFirstSharesNothingTheWorldOwns) {
  std::vector<std::unique_ptr<EventReceiver>> receivers;
  auto registries = Registries(receivers);
  std::erase_if(registries, [](const Registry& r) { return !r.ownedByTheWorld; });
  TestWorld first;
  for (auto& r : registries) r.fill();
  {
    TestWorld second;
    for (auto& r : registries) EXPECT_FALSE(r.marked()) << r.name << " is shared with another world";
    TimeEventManager::Get();  // a new manager starts empty, in its own world only
    second.Step();
  }
  for (auto& r : registries) EXPECT_TRUE(r.marked()) << r.name << " was reset by another world's end";
}

}  // namespace
