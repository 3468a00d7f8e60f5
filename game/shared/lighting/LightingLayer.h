// The darkness over dark levels: a sprite drawn by its own camera over the
// scene, whose shader opens soft round holes at up to 64 lights. Actors add and
// remove their lights; every frame the lights' screen positions are written
// into the material's table, measured in sprite widths from the sprite's
// lower-left corner.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/WeakRef.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/core/MonoExtension.h"
#include "game/shared/lighting/LightSource.h"

namespace TamberGameFramework {

class LightingLayer : public MonoExtension {
 public:
  static constexpr std::int32_t MAX_LIGHTS = 64;

  // Scene data: "targetCamera" (path of the object whose camera draws the overlay).
  void Deserialize(const nlohmann::json& properties) override;

  void ResetLight();
  void ChangeSize(float width, float height);
  void SetMaxLights(std::int32_t max);
  void ChangeLightColor(const engine::Color& color);
  // Null when the limit of active lights is reached.
  LightSource* AddLightOn(engine::Transform* trans, float radius, std::int32_t flag, float lightness);
  void RemoveLight(LightSource* light);
  void AddIgnoreFlags(std::int32_t mask) { ignoreFlags |= mask; }
  void RemoveIgnoreFlags(std::int32_t mask) { ignoreFlags &= ~mask; }
  void ClearIgnoreFlags(std::int32_t /*mask*/) { ignoreFlags = 0; }
  void Switch(bool on, float duration);

  // Whether the device is in the lowest quality class, where fades are skipped.
  // The application sets it once it has classified the device.
  static void SetLowQualityCheck(std::function<bool()> check);

  engine::Camera* TargetCamera() const { return targetCamera.Get(); }
  void SetTargetCamera(engine::Camera* camera) { targetCamera = engine::WeakRef<engine::Camera>(camera); }
  bool IsOn() const { return isOn; }
  std::int32_t MaxLights() const { return maxLights; }
  const std::vector<LightSource*>& ActiveLights() const { return activeLights; }
  std::size_t CachedLightCount() const { return cachedLightSources.size(); }
  const std::array<glm::vec4, MAX_LIGHTS>& LightInfos() const { return lightInfos; }
  const engine::MaterialPtr& OverlayMaterial() const { return m; }
  bool IsFading() const { return fade.IsRunning(); }

 protected:
  void OnAwake() override;
  void OnBecameEnable() override;
  void LateUpdate() override;

 private:
  engine::Routine Switch_Co(float duration);
  void SetAlpha(float alpha);

  engine::WeakRef<engine::Camera> targetCamera;
  std::string targetCameraPath;
  engine::MaterialPtr m;
  engine::WeakRef<engine::SpriteRenderer> spriteRenderer;
  bool lightCountDirty = false;
  bool isOn = true;
  glm::vec2 textureSize{1.0f};
  glm::vec2 origin{0.0f};
  float whRate = 1.0f;
  std::int32_t ignoreFlags = 0;
  std::int32_t maxLights = MAX_LIGHTS;
  std::vector<std::unique_ptr<LightSource>> records;  // every record made, for the layer's life
  std::vector<LightSource*> cachedLightSources;
  std::vector<LightSource*> activeLights;
  std::array<glm::vec4, MAX_LIGHTS> lightInfos{};
  engine::RoutineHandle fade;
};

}  // namespace TamberGameFramework
