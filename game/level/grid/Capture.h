// The capture rule: when a trail closes, its cells are claimed, then every
// region of open cells is claimed except the largest one that touches a
// wall. Regions that touch no wall are always claimed. Among wall-touching
// regions of the same largest size the one found last stays open, and which
// one that is depends on where the search begins (a random cell), so the
// game draws the seeds and the level bot counts a tie as "either stays open".
#pragma once

#include <functional>
#include <vector>

#include "game/level/grid/GridModel.h"
#include "game/level/grid/RegionSearch.h"

namespace huebox {

// Draws a whole number from 0 to count - 1.
using PickIndex = std::function<int(int count)>;

// The order in which regions are claimed: a stable sort, regions that touch
// no wall first, then by size; every region but the last is claimed, and the
// last too unless it touches a wall. `sizes` and `walls` are in found order.
std::vector<int> CaptureOrder(const std::vector<int>& sizes, const std::vector<bool>& walls);

// Runs the rule on `grid` after its trail has been claimed (CloseTrail):
// seeds are drawn with `pick` from the open cells in the level's cell order
// (column by column, each column upwards). Claims the cells and returns them
// in the order they are claimed, region by region.
std::vector<int> CaptureRegions(GridModel& grid, const PickIndex& pick, RegionSearch& search);

}  // namespace huebox
