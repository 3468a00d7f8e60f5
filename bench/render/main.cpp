// Frame time of the engine renderer drawing the largest level: walls, 345
// cells, the player, 20 enemies and the background with soft shadows, plus a
// second camera drawing a full-screen overlay sprite. Prints the median.
//   SDL_VIDEODRIVER=offscreen bench_render [--size 540x960] [--frames 400]
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "bench/render/BenchWindow.h"
#include "bench/render/LevelGeometry.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

// Builds the level as a scene of engine objects, steps the world at a fixed 1/60 s and times each
// step up to the point where the GPU is done. Boxes share seven materials, one light casts soft
// shadows, and two cameras split the scene by layer: one draws the level, the other the overlay.
// The window has to exist before the renderer attaches to it and has to outlive the world, which
// sets the order of the shutdown at the end.
int main(int argc, char** argv) {
  const bench::Options options = bench::ParseOptions(argc, argv);
  auto window = bench::OpenWindow(options, "bench_render");
  if (!window) return 1;
  {
    // The inner block ends the world's life before the window is reset below, so scene objects are
    // destroyed while the window still exists.
    engine::World world;
    auto& renderer = bench::AttachRenderer(world, *window, options);

    auto shader = engine::Shader::Find("Custom/CellShader");
    // Filled in the order of kColors, so that a box's material number is also its index here.
    std::vector<engine::MaterialPtr> materials;
    for (const auto& c : bench::kColors) {
      auto m = engine::Material::Create(shader);
      m->SetColor(engine::Color(c));
      m->SetEnableInstancing(true);
      materials.push_back(m);
    }
    for (const auto& box : bench::LevelBoxes()) {
      auto* object = engine::SceneObject::Create("Box");
      object->GetTransform().SetPosition(box.position);
      object->GetTransform().SetLocalScale(glm::vec3(box.scale));
      object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(materials[std::size_t(box.material)]);
    }
    auto* background = engine::SceneObject::Create("Background");
    // Cell centres run from 0 to 16 and 0 to 24, so (8, 12) is the middle of the grid, and the
    // larger z puts the plane behind the cells as seen from z = -100.
    background->GetTransform().SetPosition({8.0f, 12.0f, bench::kBackgroundZ});
    background->GetTransform().SetLocalScale({17.0f, 25.0f, 0.1f});
    auto* backgroundRenderer = background->AddComponent<engine::MeshRenderer>();
    backgroundRenderer->SetSharedMaterial(materials[bench::kBackground]);
    backgroundRenderer->SetCastShadows(false);

    auto* lightObject = engine::SceneObject::Create("Directional Light");
    lightObject->GetTransform().SetEulerAngles({38.0f, 24.0f, 0.0f});
    auto* light = lightObject->AddComponent<engine::Light>();
    light->SetShadows(engine::LightShadows::Soft);
    light->SetShadowCustomResolution(1024);
    light->SetIntensity(0.85f);

    const int uiLayer = engine::Layers::NameToLayer("UI");
    auto* cameraObject = engine::SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition(bench::CameraPosition());
    // look is (0, 34, 100), so the pitch is -atan2(34, 100), about -18.8 degrees, and a negative
    // pitch tilts the view up. Pitch alone is enough because camera and target share x = 8.
    const glm::vec3 look = bench::CameraTarget() - bench::CameraPosition();
    cameraObject->GetTransform().SetEulerAngles({-glm::degrees(std::atan2(look.y, look.z)), 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(bench::kFieldOfView);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.09f, 0.10f, 0.13f, 1.0f});
    // The two masks complement each other, so the overlay sprite is left to the second camera and
    // the boxes to this one.
    camera->SetCullingMask(~engine::Layers::MaskOf(uiLayer));

    auto* overlayCamera = engine::SceneObject::Create("Overlay Camera");
    overlayCamera->GetTransform().SetPosition({0.0f, 1000.0f, -10.0f});
    auto* second = overlayCamera->AddComponent<engine::Camera>();
    second->SetDepth(1.0f);
    second->SetClearFlags(engine::CameraClearFlags::Depth);
    second->SetCullingMask(engine::Layers::MaskOf(uiLayer));
    second->SetOrthographic(true);
    second->SetOrthographicSize(5.0f);
    auto* overlay = engine::SceneObject::Create("Overlay");
    overlay->SetLayer(uiLayer);
    overlay->GetTransform().SetPosition({0.0f, 1000.0f, 0.0f});
    auto* sprite = overlay->AddComponent<engine::SpriteRenderer>();
    // An orthographic size of 5 is half the view's height, so 10 units fill it; at 540 x 960 the
    // width is 10 * 540 / 960 = 5.625.
    sprite->SetSize({10.0f * float(options.width) / float(options.height), 10.0f});
    const auto pixels = bench::OverlayPixels(256);
    engine::Image image{256, 256, pixels};
    auto overlayMaterial = sprite->GetMaterial();
    overlayMaterial->SetMainTexture(std::make_shared<engine::Texture2D>(image));

    std::vector<double> times;
    const int warmup = 30;
    for (int frame = 0; frame < options.frames + warmup; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      world.Step(1.0f / 60.0f);
      window->Present();
      // Waits until the GPU has finished, so the time covers the drawing itself and not just the
      // queuing of commands.
      glFinish();
      const auto end = std::chrono::steady_clock::now();
      // The first 30 frames are run but not counted, which keeps one-time setup work out of the
      // median.
      if (frame >= warmup) times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    const auto& stats = renderer.LastFrameStats();
    std::printf("draw calls: %d, shadow draw calls: %d, instances: %d, cameras: %d\n", stats.drawCalls,
                stats.shadowDrawCalls, stats.instances, stats.cameras);
    std::sort(times.begin(), times.end());
    std::printf("frames: %zu at %d x %d\n", times.size(), options.width, options.height);
    std::printf("median_ms: %.2f\n", times[times.size() / 2]);
    // Detached while both the world and the window are still alive.
    renderer.DetachGl();
  }
  window.reset();
  SDL_Quit();
  return 0;
}
