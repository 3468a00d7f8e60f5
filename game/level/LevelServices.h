// What a level needs from the scene that hosts it: one shared material per
// colour and tiles of pictures, the pooled explosion effects, the camera
// framing, the lighting layer, the device class, and one answer to "is the
// game covered?" (a popup, a card or a full-screen ad over the play area).
// The game scene implements it; the level knows nothing else of the scene.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "framework/core/PoolableParticleEffect.h"
#include "framework/scenes/Scene.h"
#include "framework/utils/DeviceQuality.h"
#include "game/shared/lighting/LightingLayer.h"

namespace huebox {

class LevelServices {
 public:
  virtual ~LevelServices() = default;

  // One shared material per exact colour.
  virtual engine::MaterialPtr MaterialFromColor(const engine::Color& c, bool withLight) = 0;
  // A new material showing tile (xOffset, yOffset) of a sizeX x sizeY picture.
  virtual engine::MaterialPtr MaterialFromTexture(const engine::TexturePtr& tex, std::int32_t sizeX, std::int32_t sizeY,
                                                  std::int32_t xOffset, std::int32_t yOffset) = 0;
  virtual TamberGameFramework::PoolableParticleEffect* CreateMonsterFx(const glm::vec3& pt) = 0;
  virtual TamberGameFramework::PoolableParticleEffect* CreatePlayerFx(const glm::vec3& pt) = 0;
  // Frames a width x height grid with the camera.
  virtual void FrameGrid(int width, int height) = 0;
  // The darkness overlay of dark levels, or null.
  virtual TamberGameFramework::LightingLayer* LightLayer() const = 0;
  virtual TamberGameFramework::eDeviceQualityLevels DeviceQuality() const = 0;
  // Something covers the play area (a popup, the leaderboard card, a
  // full-screen ad), so the game's own keys and swipes wait.
  virtual bool IsGameCovered() const = 0;
  // The touch is on a screen element that is not a view (the ad banner).
  virtual bool IsTouchOnBanner() const = 0;
  // The camera has framed the board, so a swipe is aimed at it.
  virtual bool BoardFramed() const = 0;
};

// The services of the world's game scene, or null.
LevelServices* FindLevelServices(engine::World& world);

}  // namespace huebox
