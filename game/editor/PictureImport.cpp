/*
 * Works on a copy of the stage and hands it over with a single ReplaceStage, so the whole picture
 * arrives as one change.
 */
#include "game/editor/PictureImport.h"

#include <algorithm>

namespace huebox {

int ImportPicture(const EditorController& controller, StageDocument& document) {
  const StageShape shape = StageShape::OfSize(document.Width(), document.Height());
  StageConfig next = document.Stage();
  int placed = 0;
  // The border ring is left out: a width of 13 visits columns 1 to 11.
  for (int x = 1; x <= document.Width() - 2; ++x) {
    for (int y = 1; y <= document.Height() - 2; ++y) {
      if (!controller.HasPixel(x, y) || InStartZone(shape, x, y)) continue;
      const auto at = [x, y](const auto& e) { return e.X == x && e.Y == y; };
      // The cell is emptied first so that the new monster does not share it.
      std::erase_if(next.ObstacleConfigs, at);
      std::erase_if(next.MonsterConfigs, at);
      next.MonsterConfigs.push_back({x, y, MoveDirections::NONE, 0.0f, 0, 0, false});
      ++placed;
    }
  }
  document.ReplaceStage(std::move(next));
  return placed;
}

}  // namespace huebox
