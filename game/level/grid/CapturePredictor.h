// What closing a trail would claim, for a planner that tries thousands of
// trails on one grid. Prepare learns the grid's open regions once. Each
// prediction then searches only what the trail cuts off: the open cells
// beside the trail and at its corners, joined where they touch, seed groups
// (a trail through open ground makes one); every group grows a turn at a
// time, groups that meet join, and the search stops when one group is still
// growing, whose size and wall contact follow from the region it was part of.
//
// Cells are bits: each grid row is a run of 64-bit words with a ring of wall
// around the grid. On a grid whose row fits a word a turn sweeps the
// group's rows and a row past each end, taking whole runs of free cells at
// once; wider rows grow by one step in all four directions a turn.
#pragma once

#include <cstdint>
#include <vector>

#include "game/level/grid/GridModel.h"

namespace huebox {

class CapturePredictor {
 public:
  struct Outcome {
    int gain = 0;      // the trail and every cell surely claimed with it
    int openLeft = 0;  // open cells left afterwards, at most
    bool tie = false;  // equal largest wall regions: none of them counts as claimed
  };

  void Prepare(const GridModel& grid);
  // `trail`: distinct cells of the prepared grid, open ones unless the trail is
  // drawn over claimed ground too (then every region it touches is searched whole).
  const Outcome& Predict(const std::vector<int>& trail);
  // After the last prediction: the cell is claimed once the trail closes.
  bool ClaimedAfter(int index) const;
  // After the last prediction: every cell claimed by closing the trail.
  std::vector<int> Claimed() const;

 private:
  using Word = std::uint64_t;
  // A set of cells over the rows [low, high]; rows outside it are empty.
  struct Group {
    std::vector<Word> rows;
    int low = 0;
    int high = -1;
    bool done = false;
    bool merged = false;  // joined into another group
    bool filled = false;  // every row a union of whole runs of free cells
  };
  // A region after the trail closes: an untouched one as it was, or a group.
  struct Region {
    int size;
    bool wall;
    int group;  // the group, or -1 for an untouched region
    int base;   // the untouched region's number
  };
  struct Run {
    int word;  // in the row
    Word cells;
    int group;
  };
  struct Bit {
    int word;  // row * wordsPerRow + word in the row
    int row;
    Word mask;
  };

  const Word& At(const std::vector<Word>& rows, int row, int word) const {
    return rows[std::size_t(row * wordsPerRow + word)];
  }
  Word& At(std::vector<Word>& rows, int row, int word) const { return rows[std::size_t(row * wordsPerRow + word)]; }
  bool Has(const std::vector<Word>& rows, int index) const {
    const Bit b = bits[std::size_t(index)];
    return (rows[std::size_t(b.word)] & b.mask) != 0;
  }
  Word Spread(const std::vector<Word>& rows, int row, int word) const;
  void Dilate(const std::vector<Word>& from, int low, int high, std::vector<Word>& to) const;
  // A seed beside an open trail cell lies in that cell's region, so only a
  // trail that is not all open can touch more regions through its seeds.
  void SeedGroups(int low, int high, bool allOpen);
  int NewGroup();
  int GroupRoot(int group);
  void TouchRegionsOf(int row, int word, Word cells);
  bool GrowOpenGroups(bool toTheEnd);
  enum class Step { Done, Grew, Met };
  template <int kFillSteps>
  Step GrowInWord(Group& group, bool upward);
  Step Grow(Group& group, bool upward);
  int MeetOthers(int grown);
  void Count(const Group& group, int& size, int& walls) const;
  void CollectRegions(bool oneLeft, int trailSize, int trailWallCells);
  void ScoreRegions();

  const GridModel* grid = nullptr;
  int width = 0;
  int rowCount = 0;     // grid rows plus the ring above and below
  int wordsPerRow = 0;  // words per row, ring columns included
  std::vector<Bit> bits;  // per grid index
  std::vector<Word> open;
  std::vector<Word> wallBeside;  // open cells with a wall beside them
  // The open regions before the trail: per grid index its region; per region its size and wall cells.
  std::vector<int> baseRegion;
  std::vector<int> baseSize;
  std::vector<int> baseWallCells;
  // The trail's search.
  std::vector<Word> free;     // open cells off the trail
  std::vector<Word> scratch;  // a grown group before it replaces the old; the seeds
  std::vector<Word> ring;     // the seeds and the corners beside them
  std::vector<Word> trailBits;  // the last prediction's trail
  std::vector<Word> taken;      // cells some group holds
  int lastLow = 0;  // the last trail's rows
  int lastHigh = -1;
  std::vector<Group> groups;
  int groupCount = 0;
  int turn = 0;        // turns of growth in this prediction
  int longestRun = 1;  // open cells in a row, at most
  int fillSteps = 0;
  bool hasPopcnt = false;  // the processor counts a word's bits itself   // doubling steps that spread over `longestRun` cells
  // Seeding: per group the group it joined; the runs of seeds in the row below and in this one.
  std::vector<int> groupParent;
  std::vector<Run> runsBelow;
  std::vector<Run> runsHere;
  std::vector<std::uint8_t> touched;  // per base region: the trail cuts it
  int touchedCount = 0;
  int cutRegion = -1;
  int unfinished = -1;  // the group still growing when the search stopped
  std::vector<Region> regions;
  std::vector<std::uint8_t> groupClaimed;
  std::vector<std::uint8_t> baseClaimed;  // per base region after the prediction
  Outcome outcome;
};

}  // namespace huebox
