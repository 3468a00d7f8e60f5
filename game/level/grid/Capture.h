// The capture rule: when a trail closes, its cells are claimed, then every
// region of open cells is claimed except the largest one that touches a
// wall. Regions that touch no wall are always claimed. Among wall-touching
// regions of the same largest size the one found last stays open, and which
// one that is depends on where the search begins (a random cell), so the
// game draws the seeds and the level bot counts a tie as "either stays open".
#pragma once

#include <cstdint>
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

// What closing a trail would do, for a planner that tries many trails on one
// grid. Prepare learns the grid's open regions once; each prediction then
// searches only the regions that the trail cuts off, growing them side by
// side from the trail and stopping when one is left, whose size and wall
// contact follow from the region it was part of.
class CapturePredictor {
 public:
  struct Outcome {
    int gain = 0;      // the trail and every cell surely claimed with it
    int openLeft = 0;  // open cells left afterwards, at most
    bool tie = false;  // equal largest wall regions: none of them counts as claimed
  };

  void Prepare(const GridModel& grid);
  // `trail`: distinct open cells of the prepared grid.
  const Outcome& Predict(const std::vector<int>& trail);
  // After the last prediction: the cell is claimed once the trail closes.
  bool ClaimedAfter(int index) const;
  // After the last prediction: every cell claimed by closing the trail.
  std::vector<int> Claimed() const;

 private:
  struct Group {
    int size = 0;
    int wallCells = 0;
  };
  // A region after the trail closes: an untouched one as it was, or a group of areas.
  struct Region {
    int size;
    bool wall;
    int root;  // the group's root area, or -1 for an untouched region
    int base;  // the untouched region's number
  };
  int Root(int area);
  bool GrowOpenGroups(bool toTheEnd);

  const GridModel* grid = nullptr;
  RegionSearch search;
  // The open regions before the trail: per cell its region, per region its size, wall cells and claim mark.
  std::vector<int> baseRegion;
  std::vector<int> baseSize;
  std::vector<int> baseWallCells;
  std::vector<std::uint8_t> wallAdjacent;
  // The trail's own search.
  std::vector<int> parent;                // per area: the area it merged into
  std::vector<std::uint8_t> areaClaimed;  // per root area after the prediction
  std::vector<std::uint8_t> baseClaimed;  // per base region after the prediction
  std::vector<int> met;
  std::vector<std::uint8_t> touched;  // per base region: the trail cuts it
  std::vector<Region> regions;
  std::vector<Group> groups;
  std::vector<int> active;               // areas still growing
  std::vector<std::uint32_t> seenRound;  // per root: the last round it was counted in
  int cutRegion = -1;
  bool cutRegionClaimedWhole = false;
  Outcome outcome;
};

}  // namespace huebox
