// A level whose enemies together show a picture: each enemy's picture tile
// carries the piece of the image that lies at its start cell within the block
// of all enemies' start cells, so blowing them up breaks the picture apart.
// It plays one of seven 17 x 25 picture stages by its own stored number, and
// is always lit. Normal play never makes one; a scene may create it instead
// of the dungeon controller.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "game/level/LevelController.h"

namespace huebox {

class TexturedController : public LevelController {
 public:
  static constexpr const char* kTextureFolder = "AssetBundles/Textures/";
  static const std::array<LevelConfigItem, 7> predefineLevels;
  static const std::array<const char*, 10> images;

  std::string LevelIdKey() const override { return "image_level_id"; }
  void OnInit() override;
  void LoadExtra(const std::string& id) override;
  void TouchMonsterTexture(EnemyActor* monster) override;

  // The stage played for a stored number: 1 for 0 and below, 7 above 7.
  static const LevelConfigItem& PredefinedLevel(std::int32_t storedId);
  // The resource path of the picture a level shows.
  static std::string ImagePath(std::int32_t levelId);

  std::int32_t LevelId() const { return levelId; }
  const std::shared_ptr<engine::Texture2D>& MonsterTex() const { return monsterTex; }

 protected:
  std::shared_ptr<engine::Texture2D> monsterTex;
  std::int32_t levelId = 1;
};

}  // namespace huebox
