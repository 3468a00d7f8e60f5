/*
 * Takes a snapshot of the live level for planning: first the enemies as sightings, then a board
 * that joins those sightings with the phases the watcher has worked out. The watcher should have
 * observed the same sightings before the board is read, since an id it does not know gets no
 * phases.
 */
#include "game/bot/LevelReader.h"

#include "game/level/CellActor.h"
#include "game/level/EnemyActor.h"
#include "game/level/LevelController.h"

namespace huebox {

std::vector<EnemySighting> SightEnemies(const LevelController& level) {
  std::vector<EnemySighting> seen;
  SightEnemies(level, seen);
  return seen;
}

void SightEnemies(const LevelController& level, std::vector<EnemySighting>& seen) {
  seen.clear();
  for (const EnemyActor* enemy : level.Enemies()) {
    if (!enemy || enemy->IsExploded) continue;
    EnemySighting s;
    // The actor's address serves as the identity by which the watcher finds its track again in the
    // next frame.
    s.id = enemy;
    s.path.start = {enemy->GridPosition.x, enemy->GridPosition.y};
    // An enemy whose patrol does not run (it is being destroyed) stands where it is.
    s.path.axis = enemy->MoveSequence().IsActive() ? enemy->MoveDirection : MoveDirections::NONE;
    s.path.firstOffset = enemy->FirstOffset;
    s.path.secondOffset = enemy->SecondOffset;
    s.path.speed = enemy->Speed;
    const glm::vec3 p = enemy->GetTransform().Position();
    s.position = {p.x, p.y};
    seen.push_back(s);
  }
}

Board ReadBoard(const LevelController& level, const std::vector<EnemySighting>& enemies,
                const EnemyWatcher& watcher, int standingClearance) {
  Board board(level.Grid());
  for (const EnemySighting& s : enemies) {
    BoardEnemy enemy;
    enemy.path = s.path;
    enemy.position = s.position;
    enemy.phases = watcher.Phases(s.id);
    board.Enemies.push_back(std::move(enemy));
  }
  // Must follow the loop, because the marking reads the board's own enemy list.
  board.MarkStandingEnemies(standingClearance);
  return board;
}

}  // namespace huebox
