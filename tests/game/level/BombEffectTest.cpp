// The shatter effect of the content's "Fx/BombFx": taken from the pool it blows
// its pieces apart and shrinks them, returns to the pool 0.85 s later, and
// starts whole again when it is taken out the next time.
#include <gtest/gtest.h>

#include "framework/assets/AssetManager.h"
#include "framework/core/PoolManager.h"
#include "game/app/GameComponents.h"
#include "game/level/BombEffect.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(BombEffect, ShattersReturnsToThePoolAndStartsWholeWhenReused) {
  testing_support::TestWorld tw;
  huebox::RegisterGameComponents();
  auto fx = TamberGameFramework::AssetManager::Get()->LoadAsset<engine::Prefab>("Fx/BombFx", "objects.assetbundle");
  ASSERT_NE(fx, nullptr);
  auto* pool = TamberGameFramework::PoolManager::Get();
  engine::SceneObject* object = pool->Spawn(fx);
  ASSERT_NE(object, nullptr);
  auto* bomb = object->GetComponent<huebox::BombEffect>();
  ASSERT_NE(bomb, nullptr);
  ASSERT_NE(bomb->BombPtObject, nullptr);
  ASSERT_EQ(bomb->gos.size(), 8u) << "every child but the blast centre is a piece";
  const glm::vec3 origin = bomb->originPts[0];
  const glm::vec3 scale = bomb->originScales[0];

  tw.Step(30);  // half a second
  engine::Transform* piece = bomb->goTrans[0];
  EXPECT_GT(glm::length(piece->LocalPosition() - origin), 0.5f) << "blown away from the centre";
  EXPECT_LT(piece->LocalScale().x, scale.x * 0.6f) << "shrinking";
  EXPECT_TRUE(object->ActiveSelf());
  tw.Step(30);
  EXPECT_FALSE(object->ActiveSelf()) << "back in the pool after 0.85 s";

  engine::SceneObject* again = pool->Spawn(fx);
  ASSERT_EQ(again, object) << "the pool hands out the same effect";
  EXPECT_EQ(piece->LocalPosition(), origin);
  EXPECT_EQ(piece->LocalScale(), scale);
  tw.Step(30);
  EXPECT_GT(glm::length(piece->LocalPosition() - origin), 0.5f) << "and it shatters again";
}

}  // namespace
