/*
 * Keeps the state of each grid cell together with totals that must agree with it: a count per
 * state, the number of cells that are not wall, and the trail in the order entered. SetIndex
 * updates them all for a single cell, while CloseTrail and DiscardTrail convert the whole trail at
 * once.
 */
#include "game/level/grid/GridModel.h"

#include <algorithm>

#include "game/level/grid/GridSteps.h"

namespace huebox {

GridModel::GridModel(int width, int height, StageConfig stageConfig)
    : width(std::max(0, width)), height(std::max(0, height)), stage(std::move(stageConfig)) {
  states.assign(std::size_t(this->width) * std::size_t(this->height), CellState::Wall);
  counts[std::size_t(CellState::Wall)] = int(states.size());
  // Leaves a ring of wall: 17 x 25 opens 15 x 23 = 345 cells. Obstacles must follow, or this loop
  // would reopen them.
  for (int y = 1; y + 1 < this->height; ++y) {
    for (int x = 1; x + 1 < this->width; ++x) Set(x, y, CellState::Open);
  }
  for (const ObstacleConfig& o : stage.ObstacleConfigs) Set(o.X, o.Y, CellState::Wall);
}

int GridModel::Neighbour(int index, Direction direction) const {
  // Steps in x and y, since a bare index step off a side edge would land in another row.
  const glm::ivec2 p = CellOf(index) + Step(direction);
  return Inside(p.x, p.y) ? Index(p) : -1;
}

int GridModel::NeighbourCell(int index, Direction direction) const {
  const int n = Neighbour(index, direction);
  return n >= 0 && AtIndex(n) != CellState::Wall ? n : -1;
}

void GridModel::Set(int x, int y, CellState state) {
  if (Inside(x, y)) SetIndex(Index(x, y), state);
}

void GridModel::SetIndex(int index, CellState state) {
  CellState& at = states[std::size_t(index)];
  // Without this return, setting Trail again would move the cell to the trail's end.
  if (at == state) return;
  if (at == CellState::Wall) ++cellCount;
  if (state == CellState::Wall) --cellCount;
  if (at == CellState::Trail) std::erase(trail, index);
  Count(at, -1);
  Count(state, +1);
  at = state;
  if (state == CellState::Trail) trail.push_back(index);
}

GridEntry GridModel::Enter(glm::ivec2 position) {
  switch (At(position)) {
    case CellState::Claimed: return GridEntry::Claimed;
    case CellState::Trail: return GridEntry::Crossed;
    case CellState::Wall: return GridEntry::NoCell;
    case CellState::Open: break;
  }
  SetIndex(Index(position), CellState::Trail);
  return GridEntry::Extended;
}

std::vector<int> GridModel::CloseTrail() {
  std::vector<int> closed = std::move(trail);
  trail.clear();
  // Writes states directly, as the trail is already emptied; cellCount holds because neither state
  // is wall.
  for (int cell : closed) {
    Count(CellState::Trail, -1);
    Count(CellState::Claimed, +1);
    states[std::size_t(cell)] = CellState::Claimed;
  }
  return closed;
}

void GridModel::DiscardTrail() {
  // SetIndex would erase from the trail while this loop walks it.
  for (int cell : trail) {
    Count(CellState::Trail, -1);
    Count(CellState::Open, +1);
    states[std::size_t(cell)] = CellState::Open;
  }
  trail.clear();
}

bool GridModel::Claim(int index) {
  if (index < 0 || index >= int(states.size())) return false;
  const CellState at = AtIndex(index);
  if (at == CellState::Claimed || at == CellState::Wall) return false;
  // The cell may be on the trail; SetIndex then takes it out.
  SetIndex(index, CellState::Claimed);
  return true;
}

float GridModel::DrawnShare(std::size_t liveEnemies) const {
  if (cellCount == 0) return 0.0f;
  // With 345 cells, 100 claimed and 4 live enemies this is 104 / 345, about 0.30.
  return float(std::size_t(Count(CellState::Claimed)) + liveEnemies) / float(cellCount);
}

float GridModel::MovingShare(std::size_t liveEnemies) const {
  if (cellCount == 0) return 0.0f;
  return float(std::size_t(Count(CellState::Claimed) + Count(CellState::Trail)) + liveEnemies) / float(cellCount);
}

bool GridModel::HasObstacle(int x, int y) const {
  // Asks the stage's list, not the states, so a border wall without an obstacle gives false.
  return std::any_of(stage.ObstacleConfigs.begin(), stage.ObstacleConfigs.end(),
                     [&](const ObstacleConfig& o) { return o.X == x && o.Y == y; });
}

}  // namespace huebox
