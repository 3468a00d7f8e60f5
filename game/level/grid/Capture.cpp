#include "game/level/grid/Capture.h"

#include <algorithm>
#include <numeric>

#include "game/level/grid/GridSteps.h"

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
    const int area = search.Start((position / h) + (position % h) * w);
    search.Finish(area);
    for (int c : search.AreaAt(area).Cells) open.Add(cellOrder(c), -1);
    remaining -= search.AreaAt(area).Size();
    sizes.push_back(search.AreaAt(area).Size());
    walls.push_back(search.AreaAt(area).HasWall);
  }
  std::vector<int> claimed;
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

// ---- prediction ----

void CapturePredictor::Prepare(const GridModel& g) {
  grid = &g;
  const std::size_t n = g.PositionCount();
  baseRegion.assign(n, -1);
  wallAdjacent.assign(n, 0);
  baseSize.clear();
  baseWallCells.clear();
  search.Begin(g);
  for (int i = 0; i < int(n); ++i) {
    if (g.AtIndex(i) != CellState::Open) continue;
    for (Direction d : kGridDirections) {
      if (g.NeighbourCell(i, d) < 0) wallAdjacent[std::size_t(i)] = 1;
    }
    if (search.LabelOf(i) != RegionSearch::kNone) continue;
    const int area = search.Start(i);
    search.Finish(area);
    for (int c : search.AreaAt(area).Cells) baseRegion[std::size_t(c)] = area;
    baseSize.push_back(search.AreaAt(area).Size());
    baseWallCells.push_back(search.AreaAt(area).wallCells);
  }
}

int CapturePredictor::Root(int area) {
  while (parent[std::size_t(area)] != area) {
    parent[std::size_t(area)] = parent[std::size_t(parent[std::size_t(area)])];
    area = parent[std::size_t(area)];
  }
  return area;
}

// Grows every unfinished area by one cell a round, merging areas that meet.
// Stops when no more than one group of areas is still growing, or, with
// `toTheEnd`, when none is. True when one group is still growing.
bool CapturePredictor::GrowOpenGroups(bool toTheEnd) {
  active.clear();
  for (int a = 0; a < search.AreaCount(); ++a) {
    if (!search.AreaAt(a).Done()) active.push_back(a);
  }
  seenRound.assign(std::size_t(search.AreaCount()), 0);
  std::uint32_t round = 0;
  while (!active.empty()) {
    for (int a : active) {
      met.clear();
      search.Grow(a, &met);
      for (int other : met) {
        const int ra = Root(a);
        const int rb = Root(other);
        if (ra != rb) parent[std::size_t(std::max(ra, rb))] = std::min(ra, rb);
      }
    }
    std::erase_if(active, [this](int a) { return search.AreaAt(a).Done(); });
    ++round;
    int groups = 0;
    for (int a : active) {
      std::uint32_t& seen = seenRound[std::size_t(Root(a))];
      if (seen != round) {
        seen = round;
        if (++groups > 1) break;
      }
    }
    if (groups == 1 && !toTheEnd) return true;
  }
  return false;
}

const CapturePredictor::Outcome& CapturePredictor::Predict(const std::vector<int>& trail) {
  outcome = {};
  cutRegion = -1;
  search.Begin(*grid);
  int trailWallCells = 0;
  touched.assign(baseSize.size(), 0);
  int touchedCount = 0;
  for (int c : trail) {
    search.Exclude(c);
    trailWallCells += wallAdjacent[std::size_t(c)];
    const int r = baseRegion[std::size_t(c)];
    if (r >= 0 && !touched[std::size_t(r)]) {
      touched[std::size_t(r)] = 1;
      ++touchedCount;
      cutRegion = r;
    }
  }
  for (int c : trail) {
    for (Direction d : kGridDirections) {
      const int n = grid->NeighbourCell(c, d);
      if (n < 0 || grid->AtIndex(n) != CellState::Open || search.LabelOf(n) != RegionSearch::kNone) continue;
      search.Start(n);
      if (const int r = baseRegion[std::size_t(n)]; !touched[std::size_t(r)]) {
        touched[std::size_t(r)] = 1;
        ++touchedCount;
      }
    }
  }
  // A trail within one region splits only that region; any other trail is searched to the end.
  const bool oneRegion = touchedCount == 1 && std::all_of(trail.begin(), trail.end(),
                                                          [&](int c) { return grid->AtIndex(c) == CellState::Open; });
  if (!oneRegion) cutRegion = -1;
  parent.resize(std::size_t(search.AreaCount()));
  std::iota(parent.begin(), parent.end(), 0);
  bool oneLeft = search.AreaCount() > 0 && GrowOpenGroups(!oneRegion);

  // Every region after the trail closes: the untouched ones as they were, and the groups.
  regions.clear();
  for (std::size_t r = 0; r < baseSize.size(); ++r) {
    if (!touched[r]) regions.push_back({baseSize[r], baseWallCells[r] > 0, -1, int(r)});
  }
  int unfinishedRoot = -1;
  int doneSize = 0;
  int doneWalls = 0;
  groups.assign(std::size_t(search.AreaCount()), Group{});
  for (int a = 0; a < search.AreaCount(); ++a) {
    Group& g = groups[std::size_t(Root(a))];
    g.size += search.AreaAt(a).Size();
    g.wallCells += search.AreaAt(a).wallCells;
    if (!search.AreaAt(a).Done()) unfinishedRoot = Root(a);
  }
  for (int a = 0; a < search.AreaCount(); ++a) {
    if (Root(a) != a || a == unfinishedRoot) continue;
    doneSize += groups[std::size_t(a)].size;
    doneWalls += groups[std::size_t(a)].wallCells;
    regions.push_back({groups[std::size_t(a)].size, groups[std::size_t(a)].wallCells > 0, a, -1});
  }
  if (oneLeft) {
    // What the trail and the finished groups leave of the region is the last group.
    const int size = baseSize[std::size_t(cutRegion)] - int(trail.size()) - doneSize;
    const int walls = baseWallCells[std::size_t(cutRegion)] - trailWallCells - doneWalls;
    regions.push_back({size, walls > 0, unfinishedRoot, -1});
  }

  int largest = -1;
  int tied = 0;
  for (const Region& r : regions) {
    if (!r.wall) continue;
    if (r.size > largest) {
      largest = r.size;
      tied = 1;
    } else if (r.size == largest) {
      ++tied;
    }
  }
  outcome.openLeft = std::max(0, largest);
  outcome.tie = tied >= 2;
  outcome.gain = int(trail.size());
  areaClaimed.assign(std::size_t(search.AreaCount()), 0);
  baseClaimed.assign(baseSize.size(), 0);
  bool finishLast = false;
  for (const Region& r : regions) {
    if (r.wall && r.size == largest) continue;  // stays open (or may, on a tie)
    outcome.gain += r.size;
    if (r.root >= 0) {
      areaClaimed[std::size_t(r.root)] = 1;
      finishLast = finishLast || r.root == unfinishedRoot;
    } else {
      baseClaimed[std::size_t(r.base)] = 1;
    }
  }
  // A claimed last group needs its cells known for ClaimedAfter.
  if (finishLast) GrowOpenGroups(true);
  for (int a = 0; a < search.AreaCount(); ++a) parent[std::size_t(a)] = Root(a);
  return outcome;
}

bool CapturePredictor::ClaimedAfter(int index) const {
  const CellState state = grid->AtIndex(index);
  if (state == CellState::Claimed) return true;
  if (state != CellState::Open) return false;
  const int label = search.LabelOf(index);
  if (label == RegionSearch::kExcluded) return true;
  if (label >= 0) return areaClaimed[std::size_t(parent[std::size_t(label)])] != 0;
  const int r = baseRegion[std::size_t(index)];
  // Unreached cells of the cut region belong to the group that stays open.
  return r >= 0 && r != cutRegion && baseClaimed[std::size_t(r)] != 0;
}

std::vector<int> CapturePredictor::Claimed() const {
  std::vector<int> cells;
  for (int i = 0; i < int(grid->PositionCount()); ++i) {
    if (grid->AtIndex(i) != CellState::Claimed && ClaimedAfter(i)) cells.push_back(i);
  }
  return cells;
}

}  // namespace huebox
