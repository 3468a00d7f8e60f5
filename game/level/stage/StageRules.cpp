/*
 * Judges a stage against the rules and gathers the breaches instead of stopping at the first.
 * CheckStage makes a Checker for a single run, which takes the obstacles, then the enemies with
 * their patrols, then the rules about the stage as a whole. Obstacles and enemies share one set of
 * occupied cells, so a clash between the two lists is found as well. Connectivity is tested on a
 * real GridModel with a flood fill from the start cell.
 */
#include "game/level/stage/StageRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "game/level/grid/GridModel.h"
#include "game/level/grid/RegionSearch.h"

namespace huebox {

namespace R = StageRuleNames;

std::string StageProblem::ToString() const {
  return cell ? fmt::format("{} at {}: {}", rule, cell->ToString(), text) : fmt::format("{}: {}", rule, text);
}

// Leaves out the one-cell border ring: a 13 wide grid allows x from 1 to 11.
bool InInterior(const StageShape& shape, int x, int y) {
  return x >= 1 && y >= 1 && x <= shape.width - 2 && y <= shape.height - 2;
}

// A block of three by three cells. On a 13 x 13 grid the start is (6, 1), so it spans x 5 to 7 and
// y 0 to 2.
bool InStartZone(const StageShape& shape, int x, int y) {
  return std::abs(x - shape.StartX()) <= 1 && std::abs(y - shape.StartY()) <= 1;
}

// Offset 0 takes part in both limits, so the start cell is included even when both legs lie on one
// side: offsets 2 and 5 give the six cells from 0 to 5. The cells come in rising coordinate order,
// not in the order the enemy walks them.
std::vector<GridPosition> PatrolCells(const MonsterConfig& m) {
  // Legs far past any grid say no more than legs just past it, and a stage
  // file may hold any number there.
  const int low = std::max(-kMaxPatrolLeg, std::min({0, m.FirstOffset, m.SecondOffset}));
  const int high = std::min(kMaxPatrolLeg, std::max({0, m.FirstOffset, m.SecondOffset}));
  std::vector<GridPosition> cells;
  if (m.MoveDirection == MoveDirections::LEFT_RIGHT) {
    // Added in 64 bits because X may be close to the limit of int, where an int sum would
    // overflow.
    for (int d = low; d <= high; ++d) cells.push_back({int(std::int64_t(m.X) + d), m.Y});
  } else if (m.MoveDirection == MoveDirections::UP_DOWN) {
    for (int d = low; d <= high; ++d) cells.push_back({m.X, int(std::int64_t(m.Y) + d)});
  } else {
    // No patrol, or an axis value that is not known: only the start cell counts.
    cells.push_back({m.X, m.Y});
  }
  return cells;
}

// Fills from the start cell and compares the number of cells reached with the number of open
// cells; they are equal only when no open cell is cut off.
bool KeepsGridConnected(const StageShape& shape, const std::vector<ObstacleConfig>& obstacles) {
  StageConfig stage;
  stage.ObstacleConfigs = obstacles;
  const GridModel grid(shape.width, shape.height, std::move(stage));
  // The search needs an open seed, so an obstacle on the start cell, or a start off the grid, ends
  // here.
  if (grid.At(shape.StartX(), shape.StartY()) != CellState::Open) return false;
  RegionSearch search;
  search.Begin(grid);
  const int reached = search.Start(grid.Index(shape.StartX(), shape.StartY()));
  search.Finish(reached);
  return search.AreaAt(reached).Size() == grid.Count(CellState::Open);
}

namespace {

// Holds references to the shape and the stage, so both must outlive it. Run is meant to be called
// once, since it hands the problem list away and the occupied cells stay filled.
class Checker {
 public:
  Checker(const StageShape& shape, const StageConfig& stage) : shape(shape), stage(stage) {}

  std::vector<StageProblem> Run() {
    int lights = 0;
    for (const auto& o : stage.ObstacleConfigs) {
      Claim(o.X, o.Y, "an obstacle");
      if (InStartZone(shape, o.X, o.Y)) Add(R::kStartZone, GridPosition{o.X, o.Y}, fmt::format("an obstacle at {},{} crowds the start", o.X, o.Y));
      lights += o.LightSource ? 1 : 0;
    }
    for (const auto& m : stage.MonsterConfigs) {
      Claim(m.X, m.Y, "an enemy");
      lights += m.LightSource ? 1 : 0;
      CheckPatrol(m);
    }
    // Obstacles and enemies count towards one total: seven lights pass, eight are reported.
    if (lights > kMaxLights) Add(R::kLights, std::nullopt, fmt::format("{} lights, more than {}", lights, kMaxLights));
    if (!KeepsGridConnected(shape, stage.ObstacleConfigs)) {
      Add(R::kConnected, std::nullopt, "the obstacles cut the grid apart");
    }
    if (shape.picture) CheckPicture();
    if (shape.needsEnemy && stage.MonsterConfigs.empty()) {
      Add(R::kNeedsEnemy, std::nullopt, "a stage needs at least one enemy");
    }
    // A member is not moved by a plain return, so the move has to be asked for.
    return std::move(problems);
  }

 private:
  void Add(const char* rule, std::optional<GridPosition> cell, std::string text) {
    problems.push_back({rule, cell, std::move(text)});
  }

  // The cell is recorded even when it lies outside the interior, so two actors out there are also
  // reported as sharing it.
  void Claim(int x, int y, const char* what) {
    const GridPosition cell{x, y};
    if (!InInterior(shape, x, y)) Add(R::kInside, cell, fmt::format("{} at {},{} is outside the interior", what, x, y));
    if (!occupied.insert({x, y}).second) Add(R::kOnePerCell, cell, fmt::format("two actors share {},{}", x, y));
  }

  // Problems are filed under the enemy's own cell, even when a cell further along its patrol
  // breaks the rule.
  void CheckPatrol(const MonsterConfig& m) {
    const GridPosition at{m.X, m.Y};
    const int axis = int(m.MoveDirection);
    if (axis < 0 || axis > 2) Add(R::kPatrolKind, at, fmt::format("the enemy at {},{} has an unknown patrol axis", m.X, m.Y));
    const bool moving = m.MoveDirection != MoveDirections::NONE;
    if (shape.patrols && moving != *shape.patrols) {
      Add(R::kPatrolKind, at,
          fmt::format("the enemy at {},{} {} in a {} stage", m.X, m.Y, moving ? "patrols" : "stands still",
                      *shape.patrols ? "moving" : "still"));
    }
    // One zero offset is fine: 0 and 3 still walk three cells out and back.
    if (moving && (m.Speed <= 0.0f || (m.FirstOffset == 0 && m.SecondOffset == 0))) {
      Add(R::kPatrolMoves, at, fmt::format("the enemy at {},{} has a patrol that goes nowhere", m.X, m.Y));
    }
    std::set<std::pair<int, int>> obstacleCells;
    for (const auto& o : stage.ObstacleConfigs) obstacleCells.insert({o.X, o.Y});
    // One flag each for leaving the interior, reaching the start zone and hitting an obstacle.
    // Without them a long patrol would repeat the same problem for each cell.
    bool reported[3] = {false, false, false};
    for (const GridPosition& c : PatrolCells(m)) {
      if (!InInterior(shape, c.x, c.y) && !reported[0]) {
        reported[0] = true;
        Add(R::kPatrolInside, at, fmt::format("the enemy at {},{} patrols out to {},{}", m.X, m.Y, c.x, c.y));
      }
      if (InStartZone(shape, c.x, c.y) && !reported[1]) {
        reported[1] = true;
        Add(R::kStartZone, at, fmt::format("the enemy at {},{} reaches the start zone", m.X, m.Y));
      }
      if (obstacleCells.contains({c.x, c.y}) && !reported[2]) {
        reported[2] = true;
        Add(R::kPatrolObstacle, at, fmt::format("the enemy at {},{} patrols through an obstacle", m.X, m.Y));
      }
    }
  }

  void CheckPicture() {
    if (stage.MonsterConfigs.empty()) {
      Add(R::kPicture, std::nullopt, "a picture stage needs its block of enemies");
      return;
    }
    int minX = shape.width, maxX = 0, minY = shape.height, maxY = 0;
    for (const auto& m : stage.MonsterConfigs) {
      minX = std::min(minX, m.X);
      maxX = std::max(maxX, m.X);
      minY = std::min(minY, m.Y);
      maxY = std::max(maxY, m.Y);
    }
    // Compares the enemy count with the area of their bounding box: x 4 to 6 and y 5 to 8 need 3 *
    // 4 = 12. This relies on distinct cells, and Claim reports shared ones separately.
    if (int(stage.MonsterConfigs.size()) != (maxX - minX + 1) * (maxY - minY + 1)) {
      Add(R::kPicture, std::nullopt, "the picture's enemies do not fill a rectangle");
    }
    // Keeps two interior columns free on each side, two rows at the top and three at the bottom,
    // where the cube starts. A 17 x 25 grid thus allows x 3 to 13 and y 4 to 21.
    if (minX < 3 || maxX > shape.width - 4 || maxY > shape.height - 4 || minY < 4) {
      Add(R::kPicture, std::nullopt, "the picture block leaves too little room to play around it");
    }
  }

  const StageShape& shape;
  const StageConfig& stage;
  std::set<std::pair<int, int>> occupied;
  std::vector<StageProblem> problems;
};

}  // namespace

std::vector<StageProblem> CheckStage(const StageShape& shape, const StageConfig& stage) {
  return Checker(shape, stage).Run();
}

}  // namespace huebox
