/*
 * Keeps the edit history as whole copies of the stage description. SetProfile changes a copy and
 * ReplaceStage takes a finished one; either reaches Commit only when it differs from the current
 * stage, and Commit moves the old description onto the undo stack. Undo and Redo pass descriptions
 * between the two stacks, each with its revision number, which is what the modified check compares
 * with the saved one.
 */
#include "game/editor/StageDocument.h"

#include <algorithm>

#include "game/level/stage/StageWriter.h"

namespace huebox {

namespace {

template <typename Entries>
auto FindAt(Entries& entries, GridPosition cell) {
  return std::find_if(entries.begin(), entries.end(), [cell](const auto& e) { return e.X == cell.x && e.Y == cell.y; });
}

MonsterConfig MonsterFrom(GridPosition cell, const CellProfile& p) {
  return {cell.x, cell.y, p.MoveDirection, CanonicalSpeed(p.Speed), p.FirstOffset, p.SecondOffset, p.LightSource};
}

}  // namespace

StageDocument::StageDocument(int width, int height, std::string name, StageConfig stage)
    : width(width), height(height), name(std::move(name)), stage(std::move(stage)) {}

StageShape StageDocument::Shape() const {
  // The name counts only when its size agrees with the document's; a 13 x 13 document whose name
  // promises another size is judged as a plain 13 x 13 stage.
  if (auto shape = StageShape::FromName(name); shape && shape->width == width && shape->height == height) return *shape;
  return StageShape::OfSize(width, height);
}

CellProfile StageDocument::ProfileAt(GridPosition cell) const {
  CellProfile p;
  if (auto m = FindAt(stage.MonsterConfigs, cell); m != stage.MonsterConfigs.end()) {
    p.ActorType = eActorTypes::MONSTER;
    p.MoveDirection = m->MoveDirection;
    p.Speed = m->Speed;
    p.FirstOffset = m->FirstOffset;
    p.SecondOffset = m->SecondOffset;
    p.LightSource = m->LightSource;
  } else if (auto o = FindAt(stage.ObstacleConfigs, cell); o != stage.ObstacleConfigs.end()) {
    p.ActorType = eActorTypes::OBSTACLE;
    p.LightSource = o->LightSource;
  }
  return p;
}

// Works on a copy so that the result can be compared with the current stage before any history is
// touched. Both iterators point into that copy and are used up before their own list grows or
// shrinks.
bool StageDocument::SetProfile(GridPosition cell, const CellProfile& profile) {
  StageConfig next = stage;
  auto monster = FindAt(next.MonsterConfigs, cell);
  auto obstacle = FindAt(next.ObstacleConfigs, cell);
  switch (profile.ActorType) {
    case eActorTypes::MONSTER:
      if (monster != next.MonsterConfigs.end()) {
        *monster = MonsterFrom(cell, profile);
      } else {
        if (obstacle != next.ObstacleConfigs.end()) next.ObstacleConfigs.erase(obstacle);
        next.MonsterConfigs.push_back(MonsterFrom(cell, profile));
      }
      break;
    case eActorTypes::OBSTACLE:
      if (monster != next.MonsterConfigs.end()) {
        next.MonsterConfigs.erase(monster);
        next.ObstacleConfigs.push_back({cell.x, cell.y, profile.LightSource});
      } else if (obstacle != next.ObstacleConfigs.end()) {
        obstacle->LightSource = profile.LightSource;
      } else {
        next.ObstacleConfigs.push_back({cell.x, cell.y, profile.LightSource});
      }
      break;
    default:
      // Nothing on the cell: the actor it showed goes.
      if (monster != next.MonsterConfigs.end()) {
        next.MonsterConfigs.erase(monster);
      } else if (obstacle != next.ObstacleConfigs.end()) {
        next.ObstacleConfigs.erase(obstacle);
      }
      break;
  }
  // Setting a cell to what it already holds ends here, which also keeps the redo steps that Commit
  // would clear.
  if (next == stage) return false;
  Commit(std::move(next));
  return true;
}

bool StageDocument::ReplaceStage(StageConfig next) {
  if (next == stage) return false;
  Commit(std::move(next));
  return true;
}

void StageDocument::Commit(StageConfig next) {
  undo.push_back({std::move(stage), revision});
  redo.clear();
  stage = std::move(next);
  // Numbers are not handed out twice: edit to 1, save, undo to 0, and the next edit is 2, so it
  // cannot pass for the saved revision 1.
  revision = nextRevision++;
}

bool StageDocument::Undo() {
  if (undo.empty()) return false;
  redo.push_back({std::move(stage), revision});
  stage = std::move(undo.back().stage);
  // The old number comes back with the old description, so undoing to the saved state reads as
  // unmodified again.
  revision = undo.back().revision;
  undo.pop_back();
  return true;
}

bool StageDocument::Redo() {
  if (redo.empty()) return false;
  undo.push_back({std::move(stage), revision});
  stage = std::move(redo.back().stage);
  revision = redo.back().revision;
  redo.pop_back();
  return true;
}

}  // namespace huebox
