// The shortest way for the cube over the cells a caller allows, from a cell
// (with a heading, when under way) to a cell beside a wall where it comes to
// rest: fewest steps, then fewest turns. Its buffers are kept from search to
// search.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "game/bot/Board.h"

namespace huebox {

class RouteSearch {
 public:
  // A step is worth much more than a turn, so routes are shortest first and
  // have the fewest turns among the shortest.
  static constexpr int kStepCost = 16;
  static constexpr int kTurnCost = 1;

  using Walkable = std::function<bool(int index)>;
  struct Route {
    std::vector<glm::ivec2> cells;  // cells[0] is the start
    Direction rest = Direction::Bottom;  // held at the end, into the wall
  };

  // `mayReverse`: the cube may set off back the way it came.
  std::optional<Route> ToWall(const Board& board, const Walkable& walkable, glm::ivec2 start,
                              std::optional<Direction> heading, bool mayReverse);

 private:
  std::vector<int> cost;    // per state (cell * 4 + heading), -1 where not reached
  std::vector<int> parent;  // per state
};

}  // namespace huebox
