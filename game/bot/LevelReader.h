// Reads the live level into the level bot's terms: the board of wall, open
// and claimed cells, and the enemies with their patrols and places.
#pragma once

#include <vector>

#include "game/bot/Board.h"
#include "game/bot/EnemyWatcher.h"

namespace huebox {

class LevelController;

// Every live enemy that still counts (an enemy marked to explode ignores all contacts).
std::vector<EnemySighting> SightEnemies(const LevelController& level);
// The same into a list kept from frame to frame.
void SightEnemies(const LevelController& level, std::vector<EnemySighting>& into);
// The board as it stands, with each enemy's phases from the watcher.
Board ReadBoard(const LevelController& level, const std::vector<EnemySighting>& enemies,
                const EnemyWatcher& watcher, int standingClearance);

}  // namespace huebox
