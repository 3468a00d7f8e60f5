// A light. The renderer uses the first enabled directional light: it shines
// along its object's forward axis with Color x Intensity, and when Shadows is
// not None every shadow-casting renderer darkens the receivers behind it.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
 public:
  LightType Type() const { return type; }
  void SetType(LightType value) { type = value; }
  const engine::Color& GetColor() const { return color; }
  void SetColor(const engine::Color& value) { color = value; }
  float Intensity() const { return intensity; }
  void SetIntensity(float value) { intensity = value; }
  LightShadows Shadows() const { return shadows; }
  void SetShadows(LightShadows value) { shadows = value; }
  float ShadowStrength() const { return shadowStrength; }
  void SetShadowStrength(float value) { shadowStrength = value; }
  float ShadowBias() const { return shadowBias; }
  void SetShadowBias(float value) { shadowBias = value; }
  // The shadow map's size in texels; 0 or less uses the quality preset's.
  int ShadowCustomResolution() const { return shadowCustomResolution; }
  void SetShadowCustomResolution(int value) { shadowCustomResolution = value; }
  // The size the shadow map is made at: the custom one, or the preset's, at most 8192.
  int EffectiveShadowResolution() const;

  // "lightType" ("Directional", "Point", "Spot"), "color", "intensity",
  // "shadows" ("None", "Hard", "Soft"), "shadowStrength", "shadowBias", "shadowResolution".
  void Deserialize(const nlohmann::json& properties) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LightType type = LightType::Directional;
  engine::Color color = engine::Color::White();
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;
  float shadowBias = 0.05f;
  int shadowCustomResolution = 0;
  bool registered = false;
};

}  // namespace engine
