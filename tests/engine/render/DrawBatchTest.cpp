// Grouping a frame's draw items into instanced calls, without GL.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::DrawItem;
using engine::Material;

// Builds draw items by hand, so batching can be tested without a scene. An item holds bare
// pointers to its material and mesh, so the materials a test creates must outlive its items.
struct Batching : ::testing::Test {
  engine::MaterialPtr lit(bool instancing) {
    auto m = Material::Create(engine::Shader::Find("Custom/CellShader"));
    m->SetEnableInstancing(instancing);
    return m;
  }
  DrawItem Item(const engine::MaterialPtr& m, const engine::MeshPtr& mesh, glm::vec3 at = {0, 0, 0}) {
    DrawItem d;
    d.material = m.get();
    d.mesh = mesh.get();
    d.model = glm::translate(glm::mat4(1.0f), at);
    // Numbers rise from 1 in the order the items are made, and each item gets its own.
    d.order = order++;
    return d;
  }
  std::uint32_t order = 1;
};

TEST_F(Batching, ItemsSharingMeshAndInstancedMaterialBecomeOneCall) {
  auto cells = lit(true), walls = lit(true);
  std::vector<DrawItem> items;
  // The materials alternate, so no two neighbouring cubes share one: 173 use walls and 172 use
  // cells. Grouping only adjacent items would give hundreds of calls.
  for (int i = 0; i < 345; ++i) items.push_back(Item(i % 2 ? cells : walls, engine::Mesh::Cube()));
  items.push_back(Item(cells, engine::Mesh::Quad()));
  const auto draws = engine::BuildDrawBatches(items, {0, 0, -10});
  // One call each for the wall cubes, the cell cubes and the single cell quad.
  ASSERT_EQ(draws.batches.size(), 3u);
  std::uint32_t total = 0;
  for (const auto& b : draws.batches) {
    // A batch is a range into the reordered item list, from first up to but not including first +
    // count.
    for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
      EXPECT_EQ(draws.items[i].material, b.material);
      EXPECT_EQ(draws.items[i].mesh, b.mesh);
    }
    total += b.count;
  }
  // 345 cubes and one quad: the counts must add up to the input, so no item is lost on the way.
  EXPECT_EQ(total, 346u);
}

TEST_F(Batching, WithoutInstancingEveryItemIsItsOwnCall) {
  auto plain = lit(false);
  // The five items are copies of one another, so only the material's instancing switch can keep
  // them apart.
  std::vector<DrawItem> items(5, Item(plain, engine::Mesh::Cube()));
  EXPECT_EQ(engine::BuildDrawBatches(items, {}).batches.size(), 5u);
}

TEST_F(Batching, ShadowReceiversAndNonReceiversAreSeparateCalls) {
  auto cells = lit(true);
  std::vector<DrawItem> items;
  for (int i = 0; i < 4; ++i) {
    items.push_back(Item(cells, engine::Mesh::Cube()));
    // Items 0 and 1 receive shadows, 2 and 3 do not. Mesh and material are the same for all four,
    // so this flag alone causes the split.
    items.back().receiveShadows = i < 2;
  }
  EXPECT_EQ(engine::BuildDrawBatches(items, {}).batches.size(), 2u);
}

TEST_F(Batching, TransparentItemsComeLastFarthestFirst) {
  auto opaque = lit(true);
  auto glass = Material::Create(engine::Shader::Find("Sprites/Default"));
  glass->SetEnableInstancing(true);
  std::vector<DrawItem> items = {Item(glass, engine::Mesh::Quad(), {0, 0, 1}), Item(opaque, engine::Mesh::Cube()),
                                 Item(glass, engine::Mesh::Quad(), {0, 0, 9}),
                                 Item(glass, engine::Mesh::Quad(), {0, 0, 5})};
  // Seen from z -10, the quads at 1, 9 and 5 are 11, 19 and 15 away, so they must come out as 9,
  // 5, 1. The opaque cube was second in the input and moves to the front.
  const auto draws = engine::BuildDrawBatches(items, {0, 0, -10});
  ASSERT_EQ(draws.items.size(), 4u);
  EXPECT_EQ(draws.items[0].material, opaque.get());
  EXPECT_FLOAT_EQ(draws.items[1].model[3].z, 9.0f);
  EXPECT_FLOAT_EQ(draws.items[2].model[3].z, 5.0f);
  EXPECT_FLOAT_EQ(draws.items[3].model[3].z, 1.0f);
  // Neighbours of one material may still share a call in that order.
  EXPECT_EQ(draws.batches.size(), 2u);
}

TEST_F(Batching, ShadowCastersShareACallPerMeshWhateverTheirMaterial) {
  auto a = lit(false), b = lit(true);
  auto glass = Material::Create(engine::Shader::Find("Sprites/Default"));
  std::vector<DrawItem> items = {Item(a, engine::Mesh::Cube()), Item(b, engine::Mesh::Cube()),
                                 Item(a, engine::Mesh::Quad()), Item(glass, engine::Mesh::Cube())};
  items.push_back(Item(b, engine::Mesh::Cube()));
  // This copy of a cube that would otherwise cast is left out only because of its flag.
  items.back().castShadows = false;
  const auto casters = engine::BuildShadowBatches(items);
  // Of five items, the sprite material and the one with casting turned off drop out. The two cubes
  // then share a call although their materials differ and one has instancing off; the quad is the
  // second call.
  ASSERT_EQ(casters.batches.size(), 2u);
  EXPECT_EQ(casters.items.size(), 3u);
}

TEST_F(Batching, ItemsWithoutMaterialOrMeshAreDropped) {
  auto m = lit(true);
  // One item lacks a mesh and one lacks a material; only the complete third item may remain.
  std::vector<DrawItem> items = {Item(m, nullptr), Item(nullptr, engine::Mesh::Cube()), Item(m, engine::Mesh::Cube())};
  const auto draws = engine::BuildDrawBatches(items, {});
  EXPECT_EQ(draws.items.size(), 1u);
}

TEST(RenderSystemCollect, CamerasSeeOnlyTheLayersOfTheirCullingMask) {
  testing_support::TestWorld tw;
  auto material = Material::Create(engine::Shader::Find("Custom/CellShader"));
  material->SetEnableInstancing(true);
  const int ui = engine::Layers::NameToLayer("UI");
  for (int i = 0; i < 6; ++i) {
    auto* object = engine::SceneObject::Create("Cell");
    // Four objects go on layer 0 and two on the UI layer.
    object->SetLayer(i < 4 ? 0 : ui);
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  }
  auto* hidden = engine::SceneObject::Create("Hidden");
  hidden->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  // An inactive object must not be collected, so the counts below stay at four and two.
  hidden->SetActive(false);
  auto* camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
  // Every layer except UI: the complement of the single-layer mask.
  camera->SetCullingMask(~engine::Layers::MaskOf(ui));
  auto& system = tw.world().GetOrAddSystem<engine::RenderSystem>();
  const auto scene = system.CollectBatches(*camera);
  // The four visible renderers share a material with instancing, so they form one batch. ASSERT
  // guards the indexing on the next line.
  ASSERT_EQ(scene.batches.size(), 1u);
  EXPECT_EQ(scene.batches[0].count, 4u);
  // The opposite mask keeps only the two UI objects; a new collection picks up the change.
  camera->SetCullingMask(engine::Layers::MaskOf(ui));
  EXPECT_EQ(system.CollectBatches(*camera).items.size(), 2u);
  // The null backend draws nothing and says so in its statistics.
  tw.Step();
  EXPECT_FALSE(system.HasGl());
  EXPECT_EQ(system.LastFrameStats().drawCalls, 0);
  EXPECT_TRUE(system.ReadFrame().Empty());
  EXPECT_EQ(system.GraphicsDeviceName(), "Null Device");
}

}  // namespace
