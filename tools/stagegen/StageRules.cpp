#include "tools/stagegen/StageRules.h"

#include <algorithm>
#include <deque>
#include <set>

#include <fmt/format.h>

namespace huebox::stagegen {

bool InInterior(const StageName& stage, int x, int y) {
  return x >= 1 && y >= 1 && x <= stage.width - 2 && y <= stage.height - 2;
}

bool InStartZone(const StageName& stage, int x, int y) {
  return std::abs(x - stage.StartX()) <= 1 && std::abs(y - stage.StartY()) <= 1;
}

std::vector<Cell> PatrolCells(const MonsterSpec& m) {
  const int low = std::min({0, m.FirstOffset, m.SecondOffset});
  const int high = std::max({0, m.FirstOffset, m.SecondOffset});
  std::vector<Cell> cells;
  if (m.MoveDirection == 1) {
    for (int d = low; d <= high; ++d) cells.emplace_back(m.X + d, m.Y);
  } else if (m.MoveDirection == 2) {
    for (int d = low; d <= high; ++d) cells.emplace_back(m.X, m.Y + d);
  } else {
    cells.emplace_back(m.X, m.Y);
  }
  return cells;
}

bool KeepsGridConnected(const StageName& stage, const std::vector<ObstacleSpec>& obstacles) {
  std::set<Cell> blocked;
  for (const auto& o : obstacles) blocked.insert({o.X, o.Y});
  const Cell start{stage.StartX(), stage.StartY()};
  if (blocked.contains(start)) return false;
  std::set<Cell> seen{start};
  std::deque<Cell> frontier{start};
  while (!frontier.empty()) {
    const auto [x, y] = frontier.front();
    frontier.pop_front();
    for (const Cell& next : {Cell{x + 1, y}, Cell{x - 1, y}, Cell{x, y + 1}, Cell{x, y - 1}}) {
      if (!InInterior(stage, next.first, next.second) || blocked.contains(next) || seen.contains(next)) continue;
      seen.insert(next);
      frontier.push_back(next);
    }
  }
  int open = 0;
  for (int x = 1; x <= stage.width - 2; ++x) {
    for (int y = 1; y <= stage.height - 2; ++y) open += blocked.contains({x, y}) ? 0 : 1;
  }
  return int(seen.size()) == open;
}

namespace {

void CheckPicture(const StageName& stage, const StageSpec& spec, std::vector<std::string>& problems) {
  if (spec.monsters.empty()) {
    problems.push_back("a picture stage needs its block of enemies");
    return;
  }
  int minX = stage.width, maxX = 0, minY = stage.height, maxY = 0;
  for (const auto& m : spec.monsters) {
    minX = std::min(minX, m.X);
    maxX = std::max(maxX, m.X);
    minY = std::min(minY, m.Y);
    maxY = std::max(maxY, m.Y);
  }
  if (int(spec.monsters.size()) != (maxX - minX + 1) * (maxY - minY + 1)) {
    problems.push_back("the picture's enemies do not fill a rectangle");
  }
  if (minX < 3 || maxX > stage.width - 4 || maxY > stage.height - 4 || minY < 4) {
    problems.push_back("the picture block leaves too little room to play around it");
  }
}

}  // namespace

std::vector<std::string> CheckStage(const StageName& stage, const StageSpec& spec) {
  std::vector<std::string> problems;
  std::set<Cell> occupied;
  auto claim = [&](int x, int y, const std::string& what) {
    if (!InInterior(stage, x, y)) problems.push_back(fmt::format("{} at {},{} is outside the interior", what, x, y));
    if (!occupied.insert({x, y}).second) problems.push_back(fmt::format("two actors share {},{}", x, y));
  };
  int lights = 0;
  for (const auto& o : spec.obstacles) {
    claim(o.X, o.Y, "an obstacle");
    if (InStartZone(stage, o.X, o.Y)) problems.push_back(fmt::format("an obstacle at {},{} crowds the start", o.X, o.Y));
    lights += o.LightSource ? 1 : 0;
  }
  std::set<Cell> obstacleCells;
  for (const auto& o : spec.obstacles) obstacleCells.insert({o.X, o.Y});
  for (const auto& m : spec.monsters) {
    claim(m.X, m.Y, "an enemy");
    lights += m.LightSource ? 1 : 0;
    const bool patrols = m.MoveDirection != 0;
    if (m.MoveDirection < 0 || m.MoveDirection > 2) problems.push_back("an enemy has an unknown patrol axis");
    if (patrols != stage.move) {
      problems.push_back(fmt::format("the enemy at {},{} {} in a {} stage", m.X, m.Y,
                                     patrols ? "patrols" : "stands still", stage.move ? "moving" : "still"));
    }
    if (patrols && (m.Speed <= 0.0f || (m.FirstOffset == 0 && m.SecondOffset == 0))) {
      problems.push_back(fmt::format("the enemy at {},{} has a patrol that goes nowhere", m.X, m.Y));
    }
    for (const auto& [x, y] : PatrolCells(m)) {
      if (!InInterior(stage, x, y)) problems.push_back(fmt::format("the enemy at {},{} patrols out to {},{}", m.X, m.Y, x, y));
      if (InStartZone(stage, x, y)) problems.push_back(fmt::format("the enemy at {},{} reaches the start zone", m.X, m.Y));
      if (obstacleCells.contains({x, y})) problems.push_back(fmt::format("the enemy at {},{} patrols through an obstacle", m.X, m.Y));
    }
  }
  if (lights > kMaxLights) problems.push_back(fmt::format("{} lights, more than {}", lights, kMaxLights));
  if (!KeepsGridConnected(stage, spec.obstacles)) problems.push_back("the obstacles cut the grid apart");
  if (stage.picture) CheckPicture(stage, spec, problems);
  if (!stage.picture && spec.monsters.empty()) problems.push_back("a stage needs at least one enemy");
  return problems;
}

}  // namespace huebox::stagegen
