// The scene-object pool: reuse, placement, delayed hand-back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/ObjectPool.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestWorld.h"

namespace {

// Spawns clones of one small prefab from the world's pool, hands them back and checks by pointer
// identity and idle count whether the next spawn gets the same object. A handed-back clone is
// deactivated and keeps its components; the next spawn places and activates it again. The members
// are built in order: the world must stand before its pool can be referred to.
struct PoolFixture : testing::Test {
  std::vector<std::string> log;  // outlives the world
  testing_support::TestWorld t;
  engine::ObjectPool& pool = t.world().Pool();
  engine::PrefabPtr prefab = std::make_shared<engine::Prefab>(
      "Cell", nlohmann::json::parse(R"({"name": "Cell", "position": [0, 0, 1], "children": [{"name": "Face"}]})"));
};

TEST_F(PoolFixture, HandedBackClonesAreReusedForTheSamePrefab) {
  auto* a = pool.Spawn(prefab);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->ActiveInHierarchy());
  EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(0, 0, 1));
  // Moves the clone away from the prefab's (0, 0, 1), so that finding this position again after
  // reuse proves it was reset.
  a->GetTransform().SetLocalPosition({9, 9, 9});
  pool.Despawn(a);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(pool.IdleCount(prefab), 1u);
  pool.Despawn(a);  // already back: nothing happens
  EXPECT_EQ(pool.IdleCount(prefab), 1u);

  auto* parent = engine::SceneObject::Create("Grid");
  auto* again = pool.Spawn(prefab, &parent->GetTransform());
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->GetTransform().Parent(), &parent->GetTransform());
  EXPECT_EQ(again->GetTransform().LocalPosition(), glm::vec3(0, 0, 1));  // a fresh clone's pose
  // The one idle clone is in use again, so this spawn has to build another.
  EXPECT_NE(pool.Spawn(prefab), a);
}

TEST_F(PoolFixture, ReusedCloneIsPlacedAndReEnabledNotReWoken) {
  auto* clone = pool.Spawn(prefab, glm::vec3(4, 5, 6), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(clone->GetTransform().Position(), glm::vec3(4, 5, 6));
  clone->AddComponent<testing_support::Recorder>(&log);
  pool.Despawn(clone);
  log.clear();
  EXPECT_EQ(pool.Spawn(prefab, glm::vec3(7, 8, 9), glm::quat(1, 0, 0, 0)), clone);
  EXPECT_EQ(clone->GetTransform().Position(), glm::vec3(7, 8, 9));
  EXPECT_EQ(log, std::vector<std::string>{"r.OnEnable"});
}

TEST_F(PoolFixture, DelayedHandBackFollowsGameTime) {
  auto* clone = pool.Spawn(prefab);
  pool.Despawn(clone, 0.5f);
  // At 1/60 s a frame, 0.5 s are 30 frames. Checking after 29 and after 31 keeps rounding on the
  // 30th from deciding the result.
  t.Step(29);
  EXPECT_TRUE(pool.IsSpawned(clone));
  t.Step(2);
  EXPECT_FALSE(pool.IsSpawned(clone));
  EXPECT_EQ(pool.IdleCount(prefab), 1u);
}

TEST_F(PoolFixture, ClonesDestroyedElsewhereDropOutAndStrangersAreDestroyed) {
  testing_support::LogCapture capture;
  auto* clone = pool.Spawn(prefab);
  pool.Despawn(clone);
  // The clone is idle in the pool when it is destroyed, so the pool must drop it from its count
  // and not hand it out again.
  engine::SceneObject::Destroy(clone);
  t.Step();
  EXPECT_EQ(pool.IdleCount(prefab), 0u);
  EXPECT_NE(pool.Spawn(prefab), nullptr);

  engine::WeakRef<engine::SceneObject> stranger(engine::SceneObject::Create("Stranger"));
  pool.Despawn(stranger.Get());
  t.Step();
  EXPECT_FALSE(stranger);
  EXPECT_TRUE(capture.Contains("not spawned by the pool"));
}

}  // namespace
