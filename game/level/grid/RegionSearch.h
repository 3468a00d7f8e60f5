// The flood fill over a grid's open cells: each area grows breadth first
// from its seed, looking at neighbours in the order Top, Bottom, Left, Right,
// and notes whether any of its cells lacks a neighbour (touches a wall).
// Areas grow one cell at a time, so several can grow side by side; labels
// are forgotten in constant time between searches (a generation count), so
// a search costs only the cells it reaches.
#pragma once

#include <cstdint>
#include <vector>

#include "game/level/grid/GridModel.h"

namespace huebox {

// A connected region of open cells found by the search.
struct CellArea {
  std::vector<int> Cells;  // in the order found; the area's queue at the same time
  bool HasWall = false;    // some cell lacks a neighbour on one side
  int wallCells = 0;       // cells with a wall beside them
  std::size_t grown = 0;   // cells whose neighbours have been looked at
  bool Done() const { return grown == Cells.size(); }
  int Size() const { return int(Cells.size()); }
};

class RegionSearch {
 public:
  static constexpr int kNone = -1;
  static constexpr int kExcluded = -2;

  // Starts a new search over `grid`; every label is forgotten.
  void Begin(const GridModel& grid);
  // Treats an open cell as taken (a trail that is only planned).
  void Exclude(int index) { SetLabel(index, kExcluded); }
  int LabelOf(int index) const {
    const std::uint64_t entry = labels[std::size_t(index)];
    return std::uint32_t(entry >> 32) == current ? int(std::uint32_t(entry)) - 2 : kNone;
  }
  // A new area from an open, unlabelled seed; returns its number.
  int Start(int seed);
  // Looks at the neighbours of the area's next cell; false when it has none left.
  // `met` receives the number of another area that it touched, if any.
  bool Grow(int area, std::vector<int>* met = nullptr);
  void Finish(int area) {
    while (Grow(area)) {
    }
  }
  CellArea& AreaAt(int area) { return areas[std::size_t(area)]; }
  const CellArea& AreaAt(int area) const { return areas[std::size_t(area)]; }
  int AreaCount() const { return areaCount; }

 private:
  void SetLabel(int index, int value) {
    labels[std::size_t(index)] = (std::uint64_t(current) << 32) | std::uint32_t(value + 2);
  }

  const GridModel* grid = nullptr;
  // Per position: the generation that labelled it (high half) and its label + 2.
  std::vector<std::uint64_t> labels;
  std::uint32_t current = 0;
  // Areas are kept from search to search with their buffers; the first areaCount are this search's.
  std::vector<CellArea> areas;
  int areaCount = 0;
};

}  // namespace huebox
