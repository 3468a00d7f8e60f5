/*
 * Claims the regions that a closed trail cuts off. CaptureRegions draws a seed among the open
 * cells not yet found, has the search gather its region and notes size and wall contact, until no
 * open cell remains. CaptureOrder then sorts the regions for claiming. The grid stays unchanged
 * until the whole choice is made.
 */
#include "game/level/grid/Capture.h"

#include <algorithm>
#include <numeric>


namespace huebox {

namespace {

// Counts of open cells over the positions in cell order, for drawing the
// r-th open cell and removing whole regions in logarithmic time.
class OpenCellIndex {
 public:
  explicit OpenCellIndex(int size) : tree(std::size_t(size) + 1, 0) {
    while ((highBit << 1) <= size) highBit <<= 1;
  }
  void Add(int position, int delta) {
    for (int i = position + 1; i < int(tree.size()); i += i & -i) tree[std::size_t(i)] += delta;
  }
  // The position of the open cell with `rank` open cells before it.
  int Select(int rank) const {
    // Descends by halving steps to the longest prefix with at most rank open cells; its length is
    // the position. With open cells at 2 and 5, rank 1 gives 5.
    int at = 0;
    for (int step = highBit; step > 0; step >>= 1) {
      const int next = at + step;
      if (next < int(tree.size()) && tree[std::size_t(next)] <= rank) {
        at = next;
        rank -= tree[std::size_t(next)];
      }
    }
    return at;
  }

 private:
  std::vector<int> tree;
  int highBit = 1;
};

}  // namespace

std::vector<int> CaptureOrder(const std::vector<int>& sizes, const std::vector<bool>& walls) {
  std::vector<int> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  // For sizes 5, 3, 5 where only the second touches no wall, the order is 1, 0, 2, so region 2
  // stays open.
  std::stable_sort(order.begin(), order.end(), [&](int l, int r) {
    if (walls[std::size_t(l)] != walls[std::size_t(r)]) return !walls[std::size_t(l)];
    return sizes[std::size_t(l)] < sizes[std::size_t(r)];
  });
  return order;
}

std::vector<int> CaptureRegions(GridModel& grid, const PickIndex& pick, RegionSearch& search) {
  const int h = grid.Height();
  const int w = grid.Width();
  const auto cellOrder = [&](int index) { return (index % w) * h + index / w; };
  OpenCellIndex open(int(grid.PositionCount()));
  int remaining = 0;
  for (int i = 0; i < int(grid.PositionCount()); ++i) {
    if (grid.AtIndex(i) != CellState::Open) continue;
    open.Add(cellOrder(i), 1);
    ++remaining;
  }
  search.Begin(grid);
  std::vector<int> sizes;
  std::vector<bool> walls;
  while (remaining > 0) {
    const int rank = std::clamp(pick(remaining), 0, remaining - 1);
    const int position = open.Select(rank);
    // Undoes cellOrder: with h = 25, position 30 is column 1, row 5, so index 5 * w + 1.
    const int area = search.Start((position / h) + (position % h) * w);
    search.Finish(area);
    for (int c : search.AreaAt(area).Cells) open.Add(cellOrder(c), -1);
    remaining -= search.AreaAt(area).Size();
    sizes.push_back(search.AreaAt(area).Size());
    walls.push_back(search.AreaAt(area).HasWall);
  }
  std::vector<int> claimed;
  // The order's numbers index sizes, walls and the search's areas alike, so areas must be numbered
  // from 0 as found.
  const std::vector<int> order = CaptureOrder(sizes, walls);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const bool last = i + 1 == order.size();
    if (last && walls[std::size_t(order[i])]) break;  // the largest wall region stays open
    const auto& cells = search.AreaAt(order[i]).Cells;
    claimed.insert(claimed.end(), cells.begin(), cells.end());
  }
  for (int c : claimed) grid.Claim(c);
  return claimed;
}

}  // namespace huebox
