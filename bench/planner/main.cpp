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
  std::vector<Board> boards;
  for (const Stage& stage : stages) boards.push_back(Make(stage));
  // One planner, as in a level: each board is new to it, since the one
  // before was another.
  huebox::TrailPlanner planner;
  std::vector<std::vector<double>> samples(std::size(stages));
  long checksum = 0;
  for (int r = 0; r < rounds; ++r) {
    for (std::size_t i = 0; i < std::size(stages); ++i) {
      const auto start = std::chrono::steady_clock::now();
      const auto plan = planner.Next(boards[i], stages[i].cube);
      const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
      samples[i].push_back(took.count());
      checksum += plan ? plan->gain + long(plan->route.size()) : -1;
    }
  }
  double total = 0.0;
  double fastest = 0.0;
  for (std::size_t i = 0; i < std::size(stages); ++i) {
    std::sort(samples[i].begin(), samples[i].end());
    const double median = samples[i][samples[i].size() / 2];
    std::printf("%-16s %8.0f us  (fastest %.0f)\n", stages[i].name, median, samples[i].front());
    total += median;
    fastest += samples[i].front();
  }
  std::printf("checksum: %ld\n", checksum);
  std::printf("fastest_us: %.0f\n", fastest);
  std::printf("plan_us: %.0f\n", total);
  return 0;
}
