// Light settings and registration.
#include "engine/render/Light.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Keeps a light listed with its world's RenderSystem while it is enabled, reads its settings from
// JSON and settles the size of its shadow map. OnEnable and OnDisable pair up through the
// registered flag, while Deserialize touches only the settings. A custom size above 0 wins over
// the quality preset, and either one is then clamped: 4 becomes 16 and 10000 becomes 8192.
int Light::EffectiveShadowResolution() const {
  const int size = shadowCustomResolution > 0 ? shadowCustomResolution
                                              : QualitySettings::ShadowMapSize(QualitySettings::GetShadowResolution());
  return std::clamp(size, 16, 8192);
}

void Light::OnEnable() {
  GetSceneObject().GetWorld().GetOrAddSystem<RenderSystem>().Add(this);
  registered = true;
}

void Light::OnDisable() {
  if (!registered) return;
  registered = false;
  // This lookup may give null, unlike the one in OnEnable; with no RenderSystem there is no list
  // to leave.
  if (auto* system = GetSceneObject().GetWorld().GetSystem<RenderSystem>()) system->Remove(this);
}

// A missing key keeps the field's current value. An unknown light type or shadow mode keeps it
// too, with a warning.
void Light::Deserialize(const nlohmann::json& p) {
  if (const auto it = p.find("lightType"); it != p.end() && it->is_string()) {
    const auto name = it->get<std::string>();
    if (name == "Directional")
      type = LightType::Directional;
    else if (name == "Point")
      type = LightType::Point;
    else if (name == "Spot")
      type = LightType::Spot;
    else
      Debug::LogWarning(fmt::format("Light: unknown light type '{}'", name));
  }
  if (p.contains("color")) color = ColorFromJson(p["color"], color);
  intensity = p.value("intensity", intensity);
  if (const auto it = p.find("shadows"); it != p.end() && it->is_string()) {
    const auto name = it->get<std::string>();
    if (name == "None")
      shadows = LightShadows::None;
    else if (name == "Hard")
      shadows = LightShadows::Hard;
    else if (name == "Soft")
      shadows = LightShadows::Soft;
    else
      Debug::LogWarning(fmt::format("Light: unknown shadow mode '{}'", name));
  }
  shadowStrength = p.value("shadowStrength", shadowStrength);
  shadowBias = p.value("shadowBias", shadowBias);
  shadowCustomResolution = p.value("shadowResolution", shadowCustomResolution);
}

}  // namespace engine
