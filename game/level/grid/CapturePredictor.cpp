#include "game/level/grid/CapturePredictor.h"

#include <algorithm>
#include <bit>

#include "game/level/grid/GridSteps.h"

namespace huebox {
namespace {

using Word = std::uint64_t;

// The runs of `m` that hold a bit of `s` (a subset of `m`): a carry from each
// run's lowest bit of `s` fills the run up to its top, and steps of doubling
// length spread that down to the run's bottom; `kSteps` of them cover runs
// up to 2^kSteps cells.
template <int kSteps>
Word FillRuns(Word m, Word s) {
  Word x = (m & ~(m + s)) | s;
  Word p = m;
  for (int i = 0; i < kSteps; ++i) {
    x |= (x >> (1 << i)) & p;
    p &= p >> (1 << i);
  }
  return x;
}

}  // namespace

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
  // The longest run of open cells in a row bounds how far a row's fill spreads.
  longestRun = 1;
  for (int y = 0; y < g.Height(); ++y) {
    int run = 0;
    for (int x = 0; x < width; ++x) {
      run = g.AtIndex(y * width + x) == CellState::Open ? run + 1 : 0;
      longestRun = std::max(longestRun, run);
    }
  }
#if defined(__x86_64__) && defined(__GNUC__)
  hasPopcnt = __builtin_cpu_supports("popcnt");
#endif
  fillSteps = 0;
  while ((1 << fillSteps) < longestRun) ++fillSteps;
  free = open;
  scratch.assign(words, 0);
  ring.assign(words, 0);
  trailBits.assign(words, 0);
  taken.assign(words, 0);
  lastLow = 0;
  lastHigh = -1;
  groups.clear();
  groupCount = 0;
}

// A word of a row with its cells' left and right neighbours.
CapturePredictor::Word CapturePredictor::Spread(const std::vector<Word>& rows, int row, int word) const {
  const Word c = At(rows, row, word);
  Word spread = c | (c << 1) | (c >> 1);
  if (word > 0) spread |= At(rows, row, word - 1) >> 63;
  if (word < wordsPerRow - 1) spread |= At(rows, row, word + 1) << 63;
  return spread;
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
void CapturePredictor::SeedGroups(int low, int high, bool allOpen) {
  // With the seeds, the free cells at a trail cell's corner beside a seed:
  // they join the seeds on both sides of a trail that runs through open
  // ground, so such a trail starts with one group and needs no growth.
  if (wordsPerRow == 1) {
    const Word* t = trailBits.data();
    const Word* f = free.data();
    Word* near = ring.data();
    const auto seedsOf = [&](int r) { return (t[r - 1] | t[r + 1] | (t[r] << 1) | (t[r] >> 1)) & f[r]; };
    Word wideBelow = t[low - 1] | (t[low - 1] << 1) | (t[low - 1] >> 1);
    Word wide = t[low] | (t[low] << 1) | (t[low] >> 1);
    Word seedsBelow = 0;
    Word seedsHere = seedsOf(low);
    for (int r = low; r <= high; ++r) {
      const Word wideAbove = t[r + 1] | (t[r + 1] << 1) | (t[r + 1] >> 1);
      const Word seedsAbove = r < high ? seedsOf(r + 1) : 0;
      const Word s = seedsHere;
      near[r] = (wideBelow | wide | wideAbove) & f[r] & (s | (s << 1) | (s >> 1) | seedsBelow | seedsAbove);
      wideBelow = wide;
      wide = wideAbove;
      seedsBelow = seedsHere;
      seedsHere = seedsAbove;
    }
  } else {
    Dilate(trailBits, low, high, scratch);
    for (int r = low; r <= high; ++r) {
      for (int k = 0; k < wordsPerRow; ++k) {
        const Word nearTrail = Spread(trailBits, r - 1, k) | Spread(trailBits, r, k) | Spread(trailBits, r + 1, k);
        Word nearSeed = Spread(scratch, r, k);
        if (r > low) nearSeed |= At(scratch, r - 1, k);
        if (r < high) nearSeed |= At(scratch, r + 1, k);
        At(ring, r, k) = nearTrail & nearSeed & At(free, r, k);
      }
    }
  }
  std::copy(ring.begin() + low * wordsPerRow, ring.begin() + (high + 1) * wordsPerRow, taken.begin() + low * wordsPerRow);
  groupCount = 0;
  groupParent.clear();
  runsBelow.clear();
  for (int r = low; r <= high; ++r) {
    runsHere.clear();
    for (int k = 0; k < wordsPerRow; ++k) {
      for (Word m = At(ring, r, k); m != 0;) {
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
  if (number == int(groups.size())) groups.emplace_back().rows.assign(scratch.size(), 0);
  Group& g = groups[std::size_t(number)];
  g.low = rowCount;
  g.high = -1;
  g.done = false;
  g.merged = false;
  g.filled = false;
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

// One turn of growth on rows a word wide: in one sweep over the group's rows
// and one past each end (upwards or downwards), each row takes the whole
// runs of free cells that touch the group in it or in the rows beside it,
// the row before already grown. Marks the group done when it has no free
// neighbour left; says whether it grew into cells another group holds.
template <int kFillSteps>
CapturePredictor::Step CapturePredictor::GrowInWord(Group& group, bool upward) {
  Word added = 0;
  Word met = 0;
  Word* rows = group.rows.data();
  Word* held = taken.data();
  const Word* allowed = free.data();
  const int top = rowCount - 2;
  int low = group.low;
  int high = group.high;
  // Rows the group has filled to whole runs stay so until a neighbour grows.
  const bool filled = group.filled;
  // New cells beside free cells the group does not hold in the row swept
  // before, or past the last row swept: without any, the group is a whole
  // region already and needs no turn to find that out.
  Word leak = 0;
  Word fresh = 0;
  const auto grow = [&](int r, Word before, Word after, int behind) {
    const Word c = rows[r];
    const Word m = allowed[r];
    const Word s = (before | c | after) & m;
    fresh = 0;
    if (s == c && filled) return c;
    const Word grown = FillRuns<kFillSteps>(m, s);
    fresh = grown & ~c;
    if (fresh != 0) {
      added |= fresh;
      met |= fresh & held[r];
      held[r] |= fresh;
      rows[r] = grown;
      leak |= fresh & allowed[behind] & ~rows[behind];
    }
    return grown;
  };
  if (upward) {
    Word below = rows[std::max(group.low - 1, 1) - 1];
    const int last = std::min(group.high + 1, top);
    for (int r = std::max(group.low - 1, 1); r <= last; ++r) {
      below = grow(r, below, rows[r + 1], r - 1);
      if (below != 0) {
        low = std::min(low, r);
        high = std::max(high, r);
      }
    }
    leak |= fresh & allowed[last + 1] & ~rows[last + 1];
  } else {
    Word above = rows[std::min(group.high + 1, top) + 1];
    const int last = std::max(group.low - 1, 1);
    for (int r = std::min(group.high + 1, top); r >= last; --r) {
      above = grow(r, rows[r - 1], above, r + 1);
      if (above != 0) {
        low = std::min(low, r);
        high = std::max(high, r);
      }
    }
    leak |= fresh & allowed[last - 1] & ~rows[last - 1];
  }
  group.low = low;
  group.high = high;
  group.filled = true;
  if (added == 0 || leak == 0) group.done = true;
  if (added == 0) return Step::Done;
  return met != 0 ? Step::Met : Step::Grew;
}

// One turn of growth: wider rows grow by one step in every direction.
CapturePredictor::Step CapturePredictor::Grow(Group& group, bool upward) {
  if (wordsPerRow == 1) {
    switch (fillSteps) {
      case 0: return GrowInWord<0>(group, upward);
      case 1: return GrowInWord<1>(group, upward);
      case 2: return GrowInWord<2>(group, upward);
      case 3: return GrowInWord<3>(group, upward);
      case 4: return GrowInWord<4>(group, upward);
      case 5: return GrowInWord<5>(group, upward);
      default: return GrowInWord<6>(group, upward);
    }
  }
  Word added = 0;
  Word met = 0;
  const int low = std::max(group.low - 1, 1);
  const int high = std::min(group.high + 1, rowCount - 2);
  Dilate(group.rows, low, high, scratch);
  for (std::size_t at = std::size_t(low * wordsPerRow); at < std::size_t((high + 1) * wordsPerRow); ++at) {
    const Word fresh = scratch[at] & ~group.rows[at];
    added |= fresh;
    met |= fresh & taken[at];
    taken[at] |= fresh;
    group.rows[at] = scratch[at];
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
    into.filled = into.filled && from.filled;
    into.done = into.done || from.done;  // a finished group is a whole region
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
    const bool upward = (turn++ & 1) == 0;
    for (int i = 0; i < groupCount; ++i) {
      Group& g = groups[std::size_t(i)];
      if (!g.merged && !g.done && Grow(g, upward) == Step::Met) MeetOthers(i);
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

#if defined(__x86_64__) && defined(__GNUC__)
// The same count with the processor's own instruction, where it has one.
__attribute__((target("popcnt"))) void CountWithPopcnt(const std::uint64_t* cells, const std::uint64_t* walls,
                                                       std::size_t n, int& size, int& wallCells) {
  for (std::size_t at = 0; at < n; ++at) {
    size += __builtin_popcountll(cells[at]);
    wallCells += __builtin_popcountll(cells[at] & walls[at]);
  }
}
#endif

}  // namespace

// A group's cells (all of them free, so open) and those of them beside a wall.
void CapturePredictor::Count(const Group& group, int& size, int& walls) const {
  size = 0;
  walls = 0;
  const std::size_t begin = std::size_t(group.low * wordsPerRow);
  const std::size_t end = std::size_t((group.high + 1) * wordsPerRow);
  if (end <= begin) return;
#if defined(__x86_64__) && defined(__GNUC__)
  if (hasPopcnt) {
    CountWithPopcnt(group.rows.data() + begin, wallBeside.data() + begin, end - begin, size, walls);
    return;
  }
#endif
  for (std::size_t at = begin; at < end; ++at) {
    const Word cells = group.rows[at];
    if (cells == 0) continue;
    size += Bits(cells);
    walls += Bits(cells & wallBeside[at]);
  }
}

const CapturePredictor::Outcome& CapturePredictor::Predict(const std::vector<int>& trail) {
  outcome = {};
  cutRegion = -1;
  touched.assign(baseSize.size(), 0);
  touchedCount = 0;
  // The last trail's rows free again.
  for (std::size_t at = std::size_t(lastLow * wordsPerRow); at < std::size_t((lastHigh + 1) * wordsPerRow); ++at) {
    trailBits[at] = 0;
    free[at] = open[at];
  }
  // The last prediction's groups and what they held, emptied row by row.
  for (int i = 0; i < groupCount; ++i) {
    Group& g = groups[std::size_t(i)];
    const auto begin = std::size_t(std::max(g.low, 0) * wordsPerRow);
    const auto end = std::size_t((g.high + 1) * wordsPerRow);
    if (end > begin) {
      std::fill(g.rows.begin() + std::ptrdiff_t(begin), g.rows.begin() + std::ptrdiff_t(end), Word(0));
      std::fill(taken.begin() + std::ptrdiff_t(begin), taken.begin() + std::ptrdiff_t(end), Word(0));
    }
  }
  groupCount = 0;
  turn = 0;
  int trailWallCells = 0;
  bool allOpen = true;
  int low = rowCount;
  int high = -1;
  Word* trailAt = trailBits.data();
  for (int c : trail) {
    const Bit b = bits[std::size_t(c)];
    trailAt[b.word] |= b.mask;
    low = std::min(low, b.row);
    high = std::max(high, b.row);
    const int r = baseRegion[std::size_t(c)];
    if (r >= 0 && !touched[std::size_t(r)]) {
      touched[std::size_t(r)] = 1;
      ++touchedCount;
      cutRegion = r;
    }
  }
  // The trail's rows: its cells off the free ones, whether it keeps to open cells, its cells beside a wall.
  for (std::size_t at = std::size_t(std::max(low, 0) * wordsPerRow); at < std::size_t((high + 1) * wordsPerRow); ++at) {
    const Word cells = trailAt[at];
    if (cells == 0) continue;
    free[at] = open[at] & ~cells;
    allOpen = allOpen && (cells & ~open[at]) == 0;
    if ((cells & wallBeside[at]) != 0) trailWallCells += Bits(cells & wallBeside[at]);
  }
  lastLow = low;
  lastHigh = high;
  if (trail.empty()) {
    low = 2;
    high = 1;
  }
  SeedGroups(std::max(low - 1, 1), std::min(high + 1, rowCount - 2), allOpen);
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
    int size = 0;
    int walls = 0;
    Count(g, size, walls);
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
