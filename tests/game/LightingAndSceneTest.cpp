// The lighting layer's light table and fades, the breathing light, and the
// game scene's level services: the material cache, picture tiles and the
// camera framing.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/app/CameraAdjuster.h"
#include "game/app/GameComponents.h"
#include "game/app/GameScene.h"
#include "game/shared/lighting/LightEffectBreath.h"
#include "game/shared/lighting/LightHandle.h"
#include "game/shared/lighting/LightingLayer.h"
#include "tests/support/TestWorld.h"

using TamberGameFramework::LightingLayer;
using TamberGameFramework::LightSource;
using TamberGameFramework::LightHandle;

namespace {

// Checks the lighting layer through a fixture that builds one overlay sprite with the layer on the
// same object, then checks the game scene's services in worlds of their own. Lights are added on
// plain scene nodes, and the results are read back from the light records, the overlay material or
// the sprite's alpha. The light table and the breathing radius are read after the world has
// stepped. The camera test calls its adjuster directly instead, one call for each move it
// measures.
class LightingTest : public ::testing::Test {
 protected:
  // A centre of (4, 6) and a size of 8 x 12 put the lower left corner at the origin, so a light's
  // position in these tests is also its distance from that corner.
  void SetUp() override {
    huebox::RegisterGameComponents();
    auto* object = engine::SceneObject::Create("LightingLayer");
    object->GetTransform().SetPosition({4, 6, 0});
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    sprite->SetSize({8, 12});
    layer = object->AddComponent<LightingLayer>();
  }
  // The check is static and would outlive the fixture; without this reset, one test's low quality
  // answer would reach the next.
  void TearDown() override { LightingLayer::SetLowQualityCheck({}); }
  engine::Transform* Node(glm::vec3 p) {
    auto* o = engine::SceneObject::Create("Lit");
    o->GetTransform().SetPosition(p);
    return &o->GetTransform();
  }
  float Alpha() { return layer->GetSceneObject().GetComponent<engine::SpriteRenderer>()->GetColor().a; }

  testing_support::TestWorld tw;
  // Borrowed from the scene object that carries it: once a test destroys that object, this pointer
  // must not be used again.
  LightingLayer* layer = nullptr;
};

TEST_F(LightingTest, TheLimitRefusesLightsUntilOneIsRemovedAndRecordsAreRecycled) {
  layer->SetMaxLights(8);
  std::vector<LightSource*> lights;
  for (int i = 0; i < 8; ++i) lights.push_back(layer->AddLightOn(Node({float(i), 0, 0}), 1.2f, 0, 0.4f));
  for (auto* l : lights) ASSERT_NE(l, nullptr);
  // Eight lights fill the limit of 8, so the ninth gets null and no older light is pushed out.
  EXPECT_EQ(layer->AddLightOn(Node({0, 0, 0}), 1.2f, 0, 0.4f), nullptr);
  layer->RemoveLight(nullptr);  // nothing
  layer->RemoveLight(lights[3]);
  layer->RemoveLight(lights[3]);  // twice: kept once in the free list
  EXPECT_EQ(layer->CachedLightCount(), 1u);
  EXPECT_EQ(layer->ActiveLights().size(), 7u);
  LightSource* ninth = layer->AddLightOn(Node({9, 9, 0}), 2.0f, 0, 1.0f);
  EXPECT_EQ(ninth, lights[3]);  // the freed record, refilled
  EXPECT_FLOAT_EQ(ninth->Radius, 2.0f);
  EXPECT_EQ(ninth->Parent, layer);
  // A request above 64 is cut to 64, the same length as the _LightInfo array sent to the material.
  layer->SetMaxLights(100);
  EXPECT_EQ(layer->MaxLights(), 64);
}

TEST_F(LightingTest, AKeptHandleGoesEmptyWhenItsRecordIsRemovedReusedOrItsLayerIsGone) {
  LightHandle first(layer, layer->AddLightOn(Node({1, 1, 0}), 1.2f, 0, 0.4f));
  ASSERT_TRUE(first);
  // Kept as a plain address on purpose: the next add returns the same one, so comparing addresses
  // cannot tell the old light from the new, and the handle has to.
  LightSource* record = first.Get();
  layer->RemoveLight(record);
  LightHandle second(layer, layer->AddLightOn(Node({2, 2, 0}), 2.0f, 0, 1.0f));
  ASSERT_EQ(second.Get(), record) << "the record is handed out again";
  EXPECT_FALSE(first) << "the old holder no longer reaches the light the new one got";
  EXPECT_EQ(first.Layer(), nullptr);
  engine::SceneObject::DestroyImmediate(&layer->GetSceneObject());
  EXPECT_FALSE(second);
}

TEST_F(LightingTest, TheTableHoldsLightsInSpriteWidthsFromTheLowerLeftCorner) {
  // No cameras: positions pass straight through to the overlay plane.
  layer->AddLightOn(Node({2, 3, 0}), 2.0f, 1, 1.0f);
  layer->AddLightOn(Node({8, 12, 0}), 1.2f, 2, 0.4f);
  tw.Step();
  const auto& table = layer->LightInfos();
  // The sprite spans x 0..8 and y 0..12: (2, 3) is 0.25 and 0.375 widths in.
  EXPECT_EQ(table[0], glm::vec4(0.25f, 0.375f, 2.0f, 1.0f));
  // Both axes are divided by the width of 8, not each by its own side: 8 / 8 = 1.0 and 12 / 8 =
  // 1.5, so y may pass 1 on a tall sprite.
  EXPECT_EQ(table[1], glm::vec4(1.0f, 1.5f, 1.2f, 0.4f));
  EXPECT_EQ(layer->OverlayMaterial()->GetInt("_LightCount"), 2);
  EXPECT_FLOAT_EQ(layer->OverlayMaterial()->GetFloat("_WHRate"), 8.0f / 12.0f);
  // The array keeps its full length with two lights in it; _LightCount tells how many entries
  // count.
  EXPECT_EQ(layer->OverlayMaterial()->GetVectorArray("_LightInfo").size(), 64u);
  // Ignored flags leave a light out of the table.
  layer->AddIgnoreFlags(1);
  layer->AddLightOn(Node({0, 0, 0}), 1.0f, 0, 1.0f);  // refreshes the count
  tw.Step();
  // The light with flag 1 drops out and the new one with flag 0 comes in, so the count is still 2,
  // and the light with flag 2 moves up to entry 0.
  EXPECT_EQ(layer->OverlayMaterial()->GetInt("_LightCount"), 2);
  EXPECT_EQ(layer->LightInfos()[0], glm::vec4(1.0f, 1.5f, 1.2f, 0.4f));
}

TEST_F(LightingTest, SwitchFadesOnlyOnAChangeOnAnActiveObjectAboveLowQuality) {
  layer->Switch(true, 0.5f);  // already on
  EXPECT_FALSE(layer->IsFading());
  layer->Switch(false, 0.5f);
  EXPECT_TRUE(layer->IsFading());
  EXPECT_FALSE(layer->IsOn());
  // Fifteen steps end part of the way through the 0.5 s fade, which is why alpha must lie strictly
  // between its ends.
  tw.Step(15);
  EXPECT_GT(Alpha(), 0.0f);
  EXPECT_LT(Alpha(), 1.0f);
  layer->ResetLight();  // during the fade: stops it and leaves the overlay opaque
  // Forty steps are enough to finish such a fade, as the end of this test shows, so an alpha still
  // at 1 proves the fade was stopped and not just slow.
  tw.Step(40);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_TRUE(layer->IsOn());

  // On low quality the whole switch is refused, not only its fade: the layer still reports on. An
  // inactive object below gets the same refusal.
  LightingLayer::SetLowQualityCheck([] { return true; });
  layer->Switch(false, 0.5f);
  EXPECT_FALSE(layer->IsFading());
  EXPECT_TRUE(layer->IsOn());
  LightingLayer::SetLowQualityCheck({});
  layer->GetSceneObject().SetActive(false);
  layer->Switch(false, 0.5f);
  EXPECT_TRUE(layer->IsOn());
  layer->GetSceneObject().SetActive(true);
  layer->Switch(false, 0.5f);
  tw.Step(40);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(LightingTest, TheBreathingLightSwingsBetweenItsBoundsAndGoesWithTheLight) {
  auto* node = Node({1, 1, 0});
  LightSource* light = layer->AddLightOn(node, 2.0f, 0, 1.0f);
  auto* breath = node->GetSceneObject().AddComponent<TamberGameFramework::LightEffectBreath>();
  breath->SetLightSource(light);
  // The first two values are factors of the radius the light was added with: 0.8 * 2.0 = 1.6 and
  // 3.0 * 2.0 = 6.0 are the bounds expected below.
  breath->Set(0.8f, 3.0f, 3.0f);
  tw.Step();
  // Both start outside the expected range, so the first sample replaces them.
  float low = 100.0f, high = 0.0f;
  for (int i = 0; i < 60 * 7; ++i) {
    tw.Step();
    low = std::min(low, light->Radius);
    high = std::max(high, light->Radius);
  }
  EXPECT_NEAR(low, 1.6f, 0.05f);
  EXPECT_NEAR(high, 6.0f, 0.05f);
  layer->RemoveLight(light);
  tw.Step();
  // One step after the light's removal the component has left the node, while the node itself
  // lives on.
  EXPECT_EQ(node->GetSceneObject().GetComponent<TamberGameFramework::LightEffectBreath>(), nullptr);
}

TEST(GameSceneServices, OneMaterialPerExactColourAndFreshPictureTiles) {
  testing_support::TestWorld tw;
  auto* scene = engine::SceneObject::Create("GameScene")->AddComponent<huebox::GameScene>();
  const engine::Color grey = engine::Color::FromBytes(71, 74, 79);
  auto a = scene->MaterialFromColor(grey, true);
  // The flag is not part of the cache key: the same colour with false returns the material made
  // with true. Alpha is part of it, as the next check shows.
  EXPECT_EQ(scene->MaterialFromColor(grey, false), a);
  EXPECT_NE(scene->MaterialFromColor(grey.WithAlpha(0.5f), true), a);
  EXPECT_TRUE(a->EnableInstancing());
  EXPECT_EQ(a->GetColor(), grey);
  EXPECT_EQ(a->GetShader()->Name(), "Custom/CellShader");
  EXPECT_EQ(scene->CachedMaterialCount(), 2u);

  auto tex = std::make_shared<engine::Texture2D>(8, 8, engine::Color::White());
  auto tile = scene->MaterialFromTexture(tex, 4, 4, 1, 2);
  EXPECT_EQ(tile->MainTextureScale(), glm::vec2(0.25f, 0.25f));
  // Column 1 and row 2 of a 4 x 4 grid: 1 / 4 = 0.25 and 2 / 4 = 0.5.
  EXPECT_EQ(tile->MainTextureOffset(), glm::vec2(0.25f, 0.5f));
  // Picture tiles bypass the cache: equal arguments give a new material, and the count stays at
  // the two colours.
  EXPECT_NE(scene->MaterialFromTexture(tex, 4, 4, 1, 2), tile);
  EXPECT_EQ(scene->CachedMaterialCount(), 2u);
}

TEST(GameSceneServices, ExplosionEffectsComeFromThePoolUnderTheScene) {
  testing_support::TestWorld tw;
  huebox::RegisterGameComponents();
  auto* scene = engine::SceneObject::Create("GameScene")->AddComponent<huebox::GameScene>();
  auto* player = scene->CreatePlayerFx({1, 2, 3});
  auto* monster = scene->CreateMonsterFx({4, 5, 6});
  ASSERT_NE(player, nullptr);
  ASSERT_NE(monster, nullptr);
  EXPECT_NE(player, monster);
  EXPECT_EQ(player->GetTransform().Parent(), &scene->GetTransform());
  EXPECT_EQ(player->GetTransform().Position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(monster->GetTransform().Position(), glm::vec3(4, 5, 6));
}

TEST(GameSceneServices, TheCameraFramingChoosesItsDivisorByAspectAndStepsAtMostFourUnits) {
  // 0.5625 is the boundary itself and still gets the divisor 8; only a wider aspect gets 4.5. The
  // goals for x are then 0.5625 / 8 = 0.07 and 0.75 / 4.5 = 0.167.
  for (float aspect : {0.5625f, 0.75f}) {
    testing_support::TestWorld tw;
    auto* camObject = engine::SceneObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->GetTransform().SetEulerAngles({-18.778f, 0, 0});
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->SetFieldOfView(17);
    cam->SetAspect(aspect);
    auto* scene = engine::SceneObject::Create("GameScene")->AddComponent<huebox::GameScene>();
    scene->FindLevelServices();
    auto* adjuster = scene->GetCameraAdjuster();
    ASSERT_NE(adjuster, nullptr);
    tw.Step();
    EXPECT_FLOAT_EQ(adjuster->Multi(), aspect > 0.5625f ? 4.5f : 8.0f);
    scene->ConfigCamera({500, -22, -100}, {5, 5, 0});  // far from its goal
    glm::vec3 before = camObject->GetTransform().Position();
    // 400 calls of at most 4 units can cover 1600 units, ample for a start some 500 units away, so
    // the camera has settled when the loop ends.
    for (int i = 0; i < 400; ++i) {
      adjuster->Adjust();
      const glm::vec3 now = camObject->GetTransform().Position();
      ASSERT_LE(glm::length(now - before), 4.0f + 1e-3f);
      before = now;
    }
    // Settled: the target at the viewport centre, (0.5, 0.5, 0) at x = aspect / multi.
    const glm::vec3 t = cam->WorldToViewportPoint({5, 5, 0});
    EXPECT_NEAR(t.x, 0.5f, 0.01f);
    EXPECT_NEAR(t.y, 0.5f, 0.01f);
    EXPECT_NEAR(cam->WorldToViewportPoint({0.5f, 0.5f, 0}).x, aspect / adjuster->Multi(), 0.01f);
  }
}

}  // namespace
