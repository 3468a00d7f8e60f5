// The capture rule on the grid model, on small grids drawn as text: '#' is a
// wall (border or obstacle), '.' open, 'c' claimed, 't' the trail that
// closes. The picture after closing uses 'c' for claimed and '.' for open.
// The game's rule (seeds drawn at random) and the bot's prediction are run
// on every grid and must agree wherever the outcome does not hang on a tie.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/level/grid/Capture.h"
#include "game/level/grid/CapturePredictor.h"
#include "game/level/grid/GridModel.h"
#include "game/level/grid/GridSteps.h"
#include "game/level/grid/RegionSearch.h"

using namespace huebox;

namespace {

// Rows from the top (highest y) down, as they look on screen.
GridModel Parse(const std::vector<std::string>& rows, std::vector<int>* trail) {
  const int h = int(rows.size());
  const int w = int(rows.front().size());
  GridModel grid(w, h);
  for (int r = 0; r < h; ++r) {
    for (int x = 0; x < w; ++x) {
      const int y = h - 1 - r;
      switch (rows[std::size_t(r)][std::size_t(x)]) {
        case '#': grid.Set(x, y, CellState::Wall); break;
        case 'c': grid.Set(x, y, CellState::Claimed); break;
        case 't':
          if (trail) trail->push_back(grid.Index(x, y));
          break;
        default: break;
      }
    }
  }
  return grid;
}

std::vector<std::string> Picture(const GridModel& grid) {
  std::vector<std::string> rows;
  for (int y = grid.Height() - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < grid.Width(); ++x) {
      const CellState s = grid.At(x, y);
      row += s == CellState::Wall ? '#' : s == CellState::Claimed ? 'c' : s == CellState::Trail ? 't' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

// The game's rule: the trail is claimed, then the regions; seeds drawn by `pick`.
std::vector<std::string> CloseInGame(GridModel grid, const std::vector<int>& trail, const PickIndex& pick) {
  for (int c : trail) grid.SetIndex(c, CellState::Trail);
  grid.CloseTrail();
  RegionSearch search;
  CaptureRegions(grid, pick, search);
  return Picture(grid);
}

struct Case {
  const char* name;
  std::vector<std::string> before;
  std::vector<std::string> after;  // empty on a tie: the seeds decide
  int openLeft;
  bool tie;
};

// The grids read as pictures.
// clang-format off
const Case kCases[] = {
    {"the smaller of two wall regions is claimed",
     {"#######",
      "#.t...#",
      "#.t...#",
      "#.tc..#",
      "#######"},
     {"#######",
      "#cc...#",
      "#cc...#",
      "#ccc..#",
      "#######"},
     8, false},
    {"a region sealed from the walls is claimed even when it is the largest",
     {"#########",
      "#.......#",
      "#ttttttt#",
      "#t.....t#",
      "#t.....t#",
      "#tttcttt#",
      "#########"},
     {"#########",
      "#.......#",
      "#ccccccc#",
      "#ccccccc#",
      "#ccccccc#",
      "#ccccccc#",
      "#########"},
     7, false},
    {"what is left sealed off is claimed and nothing stays open",
     {"#######",
      "#ttttt#",
      "#t...t#",
      "#ttttt#",
      "#######"},
     {"#######",
      "#ccccc#",
      "#ccccc#",
      "#ccccc#",
      "#######"},
     0, false},
    {"a trail that leaves everything connected claims only itself",
     {"#######",
      "#.....#",
      "#..tt.#",
      "#..c..#",
      "#######"},
     {"#######",
      "#.....#",
      "#..cc.#",
      "#..c..#",
      "#######"},
     12, false},
    {"an obstacle beside a region sealed by the trail makes it a wall region, which stays open",
     {"#######",
      "#ttttt#",
      "#t.#.t#",
      "#t...t#",
      "#ttctt#",
      "#######"},
     {"#######",
      "#ccccc#",
      "#c.#.c#",
      "#c...c#",
      "#ccccc#",
      "#######"},
     5, false},
    {"regions apart from the trail take part: the larger one elsewhere stays open",
     {"###########",
      "#.t.#.....#",
      "#.t.#.....#",
      "#.tc#.....#",
      "###########"},
     {"###########",
      "#ccc#.....#",
      "#ccc#.....#",
      "#ccc#.....#",
      "###########"},
     15, false},
    {"a corridor cut off at its far end is claimed whole, however long its row of cells",
     {"#####################",
      "#...................#",
      "#...................#",
      "##################t.#",
      "#.................t.#",
      "#####################"},
     {"#####################",
      "#...................#",
      "#...................#",
      "##################c.#",
      "#cccccccccccccccccc.#",
      "#####################"},
     40, false},
    {"equal halves: either may stay open",
     {"#######",
      "#..t..#",
      "#..t..#",
      "#######"},
     {},
     4, true},
};
// clang-format on

TEST(CaptureRule, GameAndPredictionAgreeOnEveryGrid) {
  for (const Case& c : kCases) {
    std::vector<int> trail;
    const GridModel grid = Parse(c.before, &trail);
    const auto first = CloseInGame(grid, trail, [](int) { return 0; });
    const auto last = CloseInGame(grid, trail, [](int count) { return count - 1; });
    CapturePredictor predictor;
    predictor.Prepare(grid);
    const auto& outcome = predictor.Predict(trail);
    EXPECT_EQ(outcome.tie, c.tie) << c.name;
    EXPECT_EQ(outcome.openLeft, c.openLeft) << c.name;
    GridModel predicted = grid;
    for (int i : predictor.Claimed()) predicted.SetIndex(i, CellState::Claimed);
    EXPECT_EQ(outcome.gain, predicted.Count(CellState::Claimed) - grid.Count(CellState::Claimed)) << c.name;
    if (!c.tie) {
      EXPECT_EQ(first, c.after) << c.name;
      EXPECT_EQ(last, c.after) << c.name << ": the seeds do not matter without a tie";
      EXPECT_EQ(Picture(predicted), c.after) << c.name;
    } else {
      // The prediction claims only what every draw of the seeds claims.
      for (const auto& game : {first, last}) {
        const GridModel after = Parse(game, nullptr);
        for (int i : predictor.Claimed()) EXPECT_EQ(after.AtIndex(i), CellState::Claimed) << c.name;
      }
    }
  }
}

// Random grids with obstacles and claimed blobs, and random trails: walks
// over open cells from claimed ground, and scattered open cells (a trail
// the planner never draws, that cuts several regions at once). Wide grids
// take more than one machine word per row in the prediction; a grid 62
// wide fills its word to the last bit with the ring, and a narrow one has
// rows of a single cell. Every other grid is crowded, so trails cut off
// winding pockets that grow up and down over many rows.
TEST(CaptureRule, PredictionAgreesWithTheGameOnRandomGrids) {
  std::mt19937 random(7);
  const auto below = [&random](int n) { return int(random() % unsigned(n)); };
  const int sizes[][2] = {{9, 9}, {17, 25}, {64, 7}, {70, 12}, {130, 5}, {62, 9}, {3, 30}};
  constexpr int kSizes = int(std::size(sizes));
  int compared = 0;
  for (int round = 0; round < 80 * kSizes; ++round) {
    const auto& size = sizes[round % kSizes];
    GridModel grid(size[0], size[1]);
    const int crowd = (round / kSizes) % 2 == 0 ? 6 : 3;
    for (int k = below(grid.CellCount() / crowd + 1); k > 0; --k) {
      grid.Set(1 + below(size[0] - 2), 1 + below(size[1] - 2), below(3) == 0 ? CellState::Wall : CellState::Claimed);
    }
    std::vector<int> open;
    for (int i = 0; i < int(grid.PositionCount()); ++i) {
      if (grid.AtIndex(i) == CellState::Open) open.push_back(i);
    }
    if (open.empty()) continue;
    std::vector<int> trail;
    std::vector<std::uint8_t> inTrail(grid.PositionCount(), 0);
    if (round % 4 == 3) {
      for (int k = 1 + below(6); k > 0; --k) {
        const int c = open[std::size_t(below(int(open.size())))];
        if (!inTrail[std::size_t(c)]) trail.push_back(c);
        inTrail[std::size_t(c)] = 1;
      }
    } else {
      int at = open[std::size_t(below(int(open.size())))];
      for (int steps = 1 + below(40); steps > 0; --steps) {
        trail.push_back(at);
        inTrail[std::size_t(at)] = 1;
        std::vector<int> next;
        for (Direction d : kGridDirections) {
          const int n = grid.NeighbourCell(at, d);
          if (n >= 0 && grid.AtIndex(n) == CellState::Open && !inTrail[std::size_t(n)]) next.push_back(n);
        }
        if (next.empty()) break;
        at = next[std::size_t(below(int(next.size())))];
      }
    }
    CapturePredictor predictor;
    predictor.Prepare(grid);
    const auto& outcome = predictor.Predict(trail);
    const std::vector<int> predicted = predictor.Claimed();
    ASSERT_EQ(outcome.gain, int(predicted.size())) << "round " << round;
    if (outcome.tie) continue;
    for (const PickIndex& pick : {PickIndex([](int) { return 0; }), PickIndex([](int count) { return count - 1; })}) {
      GridModel game = grid;
      for (int c : trail) game.SetIndex(c, CellState::Trail);
      game.CloseTrail();
      RegionSearch search;
      CaptureRegions(game, pick, search);
      std::vector<int> claimedInGame;
      for (int i = 0; i < int(grid.PositionCount()); ++i) {
        if (grid.AtIndex(i) != CellState::Claimed && game.AtIndex(i) == CellState::Claimed) claimedInGame.push_back(i);
      }
      ASSERT_EQ(predicted, claimedInGame) << "round " << round;
      ASSERT_EQ(outcome.openLeft, game.Count(CellState::Open)) << "round " << round;
    }
    ++compared;
  }
  EXPECT_GT(compared, 60 * kSizes);
}

// clang-format off
TEST(CaptureRule, OnATieTheRegionFoundLastStaysOpen) {
  std::vector<int> trail;
  const GridModel grid = Parse({"#######",
                                "#..t..#",
                                "#..t..#",
                                "#######"},
                               &trail);
  // Seeds are drawn in the level's cell order, column by column from the left.
  const std::vector<std::string> leftFirst = {"#######", "#ccc..#", "#ccc..#", "#######"};
  const std::vector<std::string> rightFirst = {"#######", "#..ccc#", "#..ccc#", "#######"};
  EXPECT_EQ(CloseInGame(grid, trail, [](int) { return 0; }), leftFirst);
  EXPECT_EQ(CloseInGame(grid, trail, [](int count) { return count - 1; }), rightFirst);
}
// clang-format on

// clang-format off
TEST(CaptureRule, RegionsAreClaimedWithoutWallFirstThenSmallestInTheOrderFound) {
  // Seeds drawn first each time: regions are found column by column from the left.
  GridModel grid = Parse({"#########",
                          "#.c.ccc.#",
                          "#cccc.c.#",
                          "#.c.ccc.#",
                          "#########"},
                         nullptr);
  RegionSearch search;
  std::vector<glm::ivec2> order;
  for (int i : CaptureRegions(grid, [](int) { return 0; }, search)) order.push_back(grid.CellOf(i));
  // (5, 2) touches no wall; the single wall cells follow as found; column 7 is the largest and stays open.
  const std::vector<glm::ivec2> expected = {{5, 2}, {1, 1}, {1, 3}, {3, 1}, {3, 3}};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(grid.Count(CellState::Open), 3);
}
// clang-format on

TEST(GridModel, TrailSharesAndEntries) {
  GridModel grid(11, 11);  // 81 cells
  EXPECT_EQ(grid.CellCount(), 81);
  for (int i = 0; i < 50; ++i) grid.Claim(grid.Index(1 + i % 9, 1 + i / 9));
  // Two live enemies count as claimed: 52 / 81.
  EXPECT_FLOAT_EQ(grid.DrawnShare(2), 52.0f / 81.0f);
  EXPECT_EQ(grid.Enter({5, 3}), GridEntry::Claimed);
  EXPECT_EQ(grid.Enter({5, 7}), GridEntry::Extended);
  EXPECT_EQ(grid.Enter({6, 7}), GridEntry::Extended);
  EXPECT_EQ(grid.Enter({5, 7}), GridEntry::Crossed);
  EXPECT_EQ(grid.Enter({0, 7}), GridEntry::NoCell);
  EXPECT_EQ(grid.Enter({-3, 40}), GridEntry::NoCell);
  EXPECT_FLOAT_EQ(grid.MovingShare(2), 54.0f / 81.0f);
  EXPECT_FLOAT_EQ(grid.DrawnShare(2), 52.0f / 81.0f);
  grid.DiscardTrail();
  EXPECT_TRUE(grid.Trail().empty());
  EXPECT_EQ(grid.At(5, 7), CellState::Open);
  grid.Enter({5, 7});
  EXPECT_EQ(grid.CloseTrail(), std::vector<int>{grid.Index(5, 7)});
  EXPECT_EQ(grid.Count(CellState::Claimed), 51);
}

TEST(GridModel, ObstaclesAndNeighbours) {
  StageConfig stage;
  stage.ObstacleConfigs = {{4, 4, false}, {0, 3, false}};  // one inside, one on the border ring
  const GridModel grid(11, 11, stage);
  EXPECT_EQ(grid.CellCount(), 80);
  EXPECT_TRUE(grid.HasObstacle(0, 3));
  EXPECT_FALSE(grid.HasCell(4, 4));
  EXPECT_EQ(grid.NeighbourCell(grid.Index(4, 5), Direction::Bottom), -1);
  EXPECT_EQ(grid.NeighbourCell(grid.Index(1, 5), Direction::Left), -1);
  EXPECT_EQ(grid.NeighbourCell(grid.Index(5, 9), Direction::Top), -1);
  EXPECT_EQ(grid.NeighbourCell(grid.Index(5, 5), Direction::Right), grid.Index(6, 5));
}

}  // namespace
