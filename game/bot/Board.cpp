/*
 * Rebuilds the mask of cells closed to the cube from the enemies that stand still, dropping the
 * marks of an earlier call.
 */
#include "game/bot/Board.h"

#include <cmath>
#include <cstdlib>

namespace huebox {

void Board::MarkStandingEnemies(int clearance) {
  blocked.assign(PositionCount(), 0);
  for (const BoardEnemy& enemy : Enemies) {
    if (enemy.path.Moves()) continue;
    const glm::ivec2 at{int(std::lround(enemy.position.x)), int(std::lround(enemy.position.y))};
    for (int dy = -clearance; dy <= clearance; ++dy) {
      for (int dx = -clearance; dx <= clearance; ++dx) {
        // Keeps a diamond: clearance 1 marks the centre and four neighbours, not the corners.
        if (std::abs(dx) + std::abs(dy) > clearance) continue;
        if (Inside(at.x + dx, at.y + dy)) blocked[std::size_t(Index(at.x + dx, at.y + dy))] = 1;
      }
    }
  }
}

}  // namespace huebox
