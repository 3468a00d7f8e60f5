#include "game/bot/Board.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace Huebox {

Board::Board(int width, int height)
    : width(std::max(0, width)), height(std::max(0, height)), cells(std::size_t(this->width * this->height)) {
  for (int y = 0; y < this->height; ++y) {
    for (int x = 0; x < this->width; ++x) {
      const bool border = x == 0 || y == 0 || x == this->width - 1 || y == this->height - 1;
      cells[std::size_t(Index(x, y))] = border ? BoardCell::Wall : BoardCell::Open;
    }
  }
}

void Board::Set(int x, int y, BoardCell cell) {
  if (Inside(x, y)) cells[std::size_t(Index(x, y))] = cell;
}

int Board::OpenCount() const { return int(std::count(cells.begin(), cells.end(), BoardCell::Open)); }

void Board::MarkStandingEnemies(int clearance) {
  blocked.assign(cells.size(), 0);
  for (const BoardEnemy& enemy : Enemies) {
    if (enemy.path.Moves()) continue;
    const glm::ivec2 at{int(std::lround(enemy.position.x)), int(std::lround(enemy.position.y))};
    for (int dy = -clearance; dy <= clearance; ++dy) {
      for (int dx = -clearance; dx <= clearance; ++dx) {
        if (std::abs(dx) + std::abs(dy) > clearance) continue;
        if (Inside(at.x + dx, at.y + dy)) blocked[std::size_t(Index(at.x + dx, at.y + dy))] = 1;
      }
    }
  }
}

glm::ivec2 Step(Direction direction) {
  switch (direction) {
    case Direction::Top: return {0, 1};
    case Direction::Bottom: return {0, -1};
    case Direction::Left: return {-1, 0};
    default: return {1, 0};
  }
}

Direction Opposite(Direction direction) {
  switch (direction) {
    case Direction::Top: return Direction::Bottom;
    case Direction::Bottom: return Direction::Top;
    case Direction::Left: return Direction::Right;
    default: return Direction::Left;
  }
}

bool SameAxis(Direction a, Direction b) { return a == b || a == Opposite(b); }

CaptureResult CaptureModel::Close(const Board& board, const std::vector<int>& trail) {
  constexpr int kNotOpen = -1;
  constexpr int kTrail = -2;
  const int w = board.Width();
  region.assign(board.CellCount(), kNotOpen);
  for (std::size_t i = 0; i < board.CellCount(); ++i) {
    if (board.AtIndex(int(i)) == BoardCell::Open) region[i] = 0;  // open, not yet reached
  }
  for (int cell : trail) region[std::size_t(cell)] = kTrail;

  struct Area {
    int first;  // a cell of it, where the search began
    int size;
    bool hasWall;
  };
  std::vector<Area> areas;
  for (std::size_t seed = 0; seed < board.CellCount(); ++seed) {
    if (region[seed] != 0) continue;
    const int number = int(areas.size()) + 1;
    Area area{int(seed), 0, false};
    queue.clear();
    queue.push_back(int(seed));
    region[seed] = number;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int c = queue[head];
      ++area.size;
      const int neighbours[4] = {c + w, c - w, c - 1, c + 1};
      for (int n : neighbours) {
        // The border ring is wall, so a neighbour of an open cell is always on the grid.
        if (board.AtIndex(n) == BoardCell::Wall) {
          area.hasWall = true;
        } else if (region[std::size_t(n)] == 0) {
          region[std::size_t(n)] = number;
          queue.push_back(n);
        }
      }
    }
    areas.push_back(area);
  }

  CaptureResult result;
  result.claimed = trail;
  std::vector<int> order(areas.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int l, int r) {
    if (areas[std::size_t(l)].hasWall != areas[std::size_t(r)].hasWall) return !areas[std::size_t(l)].hasWall;
    return areas[std::size_t(l)].size < areas[std::size_t(r)].size;
  });
  // Region numbers that stay open: the last one when it touches a wall, and
  // the one before it when it is just as large (the game picks either).
  std::vector<int> keep;
  if (!order.empty() && areas[std::size_t(order.back())].hasWall) {
    const Area& last = areas[std::size_t(order.back())];
    keep.push_back(order.back() + 1);
    result.openLeft = last.size;
    if (order.size() >= 2) {
      const Area& before = areas[std::size_t(order[order.size() - 2])];
      if (before.hasWall && before.size == last.size) {
        keep.push_back(order[order.size() - 2] + 1);
        result.tie = true;
      }
    }
  }
  for (std::size_t i = 0; i < region.size(); ++i) {
    const int number = region[i];
    if (number <= 0) continue;
    if (std::find(keep.begin(), keep.end(), number) != keep.end()) continue;
    result.claimed.push_back(int(i));
  }
  return result;
}

}  // namespace Huebox
