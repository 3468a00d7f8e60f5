// The smoothed frame time and its readout.
#include "services/device/FPSDisplay.h"

#include <imgui.h>

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "framework/core/AppManager.h"

namespace TamberGameFramework {
namespace {

constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Halves round away from zero, as the readout's "0.0" and "0." patterns do.
double RoundTo(double value, double step) { return std::round(value / step) * step; }

}  // namespace

std::optional<FPSDisplay::Readout> FPSDisplay::ReadoutFor(float deltaTime) {
  if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return std::nullopt;
  const float fps = 1.0f / deltaTime;
  const float msec = deltaTime * 1000.0f;
  Readout readout;
  readout.text = fmt::format("{:.1f} ms ({:.0f} fps)", RoundTo(msec, 0.1), RoundTo(fps, 1.0));
  readout.color = fps >= 24.0f ? kGreen : fps >= 15.0f ? kYellow : kRed;
  return readout;
}

void FPSDisplay::Update() { deltaTime += (engine::Time::UnscaledDeltaTime() - deltaTime) * kSmoothing; }

void FPSDisplay::OnBecameEnable() {
  if (hook) return;
  auto& layer = GetSceneObject().GetWorld().GetOrAddSystem<engine::RenderSystem>().GetImGuiLayer();
  hook = layer.AddDrawHook([this](engine::ImGuiLayer& l) { OnGUI(l); }, [] { return AppManager::IsFPSAllowed(); });
}

void FPSDisplay::OnBecameDisable() { RemoveHook(); }

void FPSDisplay::OnRelease() {
  RemoveHook();
  MonoExtension::OnRelease();
}

void FPSDisplay::RemoveHook() {
  if (!hook) return;
  if (auto* renderer = GetSceneObject().GetWorld().GetSystem<engine::RenderSystem>()) {
    renderer->GetImGuiLayer().RemoveDrawHook(hook);
  }
  hook = 0;
}

void FPSDisplay::OnGUI(engine::ImGuiLayer& layer) {
  if (!AppManager::IsFPSAllowed()) return;
  const auto readout = ReadoutFor(deltaTime);
  if (!readout) return;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // The label is 300 x 30 at the left edge; its text, like a label's, may run past it.
  const ImVec2 topLeft(0.0f, LabelTop(display.y));
  const engine::Color& c = readout->color;
  ImFont* font = layer.Font(kFontSize);
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  // A drop shadow keeps green and yellow text legible over light pictures (a
  // banner sits at the bottom of the screen); the label itself has no background.
  draw->AddText(font, kFontSize, ImVec2(topLeft.x + kShadowOffset, topLeft.y + kShadowOffset), kShadowColour,
                readout->text.c_str());
  draw->AddText(font, kFontSize, topLeft, ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)),
                readout->text.c_str());
}

}  // namespace TamberGameFramework
