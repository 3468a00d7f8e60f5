/*
 * Next gets every trail of a board, ranks them from the cube's cell by worth per second with no
 * wait, then goes down that ranking, adding the wait enemies force, until no later trail can win.
 * StartShapes makes the trails on the worker pool; Prefetch starts it early into `ahead`, which
 * Next swaps into `current` if that board comes. The job works through references to this object's
 * members, so Cancel or Finish must come before its lists, the enumerators or the settings are
 * changed.
 */
#include "game/bot/TrailPlanner.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <tuple>

namespace huebox {
namespace {

constexpr Direction kDirections[] = {Direction::Top, Direction::Bottom, Direction::Left, Direction::Right};
constexpr int kStepCost = RouteSearch::kStepCost;
constexpr int kTurnCost = RouteSearch::kTurnCost;
// Seconds of planning and steering between moves, counted into each move's rate.
constexpr float kOverhead = 0.3f;
// The waits after which danger is still known: the horizon plus the longest trail.
constexpr float kDangerWindowExtra = 8.0f;

// States are packed as cell * 4 + this index, so directions must have the values 0 to 3: cell 7
// with index 2 is state 30, and 30 / 4 and 30 % 4 give them back.
int DirIndex(Direction d) { return int(d); }

// Everything the trails of a board are made from: its cells, the cells kept
// free around standing enemies, and each enemy's patrol and, standing, place.
bool SameTrailInputs(const Board& a, const Board& b) {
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
    // Patrolling enemies' places and phases are left out: they affect only the wait, which Next
    // works out afresh. A standing one is compared by cell, so 3.0 and 3.2 are the same.
    if (!p.Moves() && (std::lround(u.x) != std::lround(v.x) || std::lround(u.y) != std::lround(v.y))) return false;
  }
  return true;
}

}  // namespace

TrailPlanner::TrailPlanner(PlannerSettings settings)
    : settings(settings), motion(settings), pool(std::min(engine::WorkerPool::AvailableCores(), kMostWorkers) - 1) {
  for (int w = 0; w < pool.Workers(); ++w) enumerators.emplace_back(settings);
}

// Members are destroyed in reverse order, the enumerators and trail lists before the pool, so the
// workers must stop first.
TrailPlanner::~TrailPlanner() { pool.Cancel(); }

void TrailPlanner::SetSettings(const PlannerSettings& value) {
  // Workers may be using the enumerators replaced below. Both lists were made under the old
  // settings, so neither may be used again.
  pool.Cancel();
  settings = value;
  motion = CubeMotion(value);
  enumerators.assign(std::size_t(pool.Workers()), TrailEnumerator(value));
  current.valid = false;
  ahead.valid = false;
}

bool TrailPlanner::Holds(const BoardTrails& trails, const Board& board) const {
  // A list counts as held from the moment its job starts; wait for the pool before reading its
  // shapes.
  return trails.valid && SameTrailInputs(trails.board, board);
}

void TrailPlanner::Prefetch(const Board& next, glm::ivec2 rest) {
  // With no helpers nobody could work while the caller goes on. Otherwise the trails are also
  // ranked from `rest`, which spares Next that step if the cube does stop there.
  if (pool.Helpers() == 0 || Holds(current, next) || Holds(ahead, next)) return;
  StartShapes(ahead, next, rest);
}

Board TrailPlanner::BoardAfter(const Board& board, const Plan& plan) const {
  Board after = board;
  if (plan.trailBegin < 0) return after;
  std::vector<int> trail;
  for (int i = plan.trailBegin; i <= plan.trailEnd; ++i) trail.push_back(board.Index(plan.route[std::size_t(i)]));
  CapturePredictor capture;
  capture.Prepare(board);
  capture.Predict(trail);
  // Claims go in before the enemies are tested, since the test below reads `after`, not `board`.
  for (int i : capture.Claimed()) after.SetIndex(i, CellState::Claimed);
  // A standing enemy on claimed ground blows up at once; one on patrol when it
  // comes to claimed ground, so it is gone if it gets there, on every phase it
  // may be at, before the cube comes to rest.
  const RouteTimes times = motion.Times(plan);
  std::erase_if(after.Enemies, [&](const BoardEnemy& enemy) {
    const PatrolPath& path = enemy.path;
    if (!path.Moves()) {
      const glm::ivec2 at{int(std::lround(enemy.position.x)), int(std::lround(enemy.position.y))};
      return after.Inside(at.x, at.y) && after.At(at) == CellState::Claimed;
    }
    // Without known phases nothing can be told, so the enemy stays. The loop below would otherwise
    // run zero times and count it as gone.
    if (enemy.phases.empty()) return false;
    const bool alongRow = path.axis == MoveDirections::LEFT_RIGHT;
    const int across = int(path.Across());
    const auto claimedNear = [&](float along) {
      // The range is rounded outwards and the strict test inside trims it. With a touch distance
      // of 0.9 and the enemy at 4.3, cells 3 to 6 are tried and only 4 and 5 are near enough.
      for (int a = int(std::floor(along - settings.touchDistance)); a <= int(std::ceil(along + settings.touchDistance)); ++a) {
        const glm::ivec2 at = alongRow ? glm::ivec2(a, across) : glm::ivec2(across, a);
        if (std::abs(float(a) - along) < settings.touchDistance && after.Inside(at.x, at.y) &&
            after.At(at) == CellState::Claimed) {
          return true;
        }
      }
      return false;
    };
    constexpr float kStep = 1.0f / 60.0f;
    for (float phase : enemy.phases) {
      bool reaches = false;
      for (float t = plan.delay + times.trailClose; t <= plan.delay + times.end && !reaches; t += kStep) {
        reaches = claimedNear(path.Coordinate(phase + t));
      }
      // One possible phase that misses claimed ground is enough to keep the enemy.
      if (!reaches) return false;
    }
    return true;
  });
  // Comes last, so that only enemies still on the board keep cells blocked.
  after.MarkStandingEnemies(settings.standingClearance);
  return after;
}

RouteTimes TrailPlanner::Times(const Plan& plan) const { return motion.Times(plan); }

// Sets the workers on every trail from every claimed cell, in the order of
// the cells (row by row from the bottom) and of the directions. The trails
// are read back in launch order, so the list is the same however the work
// was split.
void TrailPlanner::StartShapes(BoardTrails& trails, const Board& board, std::optional<glm::ivec2> rankFrom) {
  // A running job may be filling the very lists that are reset here.
  pool.Cancel();
  ahead.valid = false;  // the pool's job, if any, was for it
  trails.board = board;
  // Counted up before use, so the first serial is 1 and none is 0, which the enumerators keep for
  // no board learnt.
  trails.serial = ++serials;
  trails.valid = true;
  trails.ranking.valid = false;
  trails.launches.clear();
  for (int y = 0; y < board.Height(); ++y) {
    for (int x = 0; x < board.Width(); ++x) {
      for (Direction d : kDirections) {
        if (TrailEnumerator::CanLaunch(board, {x, y}, d)) trails.launches.push_back({{x, y}, d});
      }
    }
  }
  trails.parts.resize(std::size_t(pool.Workers()));
  for (TrailShapes& part : trails.parts) {
    part.shapes.clear();
    part.cells.clear();
  }
  trails.pieces.resize(trails.launches.size());
  // Set before the start, because workers count it down as soon as they run.
  launchesLeft.store(int(trails.launches.size()));
  pool.Start(int(trails.launches.size()), [this, &trails, rankFrom](int worker, int i) {
    // A worker appends only to its own part and writes only the piece of its own launch, so no
    // lock is needed. Pieces hold indices, since the shapes may move in memory as the part grows.
    TrailShapes& part = trails.parts[std::size_t(worker)];
    LaunchPiece& piece = trails.pieces[std::size_t(i)];
    piece.worker = worker;
    piece.shapeBegin = int(part.shapes.size());
    const Launch& launch = trails.launches[std::size_t(i)];
    enumerators[std::size_t(worker)].From(trails.board, trails.serial, launch.cell, launch.direction, part);
    piece.shapeEnd = int(part.shapes.size());
    // fetch_sub gives the count before the step: with three launches the workers see 3, 2 and 1,
    // and whoever sees 1 knows all the others are done. With no launches nobody ranks, and Next
    // does it.
    if (launchesLeft.fetch_sub(1) == 1 && rankFrom) Rank(trails, *rankFrom);
  });
}

// Every trail whose launch the cube can walk to, best first by what it
// claims per second with no wait before setting off.
void TrailPlanner::Rank(BoardTrails& trails, glm::ivec2 from) const {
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
      // Whole division drops the turns as long as together they cost less than one step: six steps
      // and two turns give 6.
      const int steps = cost / kStepCost;
      // The trail opens half a cell beyond the launch cell's centre, hence the extra half step
      // before `afterOpen` begins to count.
      const float duration = settings.latency + (float(steps) + 0.5f) / settings.walkSpeed + s.afterOpen;
      const float value = float(s.gain) + settings.killValue * float(s.kills) + (s.wins ? 1e5f : 0.0f);
      // Candidates point into the parts, so they hold only until the parts are next filled.
      // Swapping the two lists keeps them good, as the vectors hand over their storage.
      candidates.push_back({&s, part.cells.data(), value, duration, value / (duration + kOverhead)});
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& l, const Candidate& r) { return l.rate > r.rate; });
  ranking.from = from;
  ranking.valid = true;
}

// ---- routes over claimed ground ----

std::optional<Plan> TrailPlanner::Park(const Board& board, glm::ivec2 cell, std::optional<Direction> heading) const {
  const auto claimed = [&board](int index) { return board.AtIndex(index) == CellState::Claimed; };
  auto route = parkRoutes.ToWall(board, claimed, cell, heading, true);
  if (!route) return std::nullopt;
  Plan plan;
  plan.route = std::move(route->cells);
  plan.finalDirection = route->rest;
  plan.duration = motion.Times(plan).end;
  return plan;
}

std::optional<Plan> TrailPlanner::Escape(const Board& board, const std::vector<glm::ivec2>& trail, glm::ivec2 cell,
                                         Direction heading) const {
  std::vector<std::uint8_t> inTrail(board.PositionCount(), 0);
  for (glm::ivec2 p : trail) {
    if (board.Inside(p.x, p.y)) inTrail[std::size_t(board.Index(p))] = 1;
  }
  const int states = int(board.PositionCount()) * 4;
  // -2 marks a state not yet reached and -1 the start; other values are the state before. The walk
  // back below therefore ends at the first negative value.
  std::vector<int> parent(std::size_t(states), -2);
  std::vector<int> queue;
  const int startState = board.Index(cell) * 4 + DirIndex(heading);
  parent[std::size_t(startState)] = -1;
  queue.push_back(startState);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int s = queue[head];
    const glm::ivec2 p = board.CellOf(s / 4);
    const Direction h = Direction(s % 4);
    for (Direction d : kDirections) {
      if (d == Opposite(h)) continue;  // a drawing cube cannot turn back onto its trail
      const glm::ivec2 q = p + Step(d);
      const CellState at = board.At(q);
      // States are taken in order of distance, so the first exit found ends a run of the fewest
      // cells; turns don't count.
      if (at == CellState::Claimed || at == CellState::Wall) {
        Plan plan;
        for (int t = s; t >= 0; t = parent[std::size_t(t)]) plan.route.push_back(board.CellOf(t / 4));
        std::reverse(plan.route.begin(), plan.route.end());
        plan.trailBegin = 0;
        // Taken before the claimed cell is added, which is not part of the trail: three open cells
        // and a claimed one give trailEnd 2 in a route of four.
        plan.trailEnd = int(plan.route.size()) - 1;
        plan.trailEndsAtWall = at == CellState::Wall;
        plan.finalDirection = d;
        if (at == CellState::Claimed) plan.route.push_back(q);
        plan.duration = Times(plan).end;
        return plan;
      }
      const int qi = board.Index(q);
      if (board.Blocked(qi) || inTrail[std::size_t(qi)]) continue;
      const int next = qi * 4 + DirIndex(d);
      if (parent[std::size_t(next)] != -2) continue;
      parent[std::size_t(next)] = s;
      queue.push_back(next);
    }
  }
  return std::nullopt;
}

// ---- trails ----

void TrailPlanner::WalkFrom(const Board& board, glm::ivec2 cube, Ranking& ranking) const {
  const int cells = int(board.PositionCount());
  std::vector<int>& walkCost = ranking.walkCost;
  std::vector<int>& walkBest = ranking.walkBest;
  std::vector<int>& walkParent = ranking.walkParent;
  std::vector<int>& cost = ranking.stateCost;
  walkCost.assign(std::size_t(cells), -1);
  walkBest.assign(std::size_t(cells), -1);
  walkParent.assign(std::size_t(cells) * 4, -1);
  cost.assign(std::size_t(cells) * 4, -1);
  using Item = std::tuple<int, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  // The tables are already all -1 here, so from such a cell every launch counts as unreachable and
  // no candidates are made.
  if (!board.Inside(cube.x, cube.y) || board.At(cube) != CellState::Claimed) return;
  for (Direction d : kDirections) {
    const int s = board.Index(cube) * 4 + DirIndex(d);
    // All four headings start at no cost, so a cube at rest pays no turn for its first step.
    cost[std::size_t(s)] = 0;
    open.push({0, s});
  }
  while (!open.empty()) {
    const auto [c, s] = open.top();
    open.pop();
    // A state that got cheaper is pushed again, and its older, dearer entry is skipped here.
    if (c != cost[std::size_t(s)]) continue;
    const int cell = s / 4;
    // States come out by rising cost, so the first one seen for a cell is its cheapest.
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
        open.push({nc, next});
      }
    }
  }
}

const std::vector<TimeSpan>& TrailPlanner::DangerAt(const Board& board, int cell) {
  auto& spans = danger[std::size_t(cell)];
  if (dangerKnown[std::size_t(cell)]) return spans;
  // Kept apart from the spans because an empty list is also an answer: no enemy comes near.
  dangerKnown[std::size_t(cell)] = 1;
  const glm::ivec2 p = board.CellOf(cell);
  const float window = settings.horizon + kDangerWindowExtra;
  const float radius = settings.touchDistance + settings.spaceMargin;
  std::vector<TimeSpan> raw;
  for (const BoardEnemy& enemy : board.Enemies) {
    // Standing enemies are left to the board's blocked cells.
    if (!enemy.path.Moves()) continue;
    const bool alongRow = enemy.path.axis == MoveDirections::LEFT_RIGHT;
    const int across = alongRow ? p.y : p.x;
    // Only a patrol along the cell's own row or column counts, and its line must be exactly a
    // whole number to match.
    if (float(across) != enemy.path.Across()) continue;
    const float along = float(alongRow ? p.x : p.y);
    if (along < enemy.path.Low() - radius || along > enemy.path.High() + radius) continue;
    if (enemy.phases.empty()) {
      raw.push_back({0.0f, window});  // not yet seen long enough: anywhere on its patrol
      continue;
    }
    for (float phase : enemy.phases) enemy.path.TimesNear(phase, along, radius, 0.0f, window, raw);
  }
  for (TimeSpan& s : raw) spans.push_back({s.from - settings.timeMargin, s.to + settings.timeMargin});
  return spans;
}

std::optional<float> TrailPlanner::SafeDelay(const Board& board, const Plan& plan) {
  if (danger.size() != board.PositionCount()) {
    danger.assign(board.PositionCount(), {});
    dangerKnown.assign(board.PositionCount(), 0);
  }
  if (plan.trailBegin < 0) return settings.reaction;
  const RouteTimes times = motion.Times(plan);
  std::vector<TimeSpan> forbidden;
  for (int i = plan.trailBegin; i <= plan.trailEnd; ++i) {
    const float a = times.enter[std::size_t(i)];
    const float b = times.trailClose;
    for (const TimeSpan& s : DangerAt(board, board.Index(plan.route[std::size_t(i)]))) {
      // The cell is open over [delay + a, delay + b] for a departure at delay, and a departure
      // may land up to the jitter later: it meets the span unless delay avoids all of them.
      forbidden.push_back({s.from - b - settings.jitter, s.to - a});
    }
  }
  // Turning, the cube passes the cell centre a little and reaches into the cell
  // ahead: an enemy there must be away while the cube is in the corner cell.
  for (int i = std::max(plan.trailBegin, 1); i <= plan.trailEnd; ++i) {
    const Direction before = plan.DirectionAt(std::size_t(i - 1));
    if (plan.DirectionAt(std::size_t(i)) == before) continue;
    const glm::ivec2 ahead = plan.route[std::size_t(i)] + Step(before);
    if (board.At(ahead) != CellState::Open) continue;
    const float a = times.enter[std::size_t(i)];
    // Where the corner is the route's last cell there is no next cell to enter, so the trail's
    // closing ends the time.
    const float b = i + 1 < int(plan.route.size()) ? times.enter[std::size_t(i + 1)] : times.trailClose;
    for (const TimeSpan& s : DangerAt(board, board.Index(ahead))) {
      forbidden.push_back({s.from - b - settings.jitter, s.to - a});
    }
  }
  std::sort(forbidden.begin(), forbidden.end(), [](const TimeSpan& l, const TimeSpan& r) { return l.from < r.from; });
  float delay = settings.reaction;
  for (const TimeSpan& f : forbidden) {
    if (f.from > delay) break;
    // The larger end is kept because a span may lie inside an earlier one. From a delay of 0.2,
    // spans 0.1 to 0.8, 0.5 to 1.9 and 2.4 to 3.0 give 1.9: the third starts too late to matter.
    delay = std::max(delay, f.to);
  }
  if (delay > settings.horizon) return std::nullopt;
  return delay;
}

std::optional<Plan> TrailPlanner::Next(const Board& board, glm::ivec2 cube) {
  if (Holds(ahead, board)) {
    // Holds reads only what the workers leave alone, but the job still refers to `ahead`, so it
    // must end before the swap.
    pool.Finish();
    std::swap(current, ahead);
    ahead.valid = false;
  } else if (!Holds(current, board)) {
    StartShapes(current, board);
    pool.Finish();
  }
  if (!current.ranking.valid || current.ranking.from != cube) Rank(current, cube);
  const Ranking& ranking = current.ranking;
  // Cleared even when the trails are reused, as the enemies' phases may have changed.
  danger.assign(board.PositionCount(), {});
  dangerKnown.assign(board.PositionCount(), 0);
  std::optional<Plan> best;
  float bestRate = 0.0f;
  for (const Candidate& c : ranking.candidates) {
    // Waiting can only lower a rate, and the candidates come in falling order. With a best of 8.0
    // after its wait, one at 7.5 without any ends the search.
    if (best && c.rate <= bestRate) break;
    const TrailShape& s = *c.shape;
    Plan plan;
    for (int st = ranking.walkBest[std::size_t(board.Index(s.launch))]; st >= 0;
         st = ranking.walkParent[std::size_t(st)]) {
      plan.route.push_back(board.CellOf(st / 4));
    }
    std::reverse(plan.route.begin(), plan.route.end());
    // The walk includes the launch cell, so the trail starts right after it: a walk of 4 cells, a
    // trail of 3 and a post of 2 give trailBegin 4 and trailEnd 6.
    plan.trailBegin = int(plan.route.size());
    const glm::ivec2* cells = c.cells;
    plan.route.insert(plan.route.end(), cells + s.trailBegin, cells + s.trailBegin + s.trailLength);
    plan.trailEnd = int(plan.route.size()) - 1;
    plan.route.insert(plan.route.end(), cells + s.postBegin, cells + s.postBegin + s.postLength);
    plan.trailEndsAtWall = s.endsAtWall;
    plan.finalDirection = s.rest;
    plan.gain = s.gain;
    plan.kills = s.kills;
    plan.wins = s.wins;
    plan.duration = c.duration;
    const auto delay = SafeDelay(board, plan);
    if (!delay) continue;
    const float rate = c.value / (*delay + c.duration + kOverhead);
    if (!best || rate > bestRate) {
      plan.delay = *delay;
      best = std::move(plan);
      bestRate = rate;
    }
  }
  return best;
}

}  // namespace huebox
