/*
 * Turns a stage's name, a seed and an ease into lists of obstacles and monsters. GenerateStage
 * seeds one Rng from the name, takes the counts from BudgetFor and lets Placer draw random cells,
 * keeping those that pass its checks; AssignLights then marks the light sources. Obstacles go
 * first because patrol paths are tested against them. The draws of a stage share one generator, so
 * adding, removing or reordering a draw changes what a given seed produces. Picture stages skip
 * all this and get a fixed block of monsters.
 */
#include "tools/stagegen/StageGenerator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/stagegen/StageRules.h"

namespace huebox::stagegen {
namespace {

// splitmix64: small, fast and the same everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Between(int low, int high) {  // inclusive
    // An empty range returns low without using up a draw.
    return high <= low ? low : low + int(Next() % std::uint64_t(high - low + 1));
  }
  float Unit() { return float(double(Next() >> 11) / double(1ull << 53)); }
  bool Chance(float p) { return Unit() < p; }

 private:
  std::uint64_t state;
};

// Mixes the name into the seed, so stages made with the same seed still get their own sequences.
// std::hash would not do here, as its values may differ between libraries.
std::uint64_t NameSeed(const std::string& name, std::uint64_t seed) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  return h ^ (seed * 0x9E3779B97F4A7C15ull);
}

int Lerp(int low, int high, double t) { return int(std::lround(low + (high - low) * t)); }

struct SizeTable {
  int width, height;
  int stillLow, stillHigh;        // enemies that stand still
  int patrolLow, patrolHigh;      // enemies that patrol
  int obstacleLow, obstacleHigh;  // obstacles in still stages
  int moveObstacles;              // obstacles in moving stages, at the end of the series
};

constexpr SizeTable kSizes[] = {
    {11, 11, 1, 4, 1, 3, 0, 3, 1},
    {13, 13, 2, 6, 1, 4, 1, 5, 2},
    {17, 17, 3, 8, 2, 5, 2, 7, 3},
    {17, 25, 4, 10, 2, 7, 2, 9, 4},
};

const SizeTable& TableFor(const StageName& stage) {
  for (const SizeTable& s : kSizes) {
    if (s.width == stage.width && s.height == stage.height) return s;
  }
  return kSizes[0];
}

class Placer {
 public:
  Placer(const StageName& stage, Rng& rng) : stage(stage), rng(rng) {}

  void PlaceObstacles(int count, StageSpec& spec) {
    // The limit on tries ends the loop on a crowded grid, so the stage may get fewer obstacles
    // than count.
    for (int tries = 0; int(spec.obstacles.size()) < count && tries < 400; ++tries) {
      // Short runs of one to three cells read as walls, not noise.
      const int length = rng.Between(1, 3);
      const bool across = rng.Chance(0.5f);
      int x = rng.Between(2, stage.width - 3);
      int y = rng.Between(2, stage.height - 3);
      for (int i = 0; i < length && int(spec.obstacles.size()) < count; ++i, across ? ++x : ++y) {
        if (!InInterior(stage, x, y) || InStartZone(stage, x, y) || taken.contains({x, y})) break;
        spec.obstacles.push_back({x, y, false});
        // The test runs with the new cell already in the list, so a refused cell has to be taken
        // out again. The break ends the run but keeps its earlier cells.
        if (!KeepsGridConnected(stage, spec.obstacles)) {
          spec.obstacles.pop_back();
          break;
        }
        // taken keeps later actors from starting here; blocked keeps patrol paths off the cell.
        taken.insert({x, y});
        blocked.insert({x, y});
      }
    }
  }

  void PlaceStillEnemies(int count, StageSpec& spec) {
    for (int tries = 0; int(spec.monsters.size()) < count && tries < 400; ++tries) {
      const int x = rng.Between(1, stage.width - 2);
      const int y = rng.Between(2, stage.height - 2);
      if (InStartZone(stage, x, y) || taken.contains({x, y})) continue;
      spec.monsters.push_back({x, y, 0, 0.0f, 0, 0, false});
      taken.insert({x, y});
    }
  }

  void PlacePatrols(int count, const StageBudget& budget, StageSpec& spec) {
    for (int tries = 0; int(spec.monsters.size()) < count && tries < 800; ++tries) {
      MonsterSpec m;
      m.MoveDirection = rng.Chance(0.5f) ? 1 : 2;
      m.X = rng.Between(1, stage.width - 2);
      m.Y = rng.Between(2, stage.height - 2);
      if (InStartZone(stage, m.X, m.Y) || taken.contains({m.X, m.Y})) continue;
      const int position = m.MoveDirection == 1 ? m.X : m.Y;
      const int last = (m.MoveDirection == 1 ? stage.width : stage.height) - 2;
      // Both legs stay inside the border. On an 11-wide stage with X = 3 and a longest leg of 4,
      // last is 9, ahead is min(4, 6) = 4 and behind is min(4, 2) = 2.
      const int ahead = std::min(budget.longestLeg, last - position);
      const int behind = std::min(budget.longestLeg, position - 1);
      m.FirstOffset = ahead > 0 ? rng.Between(1, ahead) : 0;
      m.SecondOffset = behind > 0 ? -rng.Between(1, behind) : 0;
      if (m.FirstOffset - m.SecondOffset < 2) continue;  // a patrol spans at least two cells
      // Comes after the span test, which relies on FirstOffset being the one that is not negative.
      if (rng.Chance(0.5f)) std::swap(m.FirstOffset, m.SecondOffset);
      m.Speed = budget.speedMin + (budget.speedMax - budget.speedMin) * rng.Unit();
      const auto path = PatrolCells(m);
      // Only obstacles and the start zone block a path; patrols may cross each other and each
      // other's start cells.
      const bool clear = std::none_of(path.begin(), path.end(), [&](const Cell& c) {
        return InStartZone(stage, c.first, c.second) || blocked.contains(c);
      });
      if (!clear) continue;
      spec.monsters.push_back(m);
      taken.insert({m.X, m.Y});
    }
  }

 private:
  const StageName& stage;
  Rng& rng;
  std::set<Cell> taken;    // start cells of actors
  std::set<Cell> blocked;  // obstacle cells
};

void AssignLights(const StageName& stage, StageSpec& spec) {
  // Enemies carry lights first, so the dangers show on every stage played
  // dark (each stage is also played with the other dark flag).
  int lights = 0;
  for (auto& m : spec.monsters) {
    if (lights < kMaxLights) m.LightSource = true, ++lights;
  }
  if (!stage.dark) return;
  for (auto& o : spec.obstacles) {
    if (lights < kMaxLights) o.LightSource = true, ++lights;
  }
}

StageSpec PictureStage(const StageName& stage) {
  // Blocks grow from 3 x 4 to 7 x 10 tiles, centred above the start.
  constexpr int kBlock[7][2] = {{3, 4}, {4, 5}, {5, 6}, {5, 7}, {6, 8}, {7, 9}, {7, 10}};
  const int index = std::clamp(stage.number, 1, 7) - 1;
  const int w = kBlock[index][0];
  const int h = kBlock[index][1];
  // Centres the block between the borders: on a 17-wide stage a block 3 wide starts at 1 + 12 / 2
  // = 7 and covers columns 7 to 9.
  const int x0 = 1 + (stage.width - 2 - w) / 2;
  const int y0 = 8;
  StageSpec spec;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) spec.monsters.push_back({x, y, 0, 0.0f, 0, 0, false});
  }
  return spec;
}

}  // namespace

StageBudget BudgetFor(const StageName& stage, int ease) {
  const SizeTable& size = TableFor(stage);
  const double t = stage.Progress();
  StageBudget budget;
  if (stage.move) {
    budget.enemies = Lerp(size.patrolLow, size.patrolHigh, t);
    budget.obstacles = Lerp(0, size.moveObstacles, t);
    budget.speedMin = float(1.4 + 1.2 * t) - (stage.dark ? 0.3f : 0.0f);
    // The limit grows from 2 to half the smaller inner side: (11 - 2) / 2 = 4 on an 11 x 11 stage.
    budget.longestLeg = Lerp(2, std::max(2, (std::min(size.width, size.height) - 2) / 2), t);
  } else {
    budget.enemies = Lerp(size.stillLow, size.stillHigh, t);
    budget.obstacles = Lerp(size.obstacleLow, size.obstacleHigh, t);
  }
  // Kept from before the extras as the floor for a second-series stage. On a still 11 x 11 stage
  // with t = 1, 4 enemies become 8, an ease of 6 leaves 2, and the floor lifts that to 4.
  const int firstSeriesEnemies = budget.enemies;
  if (stage.second) {
    budget.enemies += 2 + Lerp(0, 2, t);
    budget.obstacles += 2;
  }
  ease = std::clamp(ease, kMinEase, kMaxEase);
  budget.enemies = std::max(stage.second ? firstSeriesEnemies : 1, budget.enemies - ease);
  budget.obstacles = std::max(0, budget.obstacles - ease);
  if (stage.move) {
    budget.speedMin = std::max(1.0f, budget.speedMin - 0.2f * float(ease));
    budget.longestLeg = std::max(2, budget.longestLeg - ease);
  }
  // Set last, so the 0.6 range sits on the minimum after ease and its floor of 1.0.
  budget.speedMax = stage.move ? budget.speedMin + 0.6f : 0.0f;
  return budget;
}

StageSpec GenerateStage(const StageName& stage, std::uint64_t seed, int ease) {
  if (stage.picture) return PictureStage(stage);
  Rng rng(NameSeed(stage.name, seed));
  const StageBudget budget = BudgetFor(stage, ease);
  StageSpec spec;
  Placer placer(stage, rng);
  placer.PlaceObstacles(budget.obstacles, spec);
  if (stage.move) {
    placer.PlacePatrols(budget.enemies, budget, spec);
  } else {
    placer.PlaceStillEnemies(budget.enemies, spec);
  }
  AssignLights(stage, spec);
  return spec;
}

}  // namespace huebox::stagegen
