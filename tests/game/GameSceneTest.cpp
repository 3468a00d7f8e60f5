// The game scene's own handling beside its level services: the darkness
// overlay behind popups by device class, and the title cube.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "framework/core/EventManager.h"
#include "framework/ui/UIEvents.h"
#include "game/app/GameComponents.h"
#include "game/app/GameScene.h"
#include "tests/support/TestWorld.h"
// Last: the title cube's class shares the namespace's name.
#include "game/app/Huebox.h"

using TamberGameFramework::eDeviceQualityLevels;

namespace {

// Loads the real game scene, adds a GameScene whose device class the test chooses, and drives it
// with popup events over the bus. The title cube is then run on its own for one second of frames,
// with its rotation and colours read back from the scene. In the popup test the order matters: the
// quality is set before FindLevelServices, and both come before the first event.
class SceneOfClass : public huebox::GameScene {
 public:
  eDeviceQualityLevels quality = eDeviceQualityLevels::HIGH;

 protected:
  eDeviceQualityLevels DeviceQuality() const override { return quality; }
};

// Ownership of the event moves into SendEvent. The callers check the scene right after this
// returns, with no step between, so delivery has to be immediate.
void AnnouncePopup(bool open) {
  auto e = std::make_unique<TamberGameFramework::UIEvents::UIManagerPopupViewEvent>();
  e->IsOpen = open;
  TamberGameFramework::EventManager::Get()->SendEvent(std::move(e));
}

TEST(GameScenePopups, TheOverlayParentHidesWhileAPopupIsOpenExceptOnLowDevices) {
  const struct {
    eDeviceQualityLevels quality;
    bool hiddenWhileOpen;
  } cases[] = {
      {eDeviceQualityLevels::LOW, false}, {eDeviceQualityLevels::MEDIUM, true}, {eDeviceQualityLevels::HIGH, true}};
  for (const auto& c : cases) {
    // Each device class gets a new world and a newly loaded scene, and the event manager is
    // disposed of at the end of each round.
    testing_support::TestWorld tw;
    huebox::RegisterGameComponents();
    ASSERT_TRUE(tw.world().LoadSceneNow("GameScene"));
    auto* scene = engine::SceneObject::Create("GameScene")->AddComponent<SceneOfClass>();
    scene->quality = c.quality;
    scene->FindLevelServices();
    ASSERT_TRUE(scene->LightLayer());
    engine::SceneObject& parent = scene->LightLayer()->GetTransform().Parent()->GetSceneObject();
    engine::SceneObject& overlay = scene->LightLayer()->GetSceneObject();
    ASSERT_TRUE(parent.ActiveSelf());

    AnnouncePopup(true);
    EXPECT_EQ(parent.ActiveSelf(), !c.hiddenWhileOpen) << int(c.quality);
    // ActiveSelf reads the object's own switch, so it stays true while the parent is off.
    EXPECT_TRUE(overlay.ActiveSelf()) << "the overlay's own switch belongs to the level";
    AnnouncePopup(false);
    EXPECT_TRUE(parent.ActiveSelf()) << int(c.quality);
    TamberGameFramework::EventManager::Get()->Dispose();
  }
}

TEST(TitleCube, TurnsAboutItsOwnUpAxisAndChangesToOpaqueRandomColours) {
  testing_support::TestWorld tw;
  huebox::RegisterGameComponents();
  auto* object = engine::SceneObject::Create("Huebox");
  object->GetTransform().SetLocalEulerAngles({30.0f, 0.0f, 0.0f});  // tilted, so own and world up differ
  const glm::quat start = object->GetTransform().LocalRotation();
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(engine::Mesh::Cube());
  auto shared = engine::Material::Create(engine::Shader::Find("Custom/CellShader"));
  // The alpha of 0.25 differs from the 1 the cube must use, which shows at the end whether this
  // shared material was written to.
  shared->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 0.25f));
  renderer->SetSharedMaterial(shared);
  object->AddComponent<huebox::Huebox>();

  std::vector<engine::Color> seen;
  for (int frame = 0; frame < 60; ++frame) {
    tw.Step();
    const engine::Color c = renderer->GetMaterial()->GetColor();
    // Only changes are stored, so a colour that lasts several frames counts once.
    if (seen.empty() || !(seen.back() == c)) seen.push_back(c);
  }
  // One second: 15 degrees about the cube's own up axis.
  const glm::quat expected = start * glm::angleAxis(glm::radians(15.0f), glm::vec3(0, 1, 0));
  const glm::quat turned = object->GetTransform().LocalRotation();
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(turned, expected)), 1.0f, 1e-4f);
  // A turn about the world's up axis would fail here: with the 30 degree tilt, 15 degrees would
  // move the cube's axis by about 0.13.
  EXPECT_LT(glm::length(turned * glm::vec3(0, 1, 0) - start * glm::vec3(0, 1, 0)), 1e-4f)
      << "its own up axis stays where it was";

  // A new colour every 0.08 s: twelve in one second, each opaque and in range.
  EXPECT_GE(seen.size(), 12u);
  // 1 / 0.08 is 12.5, so twelve changes, plus the starting colour if it was seen before the first
  // of them.
  EXPECT_LE(seen.size(), 13u);
  for (const auto& c : seen) {
    // The first entry may be that starting colour with its alpha of 0.25, so it is left out.
    if (&c == &seen.front()) continue;
    EXPECT_EQ(c.a, 1.0f);
    for (float v : {c.r, c.g, c.b}) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 1.0f);
    }
  }
  EXPECT_EQ(shared->GetColor().a, 0.25f) << "the colours go to the cube's own material";
}

}  // namespace
