// Render components built from scene data, as the start-up scene uses them.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestWorld.h"

namespace {

// Builds render components from JSON and checks the result without a GL context. One test loads a
// whole scene by name and looks at its main camera, light, renderers and collected batches; the
// other passes small JSON objects straight to Deserialize. Component types are registered before
// the scene loads so that its data can name them.
TEST(RenderSceneData, TheEngineTestSceneHasAGridOfSharedInstancedCubesLitWithShadows) {
  engine::RegisterRenderComponents();
  testing_support::TestWorld tw;
  ASSERT_TRUE(tw.world().LoadSceneNow("EngineTestScene"));
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  auto& system = tw.world().GetOrAddSystem<engine::RenderSystem>();
  ASSERT_NE(system.MainLight(), nullptr);
  EXPECT_NE(system.MainLight()->Shadows(), engine::LightShadows::None);
  const auto renderers = tw.world().FindObjectsOfType<engine::MeshRenderer>();
  EXPECT_EQ(renderers.size(), 17u * 25u + 1u);  // the grid and the background
  const auto draws = system.CollectBatches(*camera);
  EXPECT_EQ(draws.items.size(), renderers.size());
  // There are 17 * 25 + 1 = 426 items, so a limit of 8 holds only if cubes that share a material
  // are merged into instanced batches.
  EXPECT_LE(draws.batches.size(), 8u);  // one call per material
  // The whole grid is in view.
  for (const glm::vec3 corner : {glm::vec3(0, 0, 0), glm::vec3(16, 24, 0)}) {
    // Viewport coordinates run from 0 to 1 across the picture, so values strictly between them put
    // the grid's opposite corners in view.
    const glm::vec3 v = camera->WorldToViewportPoint(corner);
    EXPECT_GT(v.x, 0.0f);
    EXPECT_LT(v.x, 1.0f);
    EXPECT_GT(v.y, 0.0f);
    EXPECT_LT(v.y, 1.0f);
  }
}

TEST(RenderSceneData, LightAndRendererPropertiesAreRead) {
  engine::Light light;
  light.Deserialize(nlohmann::json::parse(R"({"color": [1, 0.5, 0], "intensity": 0.8, "shadows": "Hard",
      "shadowResolution": 512})"));
  // Three numbers are enough for a colour; alpha then becomes 1.
  EXPECT_EQ(light.GetColor(), engine::Color(1, 0.5f, 0, 1));
  EXPECT_EQ(light.Shadows(), engine::LightShadows::Hard);
  EXPECT_EQ(light.EffectiveShadowResolution(), 512);
  engine::MeshRenderer renderer;
  renderer.Deserialize(nlohmann::json::parse(R"({"mesh": "Quad", "castShadows": false,
      "material": {"shader": "Custom/CellShader", "color": [0, 1, 0]}})"));
  EXPECT_EQ(renderer.GetMesh(), engine::Mesh::Quad());
  EXPECT_FALSE(renderer.CastShadows());
  ASSERT_NE(renderer.SharedMaterial(), nullptr);
  EXPECT_EQ(renderer.SharedMaterial()->GetColor(), engine::Color(0, 1, 0, 1));
}

}  // namespace
