// What blurring behind a popup costs: the frame time of the largest level
// with a full-screen UI screen over it, as it is, with the screen blurred by
// the widget blur, and with the level's camera blurred by the camera blur.
// Prints the median of each.
//   SDL_VIDEODRIVER=offscreen bench_popup_blur [--size 540x960] [--frames 400]
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/render/BenchWindow.h"
#include "bench/render/LevelGeometry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIStage.h"
#include "framework/ui/CameraBlurEffect.h"
#include "framework/ui/WidgetBlurFilter.h"

namespace {

engine::Camera* BuildLevel() {
  auto shader = engine::Shader::Find("Custom/CellShader");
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
  auto* lightObject = engine::SceneObject::Create("Directional Light");
  lightObject->GetTransform().SetEulerAngles({38.0f, 24.0f, 0.0f});
  auto* light = lightObject->AddComponent<engine::Light>();
  light->SetShadows(engine::LightShadows::Soft);
  light->SetShadowCustomResolution(1024);
  auto* cameraObject = engine::SceneObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform().SetPosition(bench::CameraPosition());
  const glm::vec3 look = bench::CameraTarget() - bench::CameraPosition();
  cameraObject->GetTransform().SetEulerAngles({-glm::degrees(std::atan2(look.y, look.z)), 0.0f, 0.0f});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFieldOfView(bench::kFieldOfView);
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor({0.09f, 0.10f, 0.13f, 1.0f});
  return camera;
}

// A screen of the logical size with a dimming layer and a few widgets on it.
engine::ui::UIComponentPtr BuildScreen() {
  engine::ui::UIStage* stage = engine::ui::UIStage::Current();
  auto screen = std::make_shared<engine::ui::UIComponent>();
  screen->SetSize(stage->RootWidth(), stage->RootHeight());
  auto dim = std::make_shared<engine::ui::UIImage>();
  dim->SetSize(screen->Width(), screen->Height());
  dim->SetColor({0.05f, 0.04f, 0.14f, 0.45f});
  screen->AddChild(dim);
  for (int i = 0; i < 12; ++i) {
    auto widget = std::make_shared<engine::ui::UIImage>();
    widget->SetSize(screen->Width() * 0.4f, 40.0f);
    widget->SetXY(screen->Width() * 0.3f, 60.0f + 70.0f * float(i));
    widget->SetColor({1.0f, 0.6f + 0.03f * float(i), 0.2f, 1.0f});
    screen->AddChild(widget);
  }
  stage->AttachPanel(screen, 1);
  return screen;
}

// Frame times of one mode, added to times (a few frames first to settle).
void TimeFrames(engine::World& world, engine::Window& window, int frames, std::vector<double>& times) {
  for (int frame = 0; frame < frames + 5; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    world.Step(1.0f / 60.0f);
    window.Present();
    glFinish();
    const auto end = std::chrono::steady_clock::now();
    if (frame >= 5) times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Options options = bench::ParseOptions(argc, argv);
  auto window = bench::OpenWindow(options, "bench_popup_blur");
  if (!window) return 1;
  {
    engine::World world;
    auto& renderer = bench::AttachRenderer(world, *window, options);
    engine::ui::UIStage::Current()->SetScreenSize(options.width, options.height);
    engine::Camera* camera = BuildLevel();
    auto screen = BuildScreen();

    TamberGameFramework::WidgetBlurFilter filter;
    filter.blurSize = 1.5f;
    auto* cameraBlur = camera->GetSceneObject().AddComponent<TamberGameFramework::CameraBlurEffect>();
    cameraBlur->BlurSize = 1.5f;
    // The modes take turns in short blocks, so the load of a shared machine
    // weighs on each alike.
    std::vector<double> plain, widgetBlur, cameraBlurred;
    const int block = 40;
    for (int done = 0; done < options.frames; done += block) {
      cameraBlur->SetEnabled(false);
      TimeFrames(world, *window, block, plain);
      filter.SetTarget(screen.get());
      TimeFrames(world, *window, block, widgetBlur);
      filter.Dispose();
      cameraBlur->SetEnabled(true);
      TimeFrames(world, *window, block, cameraBlurred);
    }
    std::printf("frames: %d each at %d x %d\n", options.frames, options.width, options.height);
    std::printf("median_ms plain: %.2f\n", Median(plain));
    std::printf("median_ms widget_blur: %.2f\n", Median(widgetBlur));
    std::printf("median_ms camera_blur: %.2f\n", Median(cameraBlurred));
    renderer.DetachGl();
  }
  window.reset();
  SDL_Quit();
  return 0;
}
