// The occlusion material: one shared material for a model and its parts, gone
// with the component; no renderers, no component.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "services/device/ObjectOcclusionEffect.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::SceneObject;
using TamberGameFramework::ObjectOcclusionEffect;

// The renderer belongs to the object; the returned pointer is only for looking at it later.
engine::MeshRenderer* AddCube(SceneObject& object, engine::MaterialPtr material) {
  auto* renderer = object.AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(engine::Mesh::Cube());
  renderer->SetSharedMaterial(std::move(material));
  return renderer;
}

// Each call makes a new material, so two results are never the same pointer even with equal
// textures. The tests compare materials by pointer and rely on that. The texture may be null.
engine::MaterialPtr Lit(engine::TexturePtr texture) {
  auto material = engine::Material::Create(engine::Shader::Find("Custom/CellShader"));
  material->SetMainTexture(std::move(texture));
  return material;
}

TEST(ObjectOcclusionEffect, AnObjectWithoutRenderersLosesTheEffectInItsFirstFrame) {
  testing_support::TestWorld t;
  SceneObject* bare = SceneObject::Create("Bare");
  // The child has no renderer either, so looking below the object finds nothing as well.
  SceneObject::Create("Child")->GetTransform().SetParent(&bare->GetTransform());
  bare->AddComponent<ObjectOcclusionEffect>();
  // The component is removed within one frame, but the object itself stays and can still be asked
  // for it.
  t.Step();
  EXPECT_EQ(bare->GetComponent<ObjectOcclusionEffect>(), nullptr);
}

TEST(ObjectOcclusionEffect, OneHiddenMaterialWithTheFirstTextureServesTheModelAndItsParts) {
  testing_support::TestWorld t;
  // A texture of its own, distinct from the white one on the parts, shows which renderer the
  // occlusion material took its texture from: the model's, not a part's.
  auto texture = std::make_shared<engine::Texture2D>(2, 2, engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
  SceneObject* model = SceneObject::Create("Player");
  SceneObject* part = SceneObject::Create("Part");
  part->GetTransform().SetParent(&model->GetTransform());
  SceneObject* hiddenPart = SceneObject::Create("Hidden part");
  hiddenPart->GetTransform().SetParent(&part->GetTransform());
  // The part is inactive before the effect is added, so the effect has to look through inactive
  // children too.
  hiddenPart->SetActive(false);
  const auto ownMaterial = Lit(texture);
  const auto partMaterial = Lit(engine::Texture2D::White());
  // The order matters for the checks by index at the end: model, part, hidden part. The last two
  // share one material.
  engine::MeshRenderer* renderers[] = {AddCube(*model, ownMaterial), AddCube(*part, partMaterial),
                                       AddCube(*hiddenPart, partMaterial)};

  auto* effect = model->AddComponent<ObjectOcclusionEffect>();
  // The material is looked at only after a frame has run with the component in place.
  t.Step();
  ASSERT_EQ(model->GetComponent<ObjectOcclusionEffect>(), effect);
  const engine::MaterialPtr material = effect->TargetMaterial();
  ASSERT_TRUE(material);
  ASSERT_TRUE(material->GetShader());
  EXPECT_EQ(material->GetShader()->Name(), "Custom/PlayerStandardOcclusion");
  EXPECT_EQ(material->GetHideFlags(), engine::HideFlags::HideAndDontSave);
  EXPECT_EQ(material->MainTexture(), texture);
  // Comparing pointers proves that one material is shared, not that each renderer got an equal
  // copy.
  for (auto* renderer : renderers) EXPECT_EQ(renderer->SharedMaterial(), material) << renderer->Name();

  // Gone with the component: every part draws with its own material again.
  SceneObject::Destroy(effect);
  // The destruction is carried out in the next frame, and only then are the materials compared.
  t.Step();
  EXPECT_EQ(renderers[0]->SharedMaterial(), ownMaterial);
  EXPECT_EQ(renderers[1]->SharedMaterial(), partMaterial);
  EXPECT_EQ(renderers[2]->SharedMaterial(), partMaterial);
  // A count of 1 means that the effect and all three renderers have let go of the material.
  EXPECT_EQ(material.use_count(), 1) << "nothing but this test holds the material";
}

TEST(ObjectOcclusionEffect, ARendererGivenAnotherMaterialMeanwhileKeepsIt) {
  testing_support::TestWorld t;
  SceneObject* model = SceneObject::Create("Player");
  auto* renderer = AddCube(*model, Lit(nullptr));
  auto* effect = model->AddComponent<ObjectOcclusionEffect>();
  t.Step();
  const auto skin = Lit(nullptr);
  // The skin is set after the effect has put its own material on the renderer. Removal may restore
  // the old material only where the effect's is still in use; otherwise it would undo this change.
  renderer->SetSharedMaterial(skin);
  SceneObject::Destroy(effect);
  t.Step();
  EXPECT_EQ(renderer->SharedMaterial(), skin);
}

}  // namespace
