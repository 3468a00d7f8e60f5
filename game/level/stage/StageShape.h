// What a stage promises beyond its actors: the grid it is played on (walls
// included), where the cube starts, whether its enemies must patrol or stand
// still, and whether it is a picture stage. Shipped stage names carry it:
// "Stage_1313_DarkMove7" is 13 x 13 with patrols, "Stage_Tex_1725_03" a
// 17 x 25 picture stage.
#pragma once

#include <optional>
#include <string_view>

namespace huebox {

struct StageShape {
  int width = 13;
  int height = 13;
  // Patrols required (true) or forbidden (false); either when unset.
  std::optional<bool> patrols;
  bool picture = false;
  // A stage of the level list needs at least one enemy to be won by play.
  bool needsEnemy = false;

  int StartX() const { return (width - 1) / 2; }
  int StartY() const { return 1; }

  // Any grid of that size, with no promise about its enemies.
  static StageShape OfSize(int width, int height);
  // The shape a shipped stage's name promises; nothing for other names.
  static std::optional<StageShape> FromName(std::string_view stageName);
};

}  // namespace huebox
