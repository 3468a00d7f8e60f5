// Camera projections between world, viewport and screen, main-camera lookup
// and camera data, all without GL.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Camera;

// GoogleTest builds a new fixture for each test, so every test starts with a fresh world and no
// cameras from the one before.
struct CameraFixture : ::testing::Test {
  testing_support::TestWorld tw;
  // The tag defaults to Untagged so that Camera::Main passes over the camera unless a test asks
  // for the MainCamera tag.
  Camera* MakeCamera(const glm::vec3& position, const glm::vec3& euler, const char* tag = "Untagged") {
    auto* object = engine::SceneObject::Create("Camera");
    object->SetTag(tag);
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetEulerAngles(euler);
    return object->AddComponent<Camera>();
  }
};

// The tolerance is absolute and the same for each component, so a depth of 100 is held as tightly
// as a viewport fraction near 0.5.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The camera stands at z -100 and looks along +z, so a point at z 0 has depth 100 in world units.
// Half of 540 by 960 gives the screen point 270, 480.
TEST_F(CameraFixture, PointAheadIsAtTheViewportCentreWithItsDistanceAsDepth) {
  engine::Screen::SetResolution(540, 960, false);
  Camera* camera = MakeCamera({8, -22, -100}, {0, 0, 0});
  ExpectNear(camera->WorldToViewportPoint({8, -22, 0}), {0.5f, 0.5f, 100.0f});
  ExpectNear(camera->WorldToScreenPoint({8, -22, 0}), {270.0f, 480.0f, 100.0f});
  // +x is right and +y is up on screen: the world is left-handed with +z forward.
  const glm::vec3 right = camera->WorldToViewportPoint({9, -22, 0});
  const glm::vec3 up = camera->WorldToViewportPoint({8, -21, 0});
  EXPECT_GT(right.x, 0.5f);
  EXPECT_GT(up.y, 0.5f);
}

TEST_F(CameraFixture, ViewportAndScreenRoundTripsThroughTheWorld) {
  engine::Screen::SetResolution(450, 800, false);
  struct Case {
    glm::vec3 position, euler;
    bool orthographic;
  };
  // The cases cover a pitched camera, one turned about all three axes, and an orthographic one at
  // height 1000. The points lie about 990 units below that last camera, so the round trip is also
  // tried far from its centre.
  const Case cases[] = {
      {{8, -22, -100}, {-18.8f, 0, 0}, false}, {{3, 4, -10}, {10, 30, 5}, false}, {{0, 1000, -10}, {0, 0, 0}, true}};
  for (const Case& c : cases) {
    Camera* camera = MakeCamera(c.position, c.euler);
    camera->SetOrthographic(c.orthographic);
    camera->SetFieldOfView(20.0f);
    for (const glm::vec3 world : {glm::vec3(8, 12, 0), glm::vec3(0.5f, 0.5f, 0), glm::vec3(-3, 7, 2.5f)}) {
      // The z of the viewport point carries the distance from the camera. Without it, the way back
      // could only give a ray and not one point.
      const glm::vec3 viewport = camera->WorldToViewportPoint(world);
      ExpectNear(camera->ViewportToWorldPoint(viewport), world, 2e-3f);
      const glm::vec3 screen = camera->WorldToScreenPoint(world);
      ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-3f);
      // Screen to viewport only rescales by the render size and involves no camera matrix, so a
      // tighter tolerance holds.
      ExpectNear(camera->ScreenToViewportPoint(screen), viewport, 1e-4f);
    }
  }
}

// The camera's matrices follow every change of what they are made from, one
// after another on one camera, and equal those made afresh bit for bit.
TEST_F(CameraFixture, MatricesFollowEachChangeOfPoseShapeAndScreen) {
  engine::Screen::SetResolution(720, 1280, false);
  Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
  // The steps below move the camera through this reference, so it must stay the transform of the
  // same camera throughout.
  engine::Transform& t = camera->GetTransform();
  // Every step runs the same checks, so the trace adds the step's name to a failure to tell them
  // apart.
  const auto expectFresh = [&](const char* step) {
    SCOPED_TRACE(step);
    // The pose is built from position and rotation alone, without scale, and then inverted. The
    // comparison is exact, so the camera must do the same operations in the same order; an equal
    // formula rounded differently would fail.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    EXPECT_EQ(camera->WorldToCameraMatrix(), glm::inverse(cameraToWorld));
    // The aspect is read from the camera, so the same check serves while it follows the screen and
    // after it is set by hand.
    const float aspect = camera->Aspect();
    // Both shapes are left-handed with clip depth from -1 to 1. The orthographic size is half the
    // height, and the half width is that size times the aspect.
    const glm::mat4 projection =
        camera->Orthographic()
            ? glm::orthoLH_NO(-camera->OrthographicSize() * aspect, camera->OrthographicSize() * aspect,
                              -camera->OrthographicSize(), camera->OrthographicSize(), camera->NearClipPlane(),
                              camera->FarClipPlane())
            : glm::perspectiveLH_NO(glm::radians(camera->FieldOfView()), aspect, camera->NearClipPlane(),
                                    camera->FarClipPlane());
    EXPECT_EQ(camera->ProjectionMatrix(), projection);
    const glm::vec3 point{1.5f, -2.0f, 4.0f};
    // Dividing by w gives a range of -1 to 1 across the view, and halving and adding 0.5 turns it
    // into the viewport's 0 to 1.
    const glm::vec4 clip = projection * (glm::inverse(cameraToWorld) * glm::vec4(point, 1.0f));
    EXPECT_FLOAT_EQ(camera->WorldToViewportPoint(point).x, clip.x / clip.w * 0.5f + 0.5f);
  };
  // Changes pile up, each on the state the last one left. Asking again without a change tries a
  // remembered matrix. Floats near 3 lie about 2.4e-7 apart, so adding 1e-6 really changes x, and
  // a comparison with a tolerance would miss it.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"first", [] {}},
      {"asked again", [] {}},
      {"moved", [&] { t.SetPosition({3, 4, -12}); }},
      {"turned", [&] { t.SetEulerAngles({10, 20, 0}); }},
      {"moved by a hair", [&] { t.SetPosition(t.Position() + glm::vec3(1e-6f, 0, 0)); }},
      {"wider view", [&] { camera->SetFieldOfView(75.0f); }},
      {"nearer far plane", [&] { camera->SetFarClipPlane(50.0f); }},
      {"nearer near plane", [&] { camera->SetNearClipPlane(0.1f); }},
      {"another screen", [] { engine::Screen::SetResolution(1080, 1920 - 200, false); }},
      {"its own aspect", [&] { camera->SetAspect(2.0f); }},
      {"orthographic", [&] { camera->SetOrthographic(true); }},
      {"larger orthographic size", [&] { camera->SetOrthographicSize(9.0f); }},
      {"perspective again", [&] { camera->SetOrthographic(false); }},
  };
  for (const auto& [name, change] : steps) {
    change();
    expectFresh(name);
  }
}

TEST_F(CameraFixture, FieldOfViewIsVerticalAndAspectFollowsTheRenderResolution) {
  engine::Screen::SetResolution(720, 1280, false);
  Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
  camera->SetFieldOfView(90.0f);
  // 720 / 1280 = 0.5625, taken from the render resolution since no aspect was set on the camera.
  EXPECT_FLOAT_EQ(camera->Aspect(), 0.5625f);
  // At 90 degrees the top edge at distance 10 is 10 units up.
  EXPECT_NEAR(camera->WorldToViewportPoint({0, 10, 0}).y, 1.0f, 1e-4f);
  // The half width at distance 10 is the half height times the aspect, 10 * 0.5625 = 5.625, which
  // lands on the right edge.
  EXPECT_NEAR(camera->WorldToViewportPoint({10 * 0.5625f, 0, 0}).x, 1.0f, 1e-4f);
  // A camera on the right half of the screen measures screen points from the screen's corner.
  camera->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
  EXPECT_EQ(camera->PixelWidth(), 360);
  // The camera's half starts at pixel 360 and is 360 wide, so its centre is at 360 + 180 = 540.
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 0}).x, 540.0f, 1e-2f);
}

// A yaw of 90 degrees turns forward from +z to +x. Comparing with a unit vector also requires the
// direction to be normalised.
TEST_F(CameraFixture, RayFromTheScreenCentreRunsAlongTheCameraForward) {
  Camera* camera = MakeCamera({1, 2, -5}, {0, 90, 0});
  const auto ray = camera->ScreenPointToRay({engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f, 0});
  ExpectNear(ray.direction, {1, 0, 0});
}

TEST_F(CameraFixture, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* other = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera* main = MakeCamera({0, 0, 0}, {0, 0, 0}, "MainCamera");
  EXPECT_EQ(Camera::Main(), main);
  // With the tagged camera disabled the answer is null, though the untagged camera is still
  // enabled: Main never falls back to a camera without the tag.
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  main->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), main);
  // The object goes at once, not at the end of a frame, so the lookup right after must no longer
  // see it. From here on main points to a destroyed camera and may only be left alone.
  engine::SceneObject::DestroyImmediate(&main->GetSceneObject());
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{other});
}

// The offscreen camera has the greatest depth and is made last, yet it must come first because it
// draws to a texture. The other two follow by rising depth, -1 before 1, against the order they
// were made in.
TEST_F(CameraFixture, CamerasDrawTargetTexturesFirstThenByDepth) {
  Camera* overlay = MakeCamera({0, 0, 0}, {0, 0, 0});
  overlay->SetDepth(1);
  Camera* main = MakeCamera({0, 0, 0}, {0, 0, 0});
  main->SetDepth(-1);
  Camera* offscreen = MakeCamera({0, 0, 0}, {0, 0, 0});
  offscreen->SetDepth(5);
  offscreen->SetTargetTexture(std::make_shared<engine::RenderTexture>(64, 32));
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{offscreen, main, overlay}));
  // Size and aspect come from the target texture, 64 / 32 = 2, and not from the screen.
  EXPECT_EQ(offscreen->PixelWidth(), 64);
  EXPECT_FLOAT_EQ(offscreen->Aspect(), 2.0f);
}

TEST_F(CameraFixture, DeserializeReadsClearFlagsColoursAndLayerNames) {
  // The camera is built without a scene object, so reading its data must not need one.
  Camera camera;
  testing_support::LogCapture log;
  camera.Deserialize(nlohmann::json::parse(R"({"fieldOfView": 17, "depth": 2, "clearFlags": "Depth",
      "backgroundColor": [0.1, 0.2, 0.3, 1], "cullingMask": ["Default", "UI", "NoSuchLayer"]})"));
  EXPECT_FLOAT_EQ(camera.FieldOfView(), 17.0f);
  EXPECT_FLOAT_EQ(camera.Depth(), 2.0f);
  EXPECT_EQ(camera.ClearFlags(), engine::CameraClearFlags::Depth);
  EXPECT_EQ(camera.BackgroundColor(), engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
  // The unknown layer name is skipped with a message, and the names around it still make up the
  // mask.
  EXPECT_EQ(camera.CullingMask(), engine::Layers::GetMask({"Default", "UI"}));
  EXPECT_TRUE(log.Contains("unknown layer"));
}

}  // namespace
