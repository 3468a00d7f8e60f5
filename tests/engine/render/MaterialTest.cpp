// Shader files, material properties and renderers' own material instances.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Material;
using engine::Shader;

// Follows a material from shader text to draw item without opening a GL context. Source text is
// parsed into render state, properties and stage sources; a material takes its defaults from the
// properties; renderers then share that material or ask for a copy of their own. Other tests cover
// tiling, vector arrays, version counting, JSON assets and the pool of temporary render textures.
// Tests that use renderers or the pool declare a TestWorld first.
const char* kSource = R"(// a test shader
@queue transparent
@blend alpha
@zwrite off
@property _Color color 1 0.5 0.25 1
@property _Glow float 2
@property _Steps int 3
@property _MainTex texture white
@vertex
void main() {}
@fragment
void main() {}
)";

// Parses the source above, then builds a material on it without setting a value, so what the
// getters return comes from the @property lines.
TEST(ShaderFile, DirectivesAndPropertyDefaultsAreRead) {
  auto shader = Shader::FromSource("Test/Glow", kSource);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->State().queue, engine::RenderQueue::kTransparent);
  EXPECT_EQ(shader->State().blend, engine::BlendMode::Alpha);
  EXPECT_FALSE(shader->State().depthWrite);
  EXPECT_EQ(shader->Properties().size(), 4u);
  // Searching backwards from position 0 can match at the start and nowhere else, which makes this
  // a starts-with test. GLSL wants the version line ahead of other code, and the ES fragment
  // source also needs a default float precision because the language gives it none.
  EXPECT_EQ(shader->VertexSource(false).rfind("#version 330 core\n", 0), 0u);
  EXPECT_EQ(shader->FragmentSource(true).rfind("#version 300 es\nprecision highp float;", 0), 0u);

  const Material material(shader);
  EXPECT_EQ(material.GetColor(), engine::Color(1, 0.5f, 0.25f, 1));
  EXPECT_FLOAT_EQ(material.GetFloat("_Glow"), 2.0f);
  EXPECT_EQ(material.GetInt("_Steps"), 3);
  EXPECT_TRUE(material.HasProperty("_MainTex"));
  EXPECT_FALSE(material.HasProperty("_Nothing"));
  EXPECT_EQ(material.GetRenderQueue(), engine::RenderQueue::kTransparent);
}

// The sources fail in different ways: an unknown blend mode, a colour with two numbers, and no
// @fragment part. Each must give null and a log entry that names the shader.
TEST(ShaderFile, MalformedFilesAreRefusedWithTheirLine) {
  const char* bad[] = {"@blend sometimes\n@vertex\nx\n@fragment\ny\n",
                       "@property _C color 1 2\n@vertex\nx\n@fragment\ny\n",
                       "@queue opaque\n@vertex\nvoid main() {}\n"};
  for (const char* source : bad) {
    testing_support::LogCapture log;
    EXPECT_EQ(Shader::FromSource("Bad", source), nullptr) << source;
    EXPECT_TRUE(log.Contains("Shader 'Bad'")) << source;
  }
}

TEST(ShaderFile, ContentShadersAreFoundByName) {
  for (const char* name : {"Custom/CellShader", "Sprites/Default", "Particles/Default", "Hidden/BlitCopy"}) {
    EXPECT_NE(Shader::Find(name), nullptr) << name;
  }
  testing_support::LogCapture log;
  // A name that climbs out of the shader folder gives null, just as an unknown name does.
  EXPECT_EQ(Shader::Find("../outside"), nullptr);
  EXPECT_EQ(Shader::Find("Custom/Missing"), nullptr);
}

TEST(MaterialProperties, TextureScaleAndOffsetOfOnePictureTile) {
  // One tile of a 4 x 4 picture, at column 1, row 2.
  auto material = Material::Create(Shader::Find("Custom/CellShader"));
  // The scale is 1 / 4 = 0.25 on both axes and the offset is 1 / 4 = 0.25 by 2 / 4 = 0.5. The
  // casts below come before the division, since 1 / 4 in integers is 0.
  const int sizeX = 4, sizeY = 4, xOffset = 1, yOffset = 2;
  material->SetMainTexture(std::make_shared<engine::Texture2D>(8, 8));
  material->SetTextureScale("_MainTex", {1.0f / float(sizeX), 1.0f / float(sizeY)});
  material->SetTextureOffset("_MainTex", {float(xOffset) / float(sizeX), float(yOffset) / float(sizeY)});
  EXPECT_EQ(material->MainTextureScale(), glm::vec2(0.25f, 0.25f));
  EXPECT_EQ(material->MainTextureOffset(), glm::vec2(0.25f, 0.5f));
  // Both pairs are stored in one vector, scale in x and y, offset in z and w.
  EXPECT_EQ(material->Textures().at("_MainTex").scaleOffset, glm::vec4(0.25f, 0.25f, 0.25f, 0.5f));
  EXPECT_EQ(material->MainTexture()->Width(), 8);
}

// The first call fixes the length at 64. Two values then overwrite slots 0 and 1 and leave slot 2
// at zero, while an array of 80 is cut back to 64. An unknown name gives an empty array.
TEST(MaterialProperties, VectorArraysKeepTheirFirstLength) {
  Material material(nullptr);
  material.SetVectorArray("_LightInfo", std::vector<glm::vec4>(64, glm::vec4(0)));
  material.SetVectorArray("_LightInfo", {glm::vec4(1), glm::vec4(2)});
  const auto& stored = material.GetVectorArray("_LightInfo");
  ASSERT_EQ(stored.size(), 64u);
  EXPECT_EQ(stored[1], glm::vec4(2));
  EXPECT_EQ(stored[2], glm::vec4(0));
  material.SetVectorArray("_LightInfo", std::vector<glm::vec4>(80, glm::vec4(3)));
  EXPECT_EQ(material.GetVectorArray("_LightInfo").size(), 64u);
  EXPECT_TRUE(material.GetVectorArray("_Missing").empty());
}

TEST(MaterialProperties, ClonesAreIndependentAndEveryChangeBumpsTheVersion) {
  auto original = Material::Create(Shader::Find("Custom/CellShader"));
  original->SetEnableInstancing(true);
  original->SetColor(engine::Color::FromBytes(71, 74, 79));
  auto copy = original->Clone();
  EXPECT_NE(copy->Id(), original->Id());
  EXPECT_TRUE(copy->EnableInstancing());
  // Taken after cloning, so an equal version later proves that writing to the copy did not touch
  // the original. How far a change raises the number is left open.
  const auto before = original->Version();
  copy->SetColor(engine::Color(1, 0, 0, 1));
  EXPECT_EQ(original->GetColor(), engine::Color::FromBytes(71, 74, 79));
  EXPECT_EQ(original->Version(), before);
  original->SetFloat("_X", 1);
  EXPECT_GT(original->Version(), before);
}

// The colour string is read as red, green, blue, alpha: FF, 80, 00, 80 becomes 255, 128, 0, 128.
// The maps of floats, ints and vectors become properties under their keys.
TEST(MaterialProperties, FromJsonReadsTheMaterialAssetFormat) {
  auto m = Material::FromJson(nlohmann::json::parse(R"({"shader": "Custom/CellShader", "color": "#FF800080",
      "mainTextureScale": [17, 25], "enableInstancing": true, "floats": {"_F": 0.5}, "ints": {"_I": 7},
      "vectors": {"_V": [1, 2, 3, 4]}, "renderQueue": 2100})"),
                              "test");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetColor(), engine::Color::FromBytes(255, 128, 0, 128));
  EXPECT_EQ(m->MainTextureScale(), glm::vec2(17, 25));
  EXPECT_TRUE(m->EnableInstancing());
  EXPECT_FLOAT_EQ(m->GetFloat("_F"), 0.5f);
  EXPECT_EQ(m->GetInt("_I"), 7);
  EXPECT_EQ(m->GetVector("_V"), glm::vec4(1, 2, 3, 4));
  EXPECT_EQ(m->GetRenderQueue(), 2100);
}

// The first GetMaterial call copies the shared material and puts the copy in its place on that
// renderer, so SharedMaterial then returns the copy as well. The other renderer still holds the
// original, which stays white when the copy turns red.
TEST(RendererMaterials, OwnInstanceIsCopiedOnceAndLeavesTheSharedOneAlone) {
  testing_support::TestWorld tw;
  auto shared = Material::Create(Shader::Find("Custom/CellShader"));
  auto* a = engine::SceneObject::Create("A")->AddComponent<engine::MeshRenderer>();
  auto* b = engine::SceneObject::Create("B")->AddComponent<engine::MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  auto own = a->GetMaterial();
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->GetMaterial(), own);  // the same instance every time
  EXPECT_EQ(a->SharedMaterial(), own);
  own->SetColor(engine::Color(1, 0, 0, 1));
  EXPECT_EQ(b->SharedMaterial()->GetColor(), engine::Color::White());
  // A new shared material replaces the instance; the next request copies that one.
  a->SetSharedMaterial(shared);
  EXPECT_NE(a->GetMaterial(), own);
  // With no material at all there is nothing to copy.
  auto* empty = engine::SceneObject::Create("C")->AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(empty->GetMaterial(), nullptr);
}

// Size and tint reach the draw item without a material change: alpha 0.25 arrives in its colour,
// and 17 and 25 arrive on the diagonal of the model matrix, which is the scale when nothing is
// rotated.
TEST(RendererMaterials, SpritesStartWithTheSharedSpriteMaterialAndTheirOwnColour) {
  testing_support::TestWorld tw;
  auto* sprite = engine::SceneObject::Create("Overlay")->AddComponent<engine::SpriteRenderer>();
  EXPECT_EQ(sprite->SharedMaterial(), engine::SpriteRenderer::DefaultMaterial());
  EXPECT_FALSE(sprite->CastShadows());
  sprite->SetSize({17, 25});
  sprite->SetColor(engine::Color(1, 1, 1, 0.25f));
  std::vector<engine::DrawItem> items;
  sprite->CollectDrawItems(items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].color.a, 0.25f);
  EXPECT_FLOAT_EQ(items[0].model[0][0], 17.0f);
  EXPECT_FLOAT_EQ(items[0].model[1][1], 25.0f);
}

TEST(RenderTextures, TemporariesOfTheSameSizeAreHandedOutAgain) {
  testing_support::TestWorld tw;
  auto a = engine::RenderTexture::GetTemporary(128, 96);
  auto b = engine::RenderTexture::GetTemporary(128, 96);
  // Neither texture has been released yet, so the pool must not hand the same one to both callers.
  EXPECT_NE(a, b);
  engine::RenderTexture* first = a.get();
  engine::RenderTexture::ReleaseTemporary(a);
  engine::RenderTexture::ReleaseTemporary(a);  // twice is harmless: it is kept once
  EXPECT_EQ(engine::RenderTexture::GetTemporary(128, 96).get(), first);
  // Had the double release stored the texture twice, this request would return it again and two
  // users would draw into one target.
  EXPECT_NE(engine::RenderTexture::GetTemporary(128, 96).get(), first);
  EXPECT_EQ(engine::RenderTexture::GetTemporary(64, 48)->Width(), 64);
  // Sizes below 1 are raised, so a height of -5 becomes 1.
  EXPECT_EQ(engine::RenderTexture::GetTemporary(0, -5)->Height(), 1);
}

}  // namespace
