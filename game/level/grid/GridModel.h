// The rules' view of one level: which positions hold a cell and whether each
// cell is open, part of the open trail or claimed; the trail in the order it
// was drawn; the claimed and moving shares; and the stage's actors as data.
// Plain data and functions, no scene objects: the level's actors show it,
// the level bot plans on it, and a recorded game can be re-played on it.
//
// Positions are indexed row by row (x + y * width); outside the grid reads
// as wall, so every search can treat the edge like the border ring.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "game/level/SharedTypes.h"
#include "game/level/StageConfig.h"

namespace huebox {

// Wall: no cell stands there (the border ring, an obstacle, off the grid).
enum class CellState : std::uint8_t { Wall, Open, Trail, Claimed };

// What the cube found in the position it entered.
enum class GridEntry : std::uint8_t {
  Claimed,   // claimed ground: no trail is opened
  Extended,  // an open cell, now part of the trail
  Crossed,   // a cell of the open trail: the cube ran into its own trail
  NoCell,    // a position without a cell
};

class GridModel {
 public:
  GridModel() = default;
  // Every interior position open, the border ring and the stage's obstacles wall.
  GridModel(int width, int height, StageConfig stage = {});

  int Width() const { return width; }
  int Height() const { return height; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  int Index(int x, int y) const { return x + y * width; }
  int Index(glm::ivec2 p) const { return Index(p.x, p.y); }
  glm::ivec2 CellOf(int index) const { return {index % width, index / width}; }
  // Every position of the grid, with or without a cell.
  std::size_t PositionCount() const { return states.size(); }

  CellState At(int x, int y) const { return Inside(x, y) ? states[std::size_t(Index(x, y))] : CellState::Wall; }
  CellState At(glm::ivec2 p) const { return At(p.x, p.y); }
  CellState AtIndex(int index) const { return states[std::size_t(index)]; }
  bool HasCell(int x, int y) const { return At(x, y) != CellState::Wall; }
  // The position next to `index` in `direction`, or -1 off the grid.
  int Neighbour(int index, Direction direction) const;
  // The neighbour that holds a cell, or -1 (a wall, for every rule).
  int NeighbourCell(int index, Direction direction) const;

  // Puts a position in a state directly (stage set-up, tests, the bot's what-ifs).
  void Set(int x, int y, CellState state);
  void SetIndex(int index, CellState state);

  // Cells (positions that hold one) in all, and in one state.
  int CellCount() const { return cellCount; }
  int Count(CellState state) const { return counts[std::size_t(state)]; }

  // The cube entered (x, y): an open cell joins the trail.
  GridEntry Enter(glm::ivec2 position);
  const std::vector<int>& Trail() const { return trail; }
  // Claims the trail's cells and empties the trail; returns them in trail order.
  std::vector<int> CloseTrail();
  // A revive: the trail's cells are open again.
  void DiscardTrail();
  // An open or trail cell becomes claimed; false when it was claimed already or is none.
  bool Claim(int index);

  // Claimed cells (with k live enemies counted as k more) over all cells.
  float DrawnShare(std::size_t liveEnemies) const;
  // The same with the open trail counted as claimed.
  float MovingShare(std::size_t liveEnemies) const;

  const StageConfig& Stage() const { return stage; }
  bool HasObstacle(int x, int y) const;

 private:
  void Count(CellState state, int delta) { counts[std::size_t(state)] += delta; }

  int width = 0;
  int height = 0;
  std::vector<CellState> states;
  std::array<int, 4> counts{};
  int cellCount = 0;
  std::vector<int> trail;
  StageConfig stage;
};

}  // namespace huebox
