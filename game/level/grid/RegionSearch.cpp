#include "game/level/grid/RegionSearch.h"

#include <algorithm>

namespace huebox {

void RegionSearch::Begin(const GridModel& g) {
  grid = &g;
  if (aroundWidth != g.Width() || aroundHeight != g.Height()) {
    const int w = g.Width();
    const int h = g.Height();
    around.resize(g.PositionCount());
    for (int c = 0; c < int(g.PositionCount()); ++c) {
      const int x = c % w;
      const int y = c / w;
      around[std::size_t(c)] = {y + 1 < h ? c + w : -1, y > 0 ? c - w : -1, x > 0 ? c - 1 : -1, x + 1 < w ? c + 1 : -1};
    }
    aroundWidth = w;
    aroundHeight = h;
  }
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

}  // namespace huebox
