// Pools of plain objects and of scene-object clones.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ObjectPool.h"
#include "framework/core/PoolManager.h"
#include "framework/core/PoolableSceneObject.h"
#include "tests/support/TestWorld.h"

using namespace TamberGameFramework;

namespace {

// Checks both kinds of pooling behind PoolManager. Plain objects travel as unique_ptr and lie idle
// under their exact class, with Item counting its hook calls. Scene objects are cloned from a
// prefab and held as raw pointers, and the world's own pool tells whether a clone is still out.
// Those tests step frames because delayed returns happen at the end of a frame.
struct Item : PoolableClass {
  int reuses = 0;
  int recycles = 0;
  void OnReuse() override { ++reuses; }
  void OnRecycle() override { ++recycles; }
};
// Adds only a distinct type, which shows that a subclass is not handed out when Item is asked for.
struct SpecialItem : Item {};

struct Pools : testing::Test {
  testing_support::TestWorld t;
  PoolManager* pool = PoolManager::Get();
};

TEST_F(Pools, PlainObjectsComeBackOldestFirstAndOnlyForTheirExactClass) {
  auto fresh = pool->Spawn<Item>();
  EXPECT_EQ(fresh->reuses, 1);  // OnReuse also for a new object
  auto second = pool->Spawn<Item>();
  Item* a = fresh.get();
  Item* b = second.get();
  pool->Despawn(std::move(fresh));
  pool->Despawn(std::move(second));
  // Reading through a is valid here because the pool now owns the object and keeps it alive.
  EXPECT_EQ(a->recycles, 1);
  auto special = std::make_unique<SpecialItem>();
  pool->Despawn(std::move(special));

  // The temporary pointer frees the item at the end of this statement instead of returning it, so
  // the next Spawn yields b.
  EXPECT_EQ(pool->Spawn<Item>().get(), a);
  EXPECT_EQ(pool->Spawn<Item>().get(), b);
  EXPECT_EQ(pool->IdleCount(typeid(SpecialItem)), 1u);
  pool->Despawn(std::unique_ptr<Item>());  // null: ignored
}

TEST_F(Pools, DespawnFrameDelayCountsEndsOfFrame) {
  auto prefab = std::make_shared<engine::Prefab>("Thing", nlohmann::json::parse(R"({"name": "Thing"})"));
  auto& engineside = t.world().Pool();
  auto* now = pool->Spawn(prefab);
  pool->DespawnFrameDelay(now, 0);
  EXPECT_FALSE(engineside.IsSpawned(now));  // inside the call

  auto* later = pool->Spawn(prefab);
  // With a delay of 2 the clone survives the first end of frame and goes back at the second.
  pool->DespawnFrameDelay(later, 2);
  t.Step();
  EXPECT_TRUE(engineside.IsSpawned(later));
  t.Step();
  EXPECT_FALSE(engineside.IsSpawned(later));
}

TEST_F(Pools, DeactivatingAPoolableSceneObjectHandsItBackAtTheEndOfTheFrame) {
  // The prefab names its component by a type string, so the type must be registered before Spawn
  // builds the clone.
  engine::ComponentRegistry::Register<PoolableSceneObject>("PoolableSceneObject");
  auto prefab = std::make_shared<engine::Prefab>(
      "Cell", nlohmann::json::parse(R"({"name": "Cell", "components": [{"type": "PoolableSceneObject"}]})"));
  auto* clone = pool->Spawn(prefab);
  t.Step();
  clone->SetActive(false);
  EXPECT_TRUE(t.world().Pool().IsSpawned(clone));
  t.Step();
  EXPECT_FALSE(t.world().Pool().IsSpawned(clone));
  EXPECT_EQ(pool->Spawn(prefab), clone);
}

}  // namespace
