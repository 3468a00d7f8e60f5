// A connected region of unclaimed cells found by the area search, and whether
// any of its cells lacks a neighbour (touches a wall, an obstacle or the edge).
#pragma once

#include <vector>

namespace Huebox {

class CellActor;

struct CellArea {
  std::vector<CellActor*> Cells;
  bool HasWall = false;
};

}  // namespace Huebox
