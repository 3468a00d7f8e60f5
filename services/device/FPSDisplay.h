// A frame-time readout for development: the frame time, smoothed each frame
// (deltaTime += (unscaled frame time - deltaTime) * 0.1), drawn in the
// immediate-mode layer at the lower left of the screen as "16.7 ms (60 fps)",
// green at 24 fps and more, yellow at 15 and more, red below. It is drawn only
// while the application manager allows it (AllowFPS); it keeps measuring
// either way, and headless it measures and draws nothing.
#pragma once

#include <optional>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/ImGuiLayer.h"
#include "framework/core/MonoExtension.h"

namespace TamberGameFramework {

class FPSDisplay : public MonoExtension {
 public:
  static constexpr float kSmoothing = 0.1f;
  static constexpr float kFontSize = 48.0f;
  static constexpr float kShadowOffset = 2.0f;
  static constexpr unsigned kShadowColour = 0xC0000000u;  // black, three quarters opaque (ImGui's ABGR)

  struct Readout {
    std::string text;
    engine::Color color;
  };
  // What a smoothed frame time of deltaTime seconds reads; none before a
  // frame was measured (no time, or no finite time).
  static std::optional<Readout> ReadoutFor(float deltaTime);
  // Top-left corner of the label on a screen screenHeight pixels high (y down).
  static float LabelTop(float screenHeight) { return screenHeight - kFontSize; }

  float DeltaTime() const { return deltaTime; }

 protected:
  void OnBecameEnable() override;
  void OnBecameDisable() override;
  void OnRelease() override;
  void Update() override;

 private:
  void OnGUI(engine::ImGuiLayer& layer);
  void RemoveHook();

  float deltaTime = 0.0f;
  engine::ImGuiLayer::HookId hook = 0;
};

}  // namespace TamberGameFramework
