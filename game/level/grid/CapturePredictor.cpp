#include "game/level/grid/CapturePredictor.h"

#include <algorithm>
#include <bit>

#include "game/level/grid/GridSteps.h"

namespace huebox {

void CapturePredictor::Prepare(const GridModel& g) {
  grid = &g;
  width = g.Width();
  rowCount = g.Height() + 2;
  wordsPerRow = (width + 2 + 63) / 64;
  const std::size_t words = std::size_t(rowCount) * std::size_t(wordsPerRow);
  const int n = int(g.PositionCount());
  bits.resize(std::size_t(n));
  open.assign(words, 0);
  wallBeside.assign(words, 0);
  for (int i = 0; i < n; ++i) {
    const int column = i % width + 1;
    const int row = i / width + 1;
    bits[std::size_t(i)] = {row * wordsPerRow + column / 64, row, Word(1) << (column % 64)};
  }
  for (int i = 0; i < n; ++i) {
    if (g.AtIndex(i) != CellState::Open) continue;
    const Bit b = bits[std::size_t(i)];
    open[std::size_t(b.word)] |= b.mask;
    for (Direction d : kGridDirections) {
      if (g.NeighbourCell(i, d) < 0) wallBeside[std::size_t(b.word)] |= b.mask;
    }
  }
  // The open regions, numbered in the grid's index order.
  baseRegion.assign(std::size_t(n), -1);
  baseSize.clear();
  baseWallCells.clear();
  std::vector<int> queue;
  for (int start = 0; start < n; ++start) {
    if (g.AtIndex(start) != CellState::Open || baseRegion[std::size_t(start)] >= 0) continue;
    const int region = int(baseSize.size());
    int walls = 0;
    queue.assign(1, start);
    baseRegion[std::size_t(start)] = region;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int c = queue[head];
      walls += Has(wallBeside, c) ? 1 : 0;
      for (Direction d : kGridDirections) {
        const int next = g.NeighbourCell(c, d);
        if (next < 0 || g.AtIndex(next) != CellState::Open || baseRegion[std::size_t(next)] >= 0) continue;
        baseRegion[std::size_t(next)] = region;
        queue.push_back(next);
      }
    }
    baseSize.push_back(int(queue.size()));
    baseWallCells.push_back(walls);
  }
  free.assign(words, 0);
  scratch.assign(words, 0);
  trailBits.assign(words, 0);
  taken.assign(words, 0);
}

// `to` gets, over rows [low, high], the cells of `from` and their neighbours
// that are free. `from` must be empty outside [low - 1, high + 1].
void CapturePredictor::Dilate(const std::vector<Word>& from, int low, int high, std::vector<Word>& to) const {
  const int last = wordsPerRow - 1;
  for (int r = low; r <= high; ++r) {
    const std::size_t row = std::size_t(r * wordsPerRow);
    for (int k = 0; k <= last; ++k) {
      const std::size_t at = row + std::size_t(k);
      const Word c = from[at];
      Word spread = c | (c << 1) | (c >> 1) | from[at - std::size_t(wordsPerRow)] | from[at + std::size_t(wordsPerRow)];
      if (k > 0) spread |= from[at - 1] >> 63;
      if (k < last) spread |= from[at + 1] << 63;
      to[at] = spread & free[at];
    }
  }
}

// The open cells beside the trail, joined into groups where they touch: row
// by row, each run of seeds joins the groups of the runs it touches in the
// row below (and across a word's edge), or starts a group.
void CapturePredictor::SeedGroups(const std::vector<int>& trail, int low, int high, bool allOpen) {
  for (int c : trail) {
    const Bit b = bits[std::size_t(c)];
    trailBits[std::size_t(b.word)] |= b.mask;
  }
  Dilate(trailBits, low, high, scratch);
  std::fill(taken.begin(), taken.end(), Word(0));
  std::copy(scratch.begin() + low * wordsPerRow, scratch.begin() + (high + 1) * wordsPerRow, taken.begin() + low * wordsPerRow);
  groupCount = 0;
  groupParent.clear();
  runsBelow.clear();
  for (int r = low; r <= high; ++r) {
    runsHere.clear();
    for (int k = 0; k < wordsPerRow; ++k) {
      for (Word m = At(scratch, r, k); m != 0;) {
        const Word run = m & ~((m + (m & (~m + 1))) & m);  // the lowest run of set bits
        m ^= run;
        int group = -1;
        const auto meet = [&](int other) {
          other = GroupRoot(other);
          if (group < 0) {
            group = other;
          } else if (other != group) {
            groupParent[std::size_t(std::max(group, other))] = std::min(group, other);
            group = std::min(group, other);
          }
        };
        for (const Run& below : runsBelow) {
          if (below.word == k && (below.cells & run) != 0) meet(below.group);
        }
        if ((run & 1) != 0 && !runsHere.empty() && runsHere.back().word == k - 1 && (runsHere.back().cells >> 63) != 0) {
          meet(runsHere.back().group);
        }
        if (group < 0) group = NewGroup();
        Group& g = groups[std::size_t(group)];
        At(g.rows, r, k) |= run;
        g.low = std::min(g.low, r);
        g.high = std::max(g.high, r);
        runsHere.push_back({k, run, group});
        if (!allOpen) TouchRegionsOf(r, k, run);
      }
    }
    std::swap(runsBelow, runsHere);
  }
  // Groups that met later in the rows: their cells go to the one they joined.
  for (int i = 0; i < groupCount; ++i) {
    const int root = GroupRoot(i);
    if (root == i) continue;
    Group& from = groups[std::size_t(i)];
    Group& into = groups[std::size_t(root)];
    for (int r = from.low; r <= from.high; ++r) {
      for (int k = 0; k < wordsPerRow; ++k) At(into.rows, r, k) |= At(from.rows, r, k);
    }
    into.low = std::min(into.low, from.low);
    into.high = std::max(into.high, from.high);
    from.merged = true;
  }
}

int CapturePredictor::NewGroup() {
  const int number = groupCount++;
  if (number == int(groups.size())) groups.emplace_back();
  Group& g = groups[std::size_t(number)];
  g.rows.assign(scratch.size(), 0);
  g.low = rowCount;
  g.high = -1;
  g.done = false;
  g.merged = false;
  groupParent.push_back(number);
  return number;
}

int CapturePredictor::GroupRoot(int group) {
  while (groupParent[std::size_t(group)] != group) group = groupParent[std::size_t(group)];
  return group;
}

// The base regions of seeds in one word of a row.
void CapturePredictor::TouchRegionsOf(int row, int word, Word cells) {
  for (; cells != 0; cells &= cells - 1) {
    const int x = word * 64 + std::countr_zero(cells) - 1;
    const int region = baseRegion[std::size_t((row - 1) * width + x)];
    if (!touched[std::size_t(region)]) {
      touched[std::size_t(region)] = 1;
      ++touchedCount;
    }
  }
}

// One step in every direction. Marks the group done when it has no free
// neighbour left; says whether it grew into cells another group holds.
CapturePredictor::Step CapturePredictor::Grow(Group& group) {
  const int low = std::max(group.low - 1, 1);
  const int high = std::min(group.high + 1, rowCount - 2);
  Word added = 0;
  Word met = 0;
  if (wordsPerRow == 1) {
    Word* rows = group.rows.data();
    Word* held = taken.data();
    const Word* allowed = free.data();
    Word below = rows[low - 1];
    for (int r = low; r <= high; ++r) {
      const Word c = rows[r];
      const Word grown = (c | (c << 1) | (c >> 1) | below | rows[r + 1]) & allowed[r];
      const Word fresh = grown & ~c;
      added |= fresh;
      met |= fresh & held[r];
      held[r] |= fresh;
      rows[r] = grown;
      below = c;
    }
  } else {
    Dilate(group.rows, low, high, scratch);
    for (std::size_t at = std::size_t(low * wordsPerRow); at < std::size_t((high + 1) * wordsPerRow); ++at) {
      const Word fresh = scratch[at] & ~group.rows[at];
      added |= fresh;
      met |= fresh & taken[at];
      taken[at] |= fresh;
      group.rows[at] = scratch[at];
    }
  }
  if (added == 0) {
    group.done = true;
    return Step::Done;
  }
  const auto rowHasCells = [&](int r) {
    for (int k = 0; k < wordsPerRow; ++k) {
      if (At(group.rows, r, k) != 0) return true;
    }
    return false;
  };
  if (low < group.low && rowHasCells(low)) group.low = low;
  if (high > group.high && rowHasCells(high)) group.high = high;
  return met != 0 ? Step::Met : Step::Grew;
}

// Groups that share a cell with the one that just grew join it (the lower
// number is kept). A finished group is a whole region: every other group of
// that region met it on the turn it took its last cells.
int CapturePredictor::MeetOthers(int grown) {
  for (int i = 0; i < groupCount; ++i) {
    if (i == grown) continue;
    Group& other = groups[std::size_t(i)];
    if (other.merged || other.done) continue;
    Group& g = groups[std::size_t(grown)];
    const int low = std::max(g.low, other.low);
    const int high = std::min(g.high, other.high);
    bool meet = false;
    for (std::size_t at = std::size_t(low * wordsPerRow); at < std::size_t((high + 1) * wordsPerRow) && !meet; ++at) {
      meet = (g.rows[at] & other.rows[at]) != 0;
    }
    if (!meet) continue;
    const int kept = std::min(i, grown);
    Group& into = groups[std::size_t(kept)];
    Group& from = groups[std::size_t(std::max(i, grown))];
    for (std::size_t at = std::size_t(from.low * wordsPerRow); at < std::size_t((from.high + 1) * wordsPerRow); ++at) {
      into.rows[at] |= from.rows[at];
    }
    into.low = std::min(into.low, from.low);
    into.high = std::max(into.high, from.high);
    from.merged = true;
    grown = kept;
  }
  return grown;
}

// Grows every unfinished group by a step a turn, so a pocket the trail cuts
// off is done long before the open side would be. Stops when no more than one
// group is still growing, or, with `toTheEnd`, when none is. True when one
// group is still growing.
bool CapturePredictor::GrowOpenGroups(bool toTheEnd) {
  while (true) {
    int growing = 0;
    for (int i = 0; i < groupCount; ++i) {
      const Group& g = groups[std::size_t(i)];
      growing += !g.merged && !g.done ? 1 : 0;
    }
    if (growing == 0) return false;
    if (growing == 1 && !toTheEnd) return true;
    for (int i = 0; i < groupCount; ++i) {
      Group& g = groups[std::size_t(i)];
      if (!g.merged && !g.done && Grow(g) == Step::Met) MeetOthers(i);
    }
  }
}

namespace {

// Set bits, without the library call a build for the plain x86-64 makes of std::popcount.
int Bits(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return int((x * 0x0101010101010101ull) >> 56);
}

}  // namespace

int CapturePredictor::Count(const Group& group, const std::vector<Word>& filter) const {
  int count = 0;
  for (std::size_t at = std::size_t(group.low * wordsPerRow); at < std::size_t((group.high + 1) * wordsPerRow); ++at) {
    count += Bits(group.rows[at] & filter[at]);
  }
  return count;
}

const CapturePredictor::Outcome& CapturePredictor::Predict(const std::vector<int>& trail) {
  outcome = {};
  cutRegion = -1;
  touched.assign(baseSize.size(), 0);
  touchedCount = 0;
  for (int c : lastTrail) trailBits[std::size_t(bits[std::size_t(c)].word)] = 0;
  lastTrail = trail;
  free = open;
  int trailWallCells = 0;
  bool allOpen = true;
  int low = rowCount;
  int high = -1;
  for (int c : trail) {
    const Bit b = bits[std::size_t(c)];
    free[std::size_t(b.word)] &= ~b.mask;
    trailWallCells += Has(wallBeside, c) ? 1 : 0;
    allOpen = allOpen && Has(open, c);
    low = std::min(low, b.row);
    high = std::max(high, b.row);
    const int r = baseRegion[std::size_t(c)];
    if (r >= 0 && !touched[std::size_t(r)]) {
      touched[std::size_t(r)] = 1;
      ++touchedCount;
      cutRegion = r;
    }
  }
  if (trail.empty()) {
    low = 2;
    high = 1;
  }
  SeedGroups(trail, std::max(low - 1, 1), std::min(high + 1, rowCount - 2), allOpen);
  // A trail within one region splits only that region; any other trail is searched to the end.
  const bool oneRegion = touchedCount == 1 && allOpen;
  if (!oneRegion) cutRegion = -1;
  const bool oneLeft = groupCount > 0 && GrowOpenGroups(!oneRegion);
  CollectRegions(oneLeft, int(trail.size()), trailWallCells);
  outcome.gain = int(trail.size());
  ScoreRegions();
  return outcome;
}

// Every region after the trail closes: the untouched ones as they were, the
// finished groups, and what the trail and those leave of the cut region.
void CapturePredictor::CollectRegions(bool oneLeft, int trailSize, int trailWallCells) {
  regions.clear();
  for (std::size_t r = 0; r < baseSize.size(); ++r) {
    if (!touched[r]) regions.push_back({baseSize[r], baseWallCells[r] > 0, -1, int(r)});
  }
  unfinished = -1;
  int doneSize = 0;
  int doneWalls = 0;
  for (int i = 0; i < groupCount; ++i) {
    const Group& g = groups[std::size_t(i)];
    if (g.merged) continue;
    if (!g.done) {
      unfinished = i;
      continue;
    }
    const int size = Count(g, open);
    const int walls = Count(g, wallBeside);
    doneSize += size;
    doneWalls += walls;
    regions.push_back({size, walls > 0, i, -1});
  }
  if (oneLeft) {
    const int size = baseSize[std::size_t(cutRegion)] - trailSize - doneSize;
    const int walls = baseWallCells[std::size_t(cutRegion)] - trailWallCells - doneWalls;
    regions.push_back({size, walls > 0, unfinished, -1});
  }
}

// Every region but the largest that touches a wall is claimed; on a tie for
// the largest none of the tied ones counts.
void CapturePredictor::ScoreRegions() {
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
  groupClaimed.assign(std::size_t(groupCount), 0);
  baseClaimed.assign(baseSize.size(), 0);
  bool finishLast = false;
  for (const Region& r : regions) {
    if (r.wall && r.size == largest) continue;  // stays open (or may, on a tie)
    outcome.gain += r.size;
    if (r.group >= 0) {
      groupClaimed[std::size_t(r.group)] = 1;
      finishLast = finishLast || r.group == unfinished;
    } else {
      baseClaimed[std::size_t(r.base)] = 1;
    }
  }
  // A claimed last group needs all its cells known for ClaimedAfter.
  if (finishLast) GrowOpenGroups(true);
}

bool CapturePredictor::ClaimedAfter(int index) const {
  const CellState state = grid->AtIndex(index);
  if (state == CellState::Claimed) return true;
  if (state != CellState::Open) return false;
  if (Has(trailBits, index)) return true;
  for (int i = 0; i < groupCount; ++i) {
    const Group& g = groups[std::size_t(i)];
    if (!g.merged && Has(g.rows, index)) return groupClaimed[std::size_t(i)] != 0;
  }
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
