// How an attempt ends: the win with its fill and enemy ripple, the failure
// with its countdown to a continue, the continue itself, and the staggered
// explosion of marked enemies.
#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PoolManager.h"
#include "game/level/EnemyActor.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerActor.h"
#include "game/shared/events/GameEvents.h"

namespace huebox {

using TamberGameFramework::PoolManager;

namespace {
// GameOver starts the routine under this name and Revive stops it by the same name, so both must
// use the constant.
constexpr const char* kFailedRoutine = "FailedCoroutine";
constexpr int kContinueSeconds = 10;
}  // namespace

void LevelController::StopCube() {
  if (ControlPlayer) ControlPlayer->Halt();
}

// The flag is set before anything else, so a second call returns early and a later GameOver is
// ignored.
bool LevelController::GameWin() {
  if (isGameEnded) return false;
  isGameEnded = true;
  StartRoutine(SuccessCoroutine(), "SuccessCoroutine");
  auto complete = TamberGameFramework::PoolManager::SpawnOrCreate<GameLevelCompleteEvent>();
  complete->Level = ConfigItem().ID;
  SendEvent(std::move(complete));
  return true;
}

// Enemies stay paused until Revive resumes them. The routine then runs on its own and restarts the
// game unless it is stopped.
void LevelController::GameOver() {
  if (isGameEnded || isGameOver) return;
  isGameOver = true;
  if (ControlPlayer) ControlPlayer->Explode(0.0f);
  for (EnemyActor* enemy : EnemyActors) enemy->Pause();
  StartRoutine(FailedCoroutine(), kFailedRoutine);
}

void LevelController::Revive() {
  // Stopped first, so the countdown can no longer send its restart once play goes on.
  StopRoutine(kFailedRoutine);
  isGameOver = false;
  if (ControlPlayer) ControlPlayer->Revive();
  for (EnemyActor* enemy : EnemyActors) enemy->Resume();
  ChangeState(GameStates::GAME);
}

// After half a second of camera shake the state becomes REVIVE and the counter reports 10 down to
// 1, one second apart. With no revive the restart to the title goes out about 10.5 s after the
// failure.
engine::Routine LevelController::FailedCoroutine() {
  StopCube();
  if (engine::Camera* camera = engine::Camera::Main()) {
    engine::Tweens::ShakePosition(camera->GetTransform(), 0.5f, 0.5f, 10, 90.0f, true)
        .SetLink(&camera->GetSceneObject());
  }
  co_await engine::WaitForSeconds{0.5f};
  ChangeState(GameStates::REVIVE);
  for (int seconds = kContinueSeconds; seconds > 0; --seconds) {
    auto counter = PoolManager::Get()->Spawn<GameReviveCounterEvent>();
    counter->Time = seconds;
    SendEvent(std::move(counter));
    co_await engine::WaitForSeconds{1.0f};
  }
  auto restart = PoolManager::Get()->Spawn<GameRestartEvent>();
  restart->State = GameStates::TITLE;
  restart->ShowInterstitial = false;
  SendEvent(std::move(restart));
}

engine::Routine LevelController::SuccessCoroutine() {
  StopCube();
  co_await engine::WaitForSeconds{0.3f};
  // StartExplosion picks enemies by this flag, so marking them all here makes the whole list
  // explode.
  for (EnemyActor* enemy : EnemyActors) enemy->IsExploded = true;
  for (CellActor* cell : CellActors) {
    const huebox::GridPosition p = cell->GridPosition;
    // Claim is asked first and only a cell it accepts is drawn. The grid model and the picture
    // thus change together.
    if (grid.Inside(p.x, p.y) && grid.Claim(grid.Index(p.x, p.y))) cell->DrawCell(true);
  }
  StartExplosion();
  // Longer than the 0.8 s after which the last explosion starts, so the restart does not cut it
  // off before it begins.
  co_await engine::WaitForSeconds{1.2f};
  auto restart = PoolManager::Get()->Spawn<GameRestartEvent>();
  restart->State = GameStates::GAME;
  SendEvent(std::move(restart));
}

void LevelController::StartExplosion() {
  std::vector<EnemyActor*> marked;
  std::copy_if(EnemyActors.begin(), EnemyActors.end(), std::back_inserter(marked),
               [](EnemyActor* e) { return e->IsExploded; });
  if (marked.empty()) return;
  std::stable_sort(marked.begin(), marked.end(), [](EnemyActor* a, EnemyActor* b) {
    return a->GetTransform().Position().y < b->GetTransform().Position().y;
  });
  // At least 15 steps share the 0.8 s, so a small group goes off quickly: 3 enemies start at about
  // 0.05, 0.11 and 0.16 s. With 40 the step shrinks to 0.02 s and the last starts at 0.8 s.
  const float n = float(std::max<std::size_t>(15, marked.size()));
  float delay = 0.0f;
  for (EnemyActor* enemy : marked) {
    delay += 0.8f / n;
    enemy->Explode(delay);
  }
  // Exploding enemies leave the list here, so later pauses, checks and shares no longer count
  // them.
  std::erase_if(EnemyActors, [](EnemyActor* e) { return e->IsExploded; });
}

void LevelController::ClearEnemiesAroundMe() {
  if (!ControlPlayer) return;
  const glm::vec3 p = ControlPlayer->GetTransform().Position();
  CellActor* cell = CellAt(int(std::floor(p.x)), int(std::floor(p.y)));
  // Without a cell at that position, as on the border, no enemy is marked.
  if (!cell) return;
  for (EnemyActor* enemy : EnemyActors) enemy->CheckIfCornered(cell, 1.25f);
}

}  // namespace huebox
