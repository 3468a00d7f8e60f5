// Cost of the UI toolkit's per-frame work on the sample package: building a
// screen from its package, painting the draw list (glyphs already in the
// atlas), and a frame of stage input and animation with a click in it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/ContentScaler.h"
#include "engine/ui/ImageCodec.h"
#include "engine/ui/UIList.h"
#include "engine/ui/UIPackage.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIStage.h"

using namespace engine::ui;

namespace {

// Times three parts of the UI work against one sample package, which is loaded once and shared by
// the benchmarks. Creating a view needs just a world and the package, while painting and input run
// on a Scene, a whole stage with a panel and a filled list. Setup stays outside the timed loops.
std::shared_ptr<UIPackage> Sample() {
  static std::shared_ptr<UIPackage> package = [] {
    const auto dir = std::filesystem::path(HUEBOX_TEST_DATA_DIR) / "ui";
    std::ifstream in(dir / "sample.json");
    std::stringstream text;
    text << in.rdbuf();
    // The loader holds its own copy of dir, so it doesn't depend on this local.
    auto p = UIPackage::LoadFromJson("Sample", text.str(),
                                     [dir](const std::string& file) { return LoadImageFile(dir / file); });
    UIPackage::AddPackage(p);
    return p;
  }();
  return package;
}

// The world has to be current before the stage is fetched. The stage and view pointers don't own
// anything, so they are for use while the Scene lives.
struct Scene {
  engine::World world;
  UIStage* stage;
  UIComponent* view;
  Scene() {
    world.MakeCurrent();
    stage = UIStage::Current();
    auto* scaler = stage->GetSceneObject()->AddComponent<ContentScaler>();
    scaler->SetDesignResolution(720, 1280);
    scaler->SetScaleMode(ScaleMode::ScaleWithScreenSize);
    // Both sides are 1.5 times the design size, so width and height ask for the same scale.
    stage->SetScreenSize(1080, 1920);
    Sample();
    auto* panel = engine::SceneObject::Create("Sample")->AddComponent<UIPanel>();
    panel->SetPackageName("Sample");
    panel->SetComponentName("SampleView");
    panel->CreateUI();
    view = panel->UI().get();
    view->SetSize(stage->RootWidth(), stage->RootHeight());
    auto* list = view->GetChildAs<UIComponent>("m_Customize")->GetChildAs<UIList>("m_ColorList");
    list->SetItemRenderer([](int i, UIElement* item) {
      // With 16 items i * 15 ends at 225 and the blue at 30; the values stay within a byte up to i
      // = 17.
      static_cast<UIComponent*>(item)->GetChild("ColorBlock")->SetColor(Color::FromBytes(i * 15, 200, 255 - i * 15));
    });
    list->SetNumItems(16);
  }
};

void BM_CreateSampleView(benchmark::State& state) {
  engine::World world;
  world.MakeCurrent();
  auto package = Sample();
  for (auto _ : state) {
    auto view = package->CreateObject("SampleView");
    benchmark::DoNotOptimize(view.get());
    // Disposal is inside the loop, so the time covers both building and tearing down a view.
    view->Dispose();
  }
}
BENCHMARK(BM_CreateSampleView)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawList(benchmark::State& state) {
  Scene scene;
  DrawList list;
  scene.stage->BuildDrawList(list, 1080, 1920);  // fills the glyph atlas once
  for (auto _ : state) {
    scene.stage->BuildDrawList(list, 1080, 1920);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  // The counters describe the last list built.
  state.counters["quads"] = double(list.QuadCount());
  state.counters["commands"] = double(list.commands.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_FrameWithClick(benchmark::State& state) {
  Scene scene;
  UIElement* button = scene.view->GetChild("m_SettingsButton");
  // Half the size is the button's centre in its own coordinates; the content scale turns the
  // global point into screen pixels.
  const glm::vec2 at = button->LocalToGlobal(button->Size() * 0.5f) * scene.stage->ContentScale();
  int phase = 0;
  for (auto _ : state) {
    // Even iterations press and odd ones release, so a full click takes two iterations and the
    // reported time averages both kinds of frame.
    scene.stage->OnTouch(0, at, phase++ % 2 == 0 ? TouchPhase::Began : TouchPhase::Ended);
    scene.world.Step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_FrameWithClick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
