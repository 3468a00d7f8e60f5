/*
 * Starts one level by its ID, then frames the board and sets the darkness layer and the player's
 * light from DarkEnabled.
 */
#include "game/level/PlayTestController.h"

#include "game/level/PlayerActor.h"

namespace huebox {

void PlayTestController::OnInit() {
  SetConfigItem(LevelConfig::Get()->GetLevel(levelId));
  LevelController::OnInit();
  LevelServices* scene = ParentScene();
  if (!scene) return;
  scene->FrameGrid(configItem.Width, configItem.Height);
  if (auto* layer = scene->LightLayer()) {
    layer->ResetLight();
    layer->GetSceneObject().SetActive(configItem.DarkEnabled);
  }
  if (ControlPlayer) {
    // Set before CheckLight, which returns at once when this flag is false.
    ControlPlayer->LightSource = configItem.DarkEnabled;
    ControlPlayer->CheckLight();
  }
}

}  // namespace huebox
