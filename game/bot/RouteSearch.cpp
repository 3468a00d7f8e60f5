/*
 * Finds the cheapest route to a resting place with Dijkstra's algorithm over pairs of cell and
 * heading, so that a turn can carry a price. ToWall seeds the start cell, settles states in order
 * of cost, tests each for a wall to rest against, and follows the parents back from the best one.
 * Both buffers are refilled at the start of a search, so only their memory carries over.
 */
#include "game/bot/RouteSearch.h"

#include <algorithm>
#include <queue>
#include <tuple>

#include "game/level/grid/GridSteps.h"

namespace huebox {
namespace {

constexpr Direction kDirections[] = {Direction::Top, Direction::Bottom, Direction::Left, Direction::Right};

// States are unpacked with s % 4, so the four directions must have the values 0 to 3.
int DirIndex(Direction d) { return int(d); }

}  // namespace

std::optional<RouteSearch::Route> RouteSearch::ToWall(const Board& board, const Walkable& walkable, glm::ivec2 start,
                                                      std::optional<Direction> heading, bool mayReverse) {
  if (!board.Inside(start.x, start.y) || !walkable(board.Index(start))) return std::nullopt;
  const int states = int(board.PositionCount()) * 4;
  cost.assign(std::size_t(states), -1);
  parent.assign(std::size_t(states), -1);
  using Item = std::tuple<int, int>;  // cost, state
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  const int startCell = board.Index(start);
  // Without a heading all four start states cost nothing, so the first step is free of a turn
  // charge.
  for (Direction d : kDirections) {
    if (heading && d != *heading) continue;
    const int s = startCell * 4 + DirIndex(d);
    cost[std::size_t(s)] = 0;
    open.push({0, s});
  }
  int bestGoal = -1;
  int bestGoalCost = 0;
  Direction bestRest = Direction::Bottom;
  while (!open.empty()) {
    const auto [c, s] = open.top();
    open.pop();
    // A state is queued again when it gets cheaper; this drops the outdated entry.
    if (c != cost[std::size_t(s)]) continue;
    // A goal's total may include a last turn, so the search goes on until no cheaper state
    // remains.
    if (bestGoal >= 0 && c >= bestGoalCost) break;
    const int cell = s / 4;
    const Direction h = Direction(s % 4);
    const glm::ivec2 p = board.CellOf(cell);
    // Resting here: straight on into a wall, or one turn into one.
    for (Direction d : kDirections) {
      if (board.At(p + Step(d)) != CellState::Wall) continue;
      if (cell == startCell && heading && !mayReverse && d == Opposite(*heading)) continue;
      const int total = c + (d == h ? 0 : kTurnCost);
      if (bestGoal < 0 || total < bestGoalCost) {
        bestGoal = s;
        bestGoalCost = total;
        bestRest = d;
      }
    }
    for (Direction d : kDirections) {
      if (cell == startCell && heading && !mayReverse && d == Opposite(*heading)) continue;
      const glm::ivec2 q = p + Step(d);
      if (!board.Inside(q.x, q.y) || !walkable(board.Index(q))) continue;
      const int next = board.Index(q) * 4 + DirIndex(d);
      // Three steps with one turn cost 3 * 16 + 1 = 49, still less than four straight steps at 64.
      const int nc = c + kStepCost + (d == h ? 0 : kTurnCost);
      if (cost[std::size_t(next)] < 0 || nc < cost[std::size_t(next)]) {
        cost[std::size_t(next)] = nc;
        parent[std::size_t(next)] = s;
        open.push({nc, next});
      }
    }
  }
  if (bestGoal < 0) return std::nullopt;
  Route route;
  // Start states have parent -1, which ends the walk back.
  for (int s = bestGoal; s >= 0; s = parent[std::size_t(s)]) route.cells.push_back(board.CellOf(s / 4));
  std::reverse(route.cells.begin(), route.cells.end());
  route.rest = bestRest;
  return route;
}

}  // namespace huebox
