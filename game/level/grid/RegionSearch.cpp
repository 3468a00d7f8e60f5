#include "game/level/grid/RegionSearch.h"

#include <algorithm>

#include "game/level/grid/GridSteps.h"

namespace Huebox {

void RegionSearch::Begin(const GridModel& g) {
  grid = &g;
  if (label.size() != g.PositionCount()) {
    label.assign(g.PositionCount(), kNone);
    generation.assign(g.PositionCount(), 0);
    current = 0;
  }
  if (++current == 0) {  // the count wrapped: old labels could read as new
    std::fill(generation.begin(), generation.end(), 0);
    current = 1;
  }
  areas.clear();
}

int RegionSearch::Start(int seed) {
  const int number = int(areas.size());
  CellArea& area = areas.emplace_back();
  area.Cells.push_back(seed);
  SetLabel(seed, number);
  return number;
}

bool RegionSearch::Grow(int number, std::vector<int>* met) {
  CellArea& area = areas[std::size_t(number)];
  if (area.Done()) return false;
  const int c = area.Cells[area.grown++];
  bool wall = false;
  for (Direction d : kGridDirections) {
    const int n = grid->NeighbourCell(c, d);
    if (n < 0) {
      wall = true;
      continue;
    }
    if (grid->AtIndex(n) != CellState::Open) continue;
    const int other = LabelOf(n);
    if (other == kNone) {
      SetLabel(n, number);
      area.Cells.push_back(n);
    } else if (other >= 0 && other != number && met) {
      met->push_back(other);
    }
  }
  if (wall) {
    ++area.wallCells;
    area.HasWall = true;
  }
  return true;
}

}  // namespace Huebox
