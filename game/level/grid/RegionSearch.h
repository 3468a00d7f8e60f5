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

namespace Huebox {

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
    return generation[std::size_t(index)] == current ? label[std::size_t(index)] : kNone;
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
  int AreaCount() const { return int(areas.size()); }

 private:
  void SetLabel(int index, int value) {
    generation[std::size_t(index)] = current;
    label[std::size_t(index)] = value;
  }

  const GridModel* grid = nullptr;
  std::vector<int> label;
  std::vector<std::uint32_t> generation;
  std::uint32_t current = 0;
  std::vector<CellArea> areas;
};

}  // namespace Huebox
