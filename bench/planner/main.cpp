// What one plan costs the level bot on a board it has not seen: the trails
// it tries, what each would claim, and the choice among them. The boards
// are a 17 x 25 level as the bot meets it in play: the first cell claimed,
// the left half, the lower half, all but a band on the right; no enemies
// (their cost is in the plan's safety check, not in the trails).
// Prints, per board, microseconds per plan (median),
// then `plan_us: N`, the sum over the boards, last.
//   bench_planner [--rounds N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/bot/Board.h"
#include "game/bot/TrailPlanner.h"

namespace {

using huebox::Board;
using huebox::CellState;

struct Stage {
  const char* name;
  int claimedColumns;  // claimed from the left, over the lower `claimedRows`
  int claimedRows;
  glm::ivec2 cube;
};

Board Make(const Stage& stage) {
  Board board(17, 25);
  board.Set(8, 1, CellState::Claimed);
  for (int x = 1; x <= stage.claimedColumns; ++x) {
    for (int y = 1; y <= stage.claimedRows; ++y) board.Set(x, y, CellState::Claimed);
  }
  return board;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 31;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  const Stage stages[] = {
      {"first cell", 0, 0, {8, 1}},
      {"left half", 7, 23, {1, 1}},
      {"lower half too", 15, 11, {1, 1}},
      {"a band left", 11, 23, {1, 1}},
  };
  double total = 0.0;
  double fastest = 0.0;
  long checksum = 0;
  for (const Stage& stage : stages) {
    const Board board = Make(stage);
    std::vector<double> samples;
    for (int r = 0; r < rounds; ++r) {
      huebox::TrailPlanner planner;  // a fresh planner tries every trail again
      const auto start = std::chrono::steady_clock::now();
      const auto plan = planner.Next(board, stage.cube);
      const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
      samples.push_back(took.count());
      checksum += plan ? plan->gain + long(plan->route.size()) : -1;
    }
    std::sort(samples.begin(), samples.end());
    const double median = samples[samples.size() / 2];
    std::printf("%-16s %8.0f us  (fastest %.0f)\n", stage.name, median, samples.front());
    total += median;
    fastest += samples.front();
  }
  std::printf("checksum: %ld\n", checksum);
  std::printf("fastest_us: %.0f\n", fastest);
  std::printf("plan_us: %.0f\n", total);
  return 0;
}
