/*
 * Runs normal play on top of the base level controller. OnInit picks the stored level, lets the
 * base start it, then frames the grid and lights the player; LoadExtra switches the light layer on
 * or off; GameWin stores the next level and reports the score. Without a parent scene the camera
 * and light steps are skipped.
 */
#include "game/level/DungeonController.h"

#include "engine/storage/PlayerPrefs.h"
#include "game/level/LevelProgress.h"
#include "game/level/PlayerActor.h"
#include "services/leaderboard/LeaderboardSystem.h"
#include "services/social/GameServicesAndroid.h"

namespace huebox {

using TamberGameFramework::eDeviceQualityLevels;

void DungeonController::OnInit() {
  // Must come before the base OnInit, so that the base starts with the chosen level.
  SetConfigItem(LevelConfig::Get()->GetLevel(LevelProgress::Reached(LevelIdKey(), 1)));
  LevelController::OnInit();
  LevelServices* scene = ParentScene();
  if (!scene) return;
  scene->FrameGrid(configItem.Width, configItem.Height);
  if (auto* layer = scene->LightLayer()) layer->ResetLight();
  if (ControlPlayer) {
    // The flag goes first, because CheckLight adds nothing while it is false.
    ControlPlayer->LightSource = configItem.DarkEnabled;
    ControlPlayer->CheckLight();
  }
}

void DungeonController::LoadExtra(const std::string& id) {
  LevelController::LoadExtra(id);
  LevelServices* scene = ParentScene();
  auto* layer = scene ? scene->LightLayer() : nullptr;
  if (!layer) return;
  layer->GetSceneObject().SetActive(configItem.DarkEnabled && DeviceQuality() != eDeviceQualityLevels::LOW);
}

bool DungeonController::GameWin() {
  // When the base turns the win down, no progress is stored and no score posted.
  if (!LevelController::GameWin()) return false;
  // Winning level 7 stores 8 and posts 7; the final level has no next one, so it does neither.
  if (!LevelConfig::Get()->IsFinalLevel(configItem.ID)) {
    LevelProgress::Reach(LevelIdKey(), configItem.ID + 1);
    PostScore(configItem.ID);
  }
  if (LevelServices* scene = ParentScene()) {
    if (auto* layer = scene->LightLayer()) layer->Switch(false, 0.8f);
  }
  return true;
}

void DungeonController::PostScore(std::int32_t score) {
  if (auto* services = GameServicesAndroid::Get()) services->PostScore(score);
  if (auto* board = TamberGameFramework::AppManager::GetSubsystem<LeaderboardSystem>(false)) board->PostLevel(score);
}

eDeviceQualityLevels DungeonController::DeviceQuality() const {
  const LevelServices* scene = ParentScene();
  return scene ? scene->DeviceQuality() : eDeviceQualityLevels::HIGH;
}

}  // namespace huebox
