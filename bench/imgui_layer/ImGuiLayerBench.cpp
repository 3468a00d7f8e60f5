// What the immediate-mode layer costs the CPU a frame: an empty frame, and
// the frame-time readout's text and shadow in the 48-pixel font (frames built
// without GL, so the figure is ImGui's own work, not the driver's).
#include <benchmark/benchmark.h>

#include <imgui.h>

#include "engine/render/ImGuiLayer.h"
#include "services/device/FPSDisplay.h"

namespace {

void BM_EmptyFrame(benchmark::State& state) {
  engine::ImGuiLayer layer;
  layer.AttachWithoutRenderer();
  layer.AddDrawHook([](engine::ImGuiLayer&) {});
  for (auto _ : state) layer.DrawFrame({540, 960}, 1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

void BM_ReadoutFrame(benchmark::State& state) {
  engine::ImGuiLayer layer;
  layer.AttachWithoutRenderer();
  float deltaTime = 1.0f / 60.0f;
  layer.AddDrawHook([&deltaTime](engine::ImGuiLayer& l) {
    deltaTime += (1.0f / 58.0f - deltaTime) * TamberGameFramework::FPSDisplay::kSmoothing;
    const auto readout = TamberGameFramework::FPSDisplay::ReadoutFor(deltaTime);
    ImFont* font = l.Font(TamberGameFramework::FPSDisplay::kFontSize);
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    draw->AddText(font, 48.0f, ImVec2(2, 914), TamberGameFramework::FPSDisplay::kShadowColour, readout->text.c_str());
    draw->AddText(font, 48.0f, ImVec2(0, 912), IM_COL32(0, 255, 0, 255), readout->text.c_str());
  });
  layer.DrawFrame({540, 960}, 1.0f / 60.0f);  // bakes the font
  for (auto _ : state) layer.DrawFrame({540, 960}, 1.0f / 60.0f);
}
BENCHMARK(BM_ReadoutFrame);

}  // namespace

BENCHMARK_MAIN();
