// The scene in which all play happens. Here: the services it offers the level
// runtime, namely the cell shader and one shared material per colour, tiles
// of pictures, pooled explosion effects, the camera framing and the lighting
// layer. On top: its start, restarts, revives, the shadow switch, hiding the
// darkness overlay behind popups on devices above the lowest class, and the
// title cube, which is shown while the level waits on its title page.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/core/Prefab.h"
#include "engine/core/WeakRef.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Color.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "framework/core/PoolableParticleEffect.h"
#include "framework/scenes/Scene.h"
#include "framework/utils/DeviceQuality.h"
#include "game/app/CameraAdjuster.h"
#include "game/level/ColorMaterialCache.h"
#include "game/level/LevelServices.h"
#include "game/shared/lighting/LightingLayer.h"

namespace TamberGameFramework {
class UIManager;
}

namespace huebox {

class LevelController;

class GameScene : public TamberGameFramework::Scene, public LevelServices {
 public:
  static constexpr const char* kCellShader = ColorMaterialCache::kCellShader;
  static constexpr const char* kFxBundle = "xx.assetbundle";

  TamberGameFramework::LightingLayer* LightLayer() const override { return lightLayer.Get(); }
  void SetLightLayer(TamberGameFramework::LightingLayer* layer);
  CameraAdjuster* GetCameraAdjuster() const { return cameraAdjuster.Get(); }
  // How far back a new level's camera starts from its framing (world units).
  static constexpr float kCameraApproach = 6.0f;
  // The camera has framed the level's board: swipes and keys may steer.
  bool BoardFramed() const override { return !cameraAdjuster.Get() || cameraAdjuster.Get()->Framed(); }
  void SetCameraAdjuster(CameraAdjuster* adjuster);

  // Finds the scene's "LightingLayer" and the main camera's framing (adding
  // it when missing); the scene start calls it.
  void FindLevelServices();

  TamberGameFramework::PoolableParticleEffect* CreateMonsterFx(const glm::vec3& pt) override;
  TamberGameFramework::PoolableParticleEffect* CreatePlayerFx(const glm::vec3& pt) override;
  void ConfigCamera(const glm::vec3& pt, const glm::vec3& target);
  // Looks from below the grid and far in front of it at its centre cell.
  void FrameGrid(int width, int height) override;
  // One shared material per exact colour; withLight does not change the result.
  engine::MaterialPtr MaterialFromColor(const engine::Color& c, bool withLight) override;
  // A new material showing tile (xOffset, yOffset) of a sizeX x sizeY picture.
  engine::MaterialPtr MaterialFromTexture(const engine::TexturePtr& tex, std::int32_t sizeX, std::int32_t sizeY,
                                          std::int32_t xOffset, std::int32_t yOffset) override;
  std::size_t CachedMaterialCount() const { return colorMaterialMap.Size(); }

  // The shadow-map size for a screen: the larger side x 1.9, up to a power of
  // two, divided by the shadow quality (Low 4, Medium 2), at most 1024.
  static int CalculateShadowMapSize(int screenWidth, int screenHeight, engine::ShadowResolution quality);
  void StartScene() override;
  // From bundles, the scene's own bundle (its dependencies come with it).
  std::vector<TamberGameFramework::PreloadUnitPtr> GetPreloadList() override;
  // A popup opening hides the darkness overlay (its parent object) and its
  // closing shows it again; on LOW devices the overlay is left alone.
  void HandlePopupEvent(TamberGameFramework::BaseEvent& evt) override;
  LevelController* Controller() const;
  // The device's class as the application decided it; LOW without one.
  TamberGameFramework::eDeviceQualityLevels DeviceQuality() const override;
  // A popup, the leaderboard card or a full-screen ad is open over the play area.
  bool IsGameCovered() const override;
  bool IsTouchOnBanner() const override;

 protected:
  void OnAwake() override;
  void LoadFxTemplates();
  void OnRelease() override;

 private:
  TamberGameFramework::PoolableParticleEffect* SpawnFx(const engine::PrefabPtr& fx, const glm::vec3& pt);
  void HandleGameRestartEvent(TamberGameFramework::BaseEvent& evt);
  void HandleGameReviveEvent(TamberGameFramework::BaseEvent& evt);
  void HandleGameChangeStateEvent(TamberGameFramework::BaseEvent& evt);
  void HandleGameShadowEvent(TamberGameFramework::BaseEvent& evt);
  LevelController* CreateController();
  void ApplyShadowSetting();

  engine::WeakRef<LevelController> controller;
  engine::WeakRef<engine::Light> directionalLight;
  // The scene's "Huebox" title cube; it is shown on the title page only.
  engine::WeakRef<engine::SceneObject> titleCube;

  engine::ShaderPtr cellShader;
  ColorMaterialCache colorMaterialMap;
  engine::WeakRef<CameraAdjuster> cameraAdjuster;
  engine::PrefabPtr monsterFx;
  engine::PrefabPtr playerFx;
  engine::WeakRef<TamberGameFramework::LightingLayer> lightLayer;
  mutable engine::WeakRef<TamberGameFramework::UIManager> ui;
};

}  // namespace huebox
