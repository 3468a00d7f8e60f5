#include "game/level/TexturedController.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/assets/TextureAsset.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/level/EnemyActor.h"

namespace huebox {

const std::array<LevelConfigItem, 7> TexturedController::predefineLevels = {{
    {1, 17, 25, "Stage_Tex_1725_01", false},
    {2, 17, 25, "Stage_Tex_1725_02", false},
    {3, 17, 25, "Stage_Tex_1725_03", false},
    {4, 17, 25, "Stage_Tex_1725_04", false},
    {5, 17, 25, "Stage_Tex_1725_05", false},
    {6, 17, 25, "Stage_Tex_1725_06", false},
    {7, 17, 25, "Stage_Tex_1725_07", false},
}};

const std::array<const char*, 10> TexturedController::images = {
    "256/01", "256/02", "256/03", "256/04", "256/05", "256/06", "256/07", "256/08", "256/09", "256/10",
};

const LevelConfigItem& TexturedController::PredefinedLevel(std::int32_t storedId) {
  const std::int32_t n = std::clamp<std::int32_t>(storedId, 1, std::int32_t(predefineLevels.size()));
  return predefineLevels[std::size_t(n - 1)];
}

std::string TexturedController::ImagePath(std::int32_t levelId) {
  const std::int32_t n = std::clamp<std::int32_t>(levelId, 1, std::int32_t(images.size()));
  return std::string(kTextureFolder) + images[std::size_t(n - 1)];
}

void TexturedController::OnInit() {
  levelId = engine::PlayerPrefs::GetInt(LevelIdKey(), 1);
  SetConfigItem(PredefinedLevel(levelId));
  // Built into the application rather than asked of the asset manager: the
  // pictures are not part of any bundle. The enemies take their tiles from it
  // while the base set-up makes them, so it is loaded first.
  monsterTex = engine::Resources::Load<engine::Texture2D>(ImagePath(configItem.ID));
  if (!monsterTex) {
    engine::Debug::LogWarning("#TexturedController::OnInit, missing picture " + ImagePath(configItem.ID));
  }
  LevelController::OnInit();
  LevelServices* scene = ParentScene();
  if (!scene) return;
  scene->FrameGrid(configItem.Width, configItem.Height);
}

void TexturedController::LoadExtra(const std::string& id) {
  LevelController::LoadExtra(id);
  LevelServices* scene = ParentScene();
  if (auto* layer = scene ? scene->LightLayer() : nullptr) layer->GetSceneObject().SetActive(false);
}

void TexturedController::TouchMonsterTexture(EnemyActor* monster) {
  if (!monster) return;
  LevelServices* scene = ParentScene();
  // Without a spread (an enemy made outside the stage) there is no block to cut.
  if (!scene || xRange.x > xRange.y || yRange.x > yRange.y) {
    LevelController::TouchMonsterTexture(monster);
    return;
  }
  const GridPosition cell = monster->GridPosition;
  const std::int32_t sizeX = xRange.y - xRange.x + 1;
  const std::int32_t sizeY = yRange.y - yRange.x + 1;
  monster->EnableTex(true, scene->MaterialFromTexture(monsterTex, sizeX, sizeY, cell.x - xRange.x, cell.y - yRange.x));
}

}  // namespace huebox
