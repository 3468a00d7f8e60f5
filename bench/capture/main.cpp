// What closing one trail costs the level bot's planner: the prediction that
// searches only the regions a trail cuts off, against a search of every open
// region of the grid with the trail taken out (what each tried trail cost
// before, without counting the copy of the claimed cells it also made).
// The grids are each level size with the lower third claimed; the trails are
// every straight run up from claimed ground, as the planner tries them.
// Prints, per size, nanoseconds per trail for both and the cells the
// prediction reads, then `speedup_x: N` (median over the sizes) last.
//   bench_capture [--rounds N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/level/grid/CapturePredictor.h"
#include "game/level/grid/RegionSearch.h"
#include "game/level/grid/GridModel.h"

namespace {

using huebox::CellState;
using huebox::GridModel;

GridModel ThirdClaimed(int width, int height) {
  GridModel grid(width, height);
  for (int y = 1; y <= (height - 2) / 3; ++y) {
    for (int x = 1; x < width - 1; ++x) grid.Set(x, y, CellState::Claimed);
  }
  return grid;
}

// Every vertical run from the claimed rows upwards, of every length.
std::vector<std::vector<int>> Trails(const GridModel& grid) {
  std::vector<std::vector<int>> trails;
  const int top = (grid.Height() - 2) / 3 + 1;
  for (int x = 1; x < grid.Width() - 1; ++x) {
    std::vector<int> trail;
    for (int y = top; y < grid.Height() - 1; ++y) {
      trail.push_back(grid.Index(x, y));
      trails.push_back(trail);
    }
  }
  return trails;
}

double NanosPerTrail(int rounds, std::size_t trails, auto&& body) {
  std::vector<double> samples;
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    body();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    samples.push_back(took.count() / double(trails));
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  const int sizes[][2] = {{11, 11}, {13, 13}, {17, 17}, {17, 25}};
  std::vector<double> speedups;
  long checksum = 0;
  for (const auto& size : sizes) {
    const GridModel grid = ThirdClaimed(size[0], size[1]);
    const auto trails = Trails(grid);
    huebox::CapturePredictor predictor;
    predictor.Prepare(grid);
    const double predict = NanosPerTrail(rounds, trails.size(), [&] {
      for (const auto& t : trails) checksum += predictor.Predict(t).gain;
    });
    huebox::RegionSearch search;
    const double full = NanosPerTrail(rounds, trails.size(), [&] {
      for (const auto& t : trails) {
        search.Begin(grid);
        for (int c : t) search.Exclude(c);
        for (int i = 0; i < int(grid.PositionCount()); ++i) {
          if (grid.AtIndex(i) != CellState::Open || search.LabelOf(i) != huebox::RegionSearch::kNone) continue;
          const int area = search.Start(i);
          search.Finish(area);
          checksum += search.AreaAt(area).Size();
        }
      }
    });
    std::printf("%dx%d: %zu trails, prediction %.0f ns, whole-grid search %.0f ns\n", size[0], size[1], trails.size(),
                predict, full);
    speedups.push_back(full / predict);
  }
  std::sort(speedups.begin(), speedups.end());
  std::printf("checksum: %ld\n", checksum);
  std::printf("speedup_x: %.1f\n", (speedups[1] + speedups[2]) / 2.0);
  return 0;
}
