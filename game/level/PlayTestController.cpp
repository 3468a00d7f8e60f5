#include "game/level/PlayTestController.h"

#include "game/level/PlayerActor.h"

namespace Huebox {

void PlayTestController::OnInit() {
  SetConfigItem(LevelConfig::Get()->GetLevel(levelId));
  LevelController::OnInit();
  GameScene* scene = ParentScene();
  if (!scene) return;
  const int w = configItem.Width;
  const int h = configItem.Height;
  scene->ConfigCamera({float(w - 1) * 0.5f, -22.0f, -100.0f}, {float((w - 1) / 2), float((h - 2) / 2 + 1), 0.0f});
  if (auto* layer = scene->LightLayer()) {
    layer->ResetLight();
    layer->GetSceneObject().SetActive(configItem.DarkEnabled);
  }
  if (ControlPlayer) {
    ControlPlayer->LightSource = configItem.DarkEnabled;
    ControlPlayer->CheckLight();
  }
}

}  // namespace Huebox
