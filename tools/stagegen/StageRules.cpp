/*
 * Adapts the generator's stage names and specs to the types of the shared rules, so that generator
 * and game are held to one rule set. The checks decide nothing themselves: each builds its
 * arguments with ShapeOf, ToConfig, ToConfigs or ToStageConfig, calls its namesake in huebox and
 * hands back the result. No state is kept between calls.
 */
#include "tools/stagegen/StageRules.h"

namespace huebox::stagegen {

namespace {

// Values are matched by position, so their order must follow MonsterConfig.
huebox::MonsterConfig ToConfig(const MonsterSpec& m) {
  return {m.X, m.Y, huebox::MoveDirections(m.MoveDirection), m.Speed, m.FirstOffset, m.SecondOffset, m.LightSource};
}

std::vector<huebox::ObstacleConfig> ToConfigs(const std::vector<ObstacleSpec>& obstacles) {
  std::vector<huebox::ObstacleConfig> configs;
  configs.reserve(obstacles.size());
  for (const ObstacleSpec& o : obstacles) configs.push_back({o.X, o.Y, o.LightSource});
  return configs;
}

}  // namespace

huebox::StageShape ShapeOf(const StageName& stage) {
  huebox::StageShape shape = huebox::StageShape::OfSize(stage.width, stage.height);
  // Set after OfSize, which makes the whole shape. The stage's dark flag is not passed on, so the
  // shared rules cannot depend on it.
  shape.patrols = stage.move;
  shape.picture = stage.picture;
  shape.needsEnemy = !stage.picture;
  return shape;
}

huebox::StageConfig ToStageConfig(const StageSpec& spec) {
  huebox::StageConfig config;
  for (const MonsterSpec& m : spec.monsters) config.MonsterConfigs.push_back(ToConfig(m));
  config.ObstacleConfigs = ToConfigs(spec.obstacles);
  return config;
}

bool InInterior(const StageName& stage, int x, int y) { return huebox::InInterior(ShapeOf(stage), x, y); }

bool InStartZone(const StageName& stage, int x, int y) { return huebox::InStartZone(ShapeOf(stage), x, y); }

std::vector<Cell> PatrolCells(const MonsterSpec& monster) {
  std::vector<Cell> cells;
  for (const huebox::GridPosition& c : huebox::PatrolCells(ToConfig(monster))) cells.emplace_back(c.x, c.y);
  return cells;
}

bool KeepsGridConnected(const StageName& stage, const std::vector<ObstacleSpec>& obstacles) {
  return huebox::KeepsGridConnected(ShapeOf(stage), ToConfigs(obstacles));
}

std::vector<std::string> CheckStage(const StageName& stage, const StageSpec& spec) {
  std::vector<std::string> problems;
  // The huebox:: prefix is needed: a bare CheckStage would find this namespace's own function
  // first.
  for (const huebox::StageProblem& p : huebox::CheckStage(ShapeOf(stage), ToStageConfig(spec))) {
    problems.push_back(p.ToString());
  }
  return problems;
}

}  // namespace huebox::stagegen
