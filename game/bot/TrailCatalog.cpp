#include "game/bot/TrailCatalog.h"

#include <algorithm>
#include <cmath>

#include "game/level/grid/GridSteps.h"

namespace huebox {
namespace {

constexpr Direction kDirections[] = {Direction::Top, Direction::Bottom, Direction::Left, Direction::Right};
constexpr int kStepCost = RouteSearch::kStepCost;
constexpr int kTurnCost = RouteSearch::kTurnCost;

int DirIndex(Direction d) { return int(d); }

// Everything the trails of a board are made from: its cells, the cells kept
// free around standing enemies, and each enemy's patrol and, standing, place.
bool SameTrailInputs(const Board& a, const Board& b) {
  // Equal sizes come first, since the loops below index both boards with the same numbers.
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.Enemies.size() != b.Enemies.size()) return false;
  for (int i = 0; i < int(a.PositionCount()); ++i) {
    if (a.AtIndex(i) != b.AtIndex(i) || a.Blocked(i) != b.Blocked(i)) return false;
  }
  for (std::size_t k = 0; k < a.Enemies.size(); ++k) {
    const PatrolPath& p = a.Enemies[k].path;
    const PatrolPath& q = b.Enemies[k].path;
    if (p.start != q.start || p.axis != q.axis || p.firstOffset != q.firstOffset ||
        p.secondOffset != q.secondOffset || p.speed != q.speed) {
      return false;
    }
    const glm::vec2 u = a.Enemies[k].position;
    const glm::vec2 v = b.Enemies[k].position;
    // A standing enemy counts by its rounded cell, so 3.1 and 2.9 match. A moving enemy's position
    // is left out: the trails depend on its path, not on where it is now.
    if (!p.Moves() && (std::lround(u.x) != std::lround(v.x) || std::lround(u.y) != std::lround(v.y))) return false;
  }
  return true;
}

}  // namespace

// With eight cores this takes 4 - 1 = 3 helpers, the caller being the fourth worker. A single core
// leaves no helper, and Prefetch then does nothing.
TrailCatalog::TrailCatalog(const PlannerSettings& settings)
    : settings(settings), pool(std::min(engine::WorkerPool::AvailableCores(), kMostWorkers) - 1) {
  for (int w = 0; w < pool.Workers(); ++w) enumerators.emplace_back(settings);
}

TrailCatalog::~TrailCatalog() { pool.Cancel(); }

// The same settings make the same trails: what was made or is being made stays.
void TrailCatalog::SetSettings(const PlannerSettings& value) {
  if (value == settings) return;
  pool.Cancel();
  settings = value;
  enumerators.assign(std::size_t(pool.Workers()), TrailEnumerator(value));
  current.valid = false;
  ahead.valid = false;
}

bool TrailCatalog::Holds(const BoardTrails& trails, const Board& board) const {
  return trails.valid && SameTrailInputs(trails.board, board);
}

void TrailCatalog::Prefetch(const Board& next, glm::ivec2 rest) {
  if (pool.Helpers() == 0 || Holds(current, next) || Holds(ahead, next)) return;
  StartShapes(ahead, next, rest);
}

const TrailCatalog::Ranking& TrailCatalog::RankedFor(const Board& board, glm::ivec2 from) {
  if (Holds(ahead, board)) {
    // A set counts as valid while it is still being made, and its job writes into `ahead` by
    // reference, so the job must end before the swap. Swapping moves the vectors' storage, which
    // keeps the candidates' pointers into the shape lists good.
    pool.Finish();
    std::swap(current, ahead);
    ahead.valid = false;
  } else if (!Holds(current, board)) {
    StartShapes(current, board);
    pool.Finish();
  }
  // A prefetched ranking serves only the cell it was made from. From another cell the trails stay
  // and just the walks and the order are redone.
  if (!current.ranking.valid || current.ranking.from != from) Rank(current, from);
  return current.ranking;
}

// Sets the workers on every trail from every claimed cell, in the order of
// the cells (row by row from the bottom) and of the directions. The trails
// are read back in launch order, so the list is the same however the work
// was split.
void TrailCatalog::StartShapes(BoardTrails& trails, const Board& board, std::optional<glm::ivec2> rankFrom) {
  pool.Cancel();
  ahead.valid = false;  // the pool's job, if any, was for it
  trails.board = board;
  trails.serial = ++serials;
  trails.valid = true;
  trails.ranking.valid = false;
  trails.launches.clear();
  // A board too large for the lists' compact cells gets no trails (no level comes near).
  const int rows = board.PositionCount() <= std::size_t(kMostTrailPositions) ? board.Height() : 0;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < board.Width(); ++x) {
      for (Direction d : kDirections) {
        if (!TrailEnumerator::CanLaunch(board, {x, y}, d)) continue;
        // A piece of work per cell of the first run, so even a board of few launches splits well.
        const int steps = enumerators.front().RunSteps(board, {x, y}, d);
        for (int step = 1; step <= steps; ++step) trails.launches.push_back({{x, y}, d, step});
      }
    }
  }
  trails.parts.resize(std::size_t(pool.Workers()));
  for (TrailShapes& part : trails.parts) {
    part.shapes.clear();
    part.cells.clear();
  }
  trails.pieces.resize(trails.launches.size());
  launchesLeft.store(int(trails.launches.size()));
  pool.Start(int(trails.launches.size()), [this, &trails, rankFrom](int worker, int i) {
    TrailShapes& part = trails.parts[std::size_t(worker)];
    LaunchPiece& piece = trails.pieces[std::size_t(i)];
    piece.worker = worker;
    piece.shapeBegin = int(part.shapes.size());
    const Launch& launch = trails.launches[std::size_t(i)];
    enumerators[std::size_t(worker)].From(trails.board, trails.serial, launch.cell, launch.direction, part,
                                          launch.step);
    piece.shapeEnd = int(part.shapes.size());
    if (launchesLeft.fetch_sub(1) == 1 && rankFrom) Rank(trails, *rankFrom);
  });
}

// Every trail whose launch the cube can walk to, best first by what it
// claims per second with no wait before setting off.
void TrailCatalog::Rank(BoardTrails& trails, glm::ivec2 from) const {
  Ranking& ranking = trails.ranking;
  const Board& board = trails.board;
  WalkFrom(board, from, ranking);
  std::vector<Candidate>& candidates = ranking.candidates;
  candidates.clear();
  std::size_t shapeCount = 0;
  for (const TrailShapes& part : trails.parts) shapeCount += part.shapes.size();
  candidates.reserve(shapeCount);
  for (const LaunchPiece& piece : trails.pieces) {
    const TrailShapes& part = trails.parts[std::size_t(piece.worker)];
    for (int k = piece.shapeBegin; k < piece.shapeEnd; ++k) {
      const TrailShape& s = part.shapes[std::size_t(k)];
      const int cost = ranking.walkCost[std::size_t(board.Index(s.launch))];
      if (cost < 0) continue;
      // Division drops the turns from the cost: three steps and two turns cost 50, and 50 / 16 is
      // 3. This holds for up to 15 turns.
      const int steps = cost / kStepCost;
      // The extra half step leads from the launch cell's centre to its edge. With the default
      // settings three steps take 0.05 + 3.5 / 7 = 0.55 seconds before the trail opens.
      const float duration = settings.latency + (float(steps) + 0.5f) / settings.walkSpeed + s.afterOpen;
      // The large bonus lifts a winning trail far above ordinary gains.
      const float value = float(s.gain) + settings.killValue * float(s.kills) + (s.wins ? 1e5f : 0.0f);
      // Candidates point into the workers' lists, so they hold only until those are refilled.
      candidates.push_back({&s, part.cells.data(), value, duration, value / (duration + kMoveOverhead)});
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& l, const Candidate& r) { return l.rate > r.rate; });
  ranking.from = from;
  ranking.valid = true;
}

void TrailCatalog::WalkFrom(const Board& board, glm::ivec2 cube, Ranking& ranking) const {
  const int cells = int(board.PositionCount());
  std::vector<int>& walkCost = ranking.walkCost;
  std::vector<int>& walkBest = ranking.walkBest;
  std::vector<int>& walkParent = ranking.walkParent;
  std::vector<int>& cost = ranking.stateCost;
  walkCost.assign(std::size_t(cells), -1);
  walkBest.assign(std::size_t(cells), -1);
  walkParent.assign(std::size_t(cells) * 4, -1);
  cost.assign(std::size_t(cells) * 4, -1);
  if (!board.Inside(cube.x, cube.y) || board.At(cube) != CellState::Claimed) return;
  // States by cost: a step costs kStepCost or one more with a turn, so every
  // state waiting is in one of the next kBuckets costs. Each cost's states are
  // taken in the order of their numbers, as a heap of (cost, state) gives them.
  constexpr int kBuckets = kStepCost + kTurnCost + 1;
  std::vector<int>(&waiting)[kBuckets] = ranking.waiting;
  for (std::vector<int>& bucket : waiting) bucket.clear();
  int pending = 0;
  for (Direction d : kDirections) {
    const int s = board.Index(cube) * 4 + DirIndex(d);
    cost[std::size_t(s)] = 0;
    waiting[0].push_back(s);
    ++pending;
  }
  for (int c = 0; pending > 0; ++c) {
    std::vector<int>& bucket = waiting[c % kBuckets];
    if (bucket.empty()) continue;
    std::sort(bucket.begin(), bucket.end());
    pending -= int(bucket.size());
    for (std::size_t k = 0; k < bucket.size(); ++k) {
      const int s = bucket[k];
      if (c != cost[std::size_t(s)]) continue;
      const int cell = s / 4;
      if (walkCost[std::size_t(cell)] < 0) {
        walkCost[std::size_t(cell)] = c;
        walkBest[std::size_t(cell)] = s;
      }
      const Direction h = Direction(s % 4);
      const glm::ivec2 p = board.CellOf(cell);
      for (Direction d : kDirections) {
        const glm::ivec2 q = p + Step(d);
        if (board.At(q) != CellState::Claimed) continue;
        const int next = board.Index(q) * 4 + DirIndex(d);
        const int nc = c + kStepCost + (d == h ? 0 : kTurnCost);
        if (cost[std::size_t(next)] < 0 || nc < cost[std::size_t(next)]) {
          cost[std::size_t(next)] = nc;
          walkParent[std::size_t(next)] = s;
          waiting[nc % kBuckets].push_back(next);
          ++pending;
        }
      }
    }
    bucket.clear();
  }
}

}  // namespace huebox
