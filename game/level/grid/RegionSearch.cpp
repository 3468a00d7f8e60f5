/*
 * Runs a breadth-first flood fill over a grid of which only the address is kept, so the grid must
 * outlive the search. Begin comes first because it sizes the labels; Start then seeds an area, and
 * each Grow call works off one queued cell. A cell is labelled when it is queued, so growth never
 * queues it twice.
 */
#include "game/level/grid/RegionSearch.h"

#include <algorithm>

namespace huebox {

void RegionSearch::Begin(const GridModel& g) {
  grid = &g;
  // Fresh entries carry generation 0 and current becomes 1 below, so they read as unlabelled.
  if (labels.size() != g.PositionCount()) {
    labels.assign(g.PositionCount(), 0);
    current = 0;
  }
  if (++current == 0) {  // the count wrapped: old labels could read as new
    std::fill(labels.begin(), labels.end(), 0);
    current = 1;
  }
  areaCount = 0;
}

int RegionSearch::Start(int seed) {
  const int number = areaCount++;
  // This may move the areas in memory, so a reference from AreaAt must not be kept across Start.
  if (number == int(areas.size())) areas.emplace_back();
  CellArea& area = areas[std::size_t(number)];
  area.Cells.clear();
  area.Cells.push_back(seed);
  area.HasWall = false;
  area.wallCells = 0;
  area.grown = 0;
  SetLabel(seed, number);
  return number;
}

bool RegionSearch::Grow(int number, std::vector<int>* met) {
  CellArea& area = areas[std::size_t(number)];
  if (area.Done()) return false;
  const int c = area.Cells[area.grown++];
  const int w = grid->Width();
  const int x = c % w;
  const int y = c / w;
  // Top, Bottom, Left, Right, as kGridDirections; -1 off the grid.
  const int neighbours[4] = {y + 1 < grid->Height() ? c + w : -1, y > 0 ? c - w : -1, x > 0 ? c - 1 : -1,
                             x + 1 < w ? c + 1 : -1};
  bool wall = false;
  for (int n : neighbours) {
    const CellState state = n < 0 ? CellState::Wall : grid->AtIndex(n);
    if (state == CellState::Wall) {
      wall = true;
      continue;
    }
    if (state != CellState::Open) continue;
    const int other = LabelOf(n);
    if (other == kNone) {
      SetLabel(n, number);
      area.Cells.push_back(n);
    } else if (other >= 0 && other != number && met) {
      // The same number can be added repeatedly, once for each touching cell.
      met->push_back(other);
    }
  }
  if (wall) {
    ++area.wallCells;
    area.HasWall = true;
  }
  return true;
}

}  // namespace huebox
