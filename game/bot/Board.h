// The level as the level bot sees it: the level's own grid model (wall,
// open, trail and claimed cells, with the same capture rule the game
// applies), and where the enemies are and go. The planner tries trails on it
// without touching the game.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "game/bot/PatrolPath.h"
#include "game/level/grid/GridModel.h"
#include "game/level/grid/GridSteps.h"

namespace huebox {

struct BoardEnemy {
  PatrolPath path;
  glm::vec2 position{0.0f};   // where it stands now
  std::vector<float> phases;  // the phases it may be at now (an enemy that patrols)
};

class Board : public GridModel {
 public:
  Board() = default;
  // A grid with the border ring as wall and every other cell open.
  Board(int width, int height) : GridModel(width, height) {}
  explicit Board(GridModel grid) : GridModel(std::move(grid)) {}

  std::vector<BoardEnemy> Enemies;

  // Open cells the cube must never enter: where an enemy stands still, and
  // with a clearance of 1 also the cells beside it.
  void MarkStandingEnemies(int clearance);
  bool Blocked(int index) const { return !blocked.empty() && blocked[std::size_t(index)] != 0; }

 private:
  std::vector<std::uint8_t> blocked;
};

}  // namespace huebox
