// The level as the level bot sees it: which cells are wall, open or claimed,
// and where the enemies are and go. It is a plain copy of the live level, so
// the planner can try trails on it without touching the game, and the same
// capture rule the game applies when a trail closes (claim the trail and
// every region cut off, keep open only the largest region touching a wall).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "game/bot/PatrolPath.h"

namespace Huebox {

enum class BoardCell : std::uint8_t { Wall, Open, Claimed };

struct BoardEnemy {
  PatrolPath path;
  glm::vec2 position{0.0f};   // where it stands now
  std::vector<float> phases;  // the phases it may be at now (an enemy that patrols)
};

class Board {
 public:
  Board() = default;
  // A grid with the border ring as wall and every other cell open.
  Board(int width, int height);

  int Width() const { return width; }
  int Height() const { return height; }
  int Index(int x, int y) const { return x + y * width; }
  int Index(glm::ivec2 p) const { return Index(p.x, p.y); }
  glm::ivec2 CellOf(int index) const { return {index % width, index / width}; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // Outside the grid reads as wall.
  BoardCell At(int x, int y) const { return Inside(x, y) ? cells[std::size_t(Index(x, y))] : BoardCell::Wall; }
  BoardCell At(glm::ivec2 p) const { return At(p.x, p.y); }
  BoardCell AtIndex(int index) const { return cells[std::size_t(index)]; }
  void Set(int x, int y, BoardCell cell);
  void SetIndex(int index, BoardCell cell) { cells[std::size_t(index)] = cell; }
  std::size_t CellCount() const { return cells.size(); }
  int OpenCount() const;

  std::vector<BoardEnemy> Enemies;

  // Open cells the cube must never enter: where an enemy stands still, and
  // with a clearance of 1 also the cells beside it.
  void MarkStandingEnemies(int clearance);
  bool Blocked(int index) const { return !blocked.empty() && blocked[std::size_t(index)] != 0; }

 private:
  int width = 0;
  int height = 0;
  std::vector<BoardCell> cells;
  std::vector<std::uint8_t> blocked;
};

// The grid directions as cell steps, in the order Top, Bottom, Left, Right.
glm::ivec2 Step(Direction direction);
Direction Opposite(Direction direction);
bool SameAxis(Direction a, Direction b);

// What closing a trail does to a board.
struct CaptureResult {
  std::vector<int> claimed;  // the trail and every cell surely claimed with it
  int openLeft = 0;          // open cells left afterwards, at most
  // Two equal largest wall-touching regions: the game keeps one of them open
  // at random, so neither counts as claimed here.
  bool tie = false;
};

// Applies the capture rule; reuses its buffers from call to call.
class CaptureModel {
 public:
  CaptureResult Close(const Board& board, const std::vector<int>& trail);

 private:
  std::vector<int> region;   // region number per cell, -1 when not open
  std::vector<int> queue;
};

}  // namespace Huebox
