// The occlusion material on a real (offscreen) GL context: a model behind a
// wall is hidden with its own material and shows through with the occlusion
// material, in its own texture. Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "services/device/ObjectOcclusionEffect.h"
#include "tests/support/OffscreenGl.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::SceneObject;

class OcclusionPicture : public testing::Test {
 protected:
  void SetUp() override {
    // Open returns the reason for a failure, or an empty string on success. A skip leaves SetUp at
    // once, so the renderer stays null, and the test body is not run.
    if (const std::string why = gl.Open(t.world(), 120, 160); !why.empty()) GTEST_SKIP() << why;
    renderer = gl.Renderer();
  }

  // This runs after a skipped SetUp too. The context is closed while the world, a member destroyed
  // later, still exists.
  void TearDown() override { gl.Close(); }

  static SceneObject* Cube(const char* name, glm::vec3 position, glm::vec3 scale, engine::MaterialPtr material) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalScale(scale);
    auto* r = object->AddComponent<engine::MeshRenderer>();
    r->SetMesh(engine::Mesh::Cube());
    r->SetSharedMaterial(std::move(material));
    return object;
  }

  // The world is stepped first, so that the frame read back includes what the test has just
  // changed. In a frame of 120 by 160 the pixel is at (60, 80).
  glm::u8vec4 Centre() {
    t.Step();
    const engine::Image frame = renderer->ReadFrame();
    return frame.At(frame.width / 2, frame.height / 2);
  }

  testing_support::TestWorld t;
  testing_support::OffscreenGl gl;
  engine::RenderSystem* renderer = nullptr;
};

TEST_F(OcclusionPicture, AModelBehindAWallShowsThroughInItsOwnTexture) {
  SceneObject* eye = SceneObject::Create("Main Camera");
  // Along z the camera is at -10, the wall at -3 and the player at 0, all on one axis, so the wall
  // covers the player at the centre pixel.
  eye->GetTransform().SetPosition({0, 0, -10});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  // Black has neither red nor blue, so an empty picture fails the first check instead of passing
  // for the wall or the player.
  camera->SetBackgroundColor(Color(0, 0, 0, 1));
  SceneObject* sun = SceneObject::Create("Directional Light");
  sun->GetTransform().SetEulerAngles({20, 10, 0});
  // Without shadows the wall cannot darken the player behind it.
  sun->AddComponent<engine::Light>()->SetShadows(engine::LightShadows::None);

  auto wallMaterial = engine::Material::Create(engine::Shader::Find("Custom/CellShader"));
  wallMaterial->SetColor(Color(0, 0, 1, 1));
  Cube("Wall", {0, 0, -3}, {6, 6, 0.5f}, wallMaterial);
  auto skin = engine::Material::Create(engine::Shader::Find("Custom/CellShader"));
  skin->SetMainTexture(std::make_shared<engine::Texture2D>(2, 2, Color(1, 0, 0, 1)));
  SceneObject* player = Cube("Player", {0, 0, 0}, {1, 1, 1}, skin);

  const glm::u8vec4 hidden = Centre();
  // The bounds are loose because lighting shades the pure blue and red; only which of them
  // dominates matters.
  EXPECT_GT(hidden.b, 60) << "the wall stands in front";
  EXPECT_LT(hidden.r, 30);

  // This is the only change between the two pictures. The frame stepped inside Centre() gives the
  // effect its chance to set the material.
  player->AddComponent<TamberGameFramework::ObjectOcclusionEffect>();
  const glm::u8vec4 seen = Centre();
  EXPECT_GT(seen.r, 60) << "the model's red texture shows through the wall";
  EXPECT_LT(seen.b, 30);
}

}  // namespace
