// A pooled explosion effect: restyled by its spawner, back in the pool once its particles have faded.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderComponents.h"
#include "framework/core/PoolManager.h"
#include "framework/core/PoolableParticleEffect.h"
#include "tests/support/TestWorld.h"

namespace {

using TamberGameFramework::PoolableParticleEffect;
using TamberGameFramework::PoolManager;

// Follows one effect clone from its spawn to its return to the pool. The prefab combines a
// particle system, its renderer and PoolableParticleEffect; the test restyles the clone through
// the effect component and reads the results from the renderer. It then steps frames until the
// effect has ended and the clone is idle again under its prefab.
engine::PrefabPtr EffectPrefab() {
  return std::make_shared<engine::Prefab>("Fx/TestFx", nlohmann::json::parse(R"({"name": "TestFx", "components": [
      {"type": "ParticleSystem", "burstCount": 8, "duration": 0.3, "startLifetime": 0.4},
      {"type": "ParticleSystemRenderer", "mesh": "Cube"},
      {"type": "PoolableParticleEffect"}]})"));
}

TEST(PoolableParticleEffect, RestylesItsRendererAndGoesBackToThePoolWhenItStops) {
  // Both registrations precede the spawn because the prefab refers to its components by type name.
  engine::RegisterRenderComponents();
  engine::ComponentRegistry::Register<PoolableParticleEffect>("PoolableParticleEffect");
  testing_support::TestWorld tw;
  const auto prefab = EffectPrefab();
  engine::SceneObject* fx = PoolManager::Get()->Spawn(prefab, {3, 4, -1}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(fx, nullptr);
  auto* effect = fx->GetComponent<PoolableParticleEffect>();
  ASSERT_NE(effect, nullptr);
  auto* renderer = fx->GetComponent<engine::ParticleSystemRenderer>();
  // The renderer is already cached when Spawn returns, before any frame has run, so a spawner can
  // restyle the clone at once.
  EXPECT_EQ(effect->CachedRenderer(), renderer);

  auto body = engine::Material::Create(engine::Shader::Find("Custom/CellShader"));
  effect->ChangeRenderMaterial(body);
  EXPECT_EQ(renderer->SharedMaterial(), body);
  effect->ChangeRenderMesh(engine::Mesh::Quad());
  EXPECT_EQ(renderer->GetMesh(), engine::Mesh::Quad());
  // The colour goes to a material of the renderer's own; writing it to body would recolour
  // everything else that shares body.
  effect->ChangeColor(engine::Color(1, 0, 0, 1));
  EXPECT_EQ(renderer->SharedMaterial()->GetColor(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(body->GetColor(), engine::Color::White());  // the shared material is untouched

  tw.Step();
  EXPECT_TRUE(tw.world().Pool().IsSpawned(fx));
  // The last particle fades at the latest after 0.3 + 0.4 = 0.7 seconds, which these frames have
  // to cover.
  tw.Step(60);
  EXPECT_FALSE(tw.world().Pool().IsSpawned(fx));
  // One flag being off is enough: the clone may be inactive itself or sit under an inactive
  // parent.
  EXPECT_FALSE(fx->ActiveSelf() && fx->ActiveInHierarchy());
  EXPECT_EQ(tw.world().Pool().IdleCount(prefab), 1u);
}

}  // namespace
