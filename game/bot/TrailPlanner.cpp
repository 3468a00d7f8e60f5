#include "game/bot/TrailPlanner.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <tuple>

namespace huebox {
namespace {

constexpr Direction kDirections[] = {Direction::Top, Direction::Bottom, Direction::Left, Direction::Right};
// Route costs: a step is worth much more than a turn, so routes are shortest
// first and have the fewest turns among the shortest.
constexpr int kStepCost = 16;
constexpr int kTurnCost = 1;
// The waits after which danger is still known: the horizon plus the longest trail.
constexpr float kDangerWindowExtra = 8.0f;

int DirIndex(Direction d) { return int(d); }

Direction DirectionBetween(glm::ivec2 from, glm::ivec2 to) {
  const glm::ivec2 d = to - from;
  if (d.y > 0) return Direction::Top;
  if (d.y < 0) return Direction::Bottom;
  if (d.x < 0) return Direction::Left;
  return Direction::Right;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

std::uint64_t BoardKey(const Board& board) {
  std::uint64_t h = Mix(std::uint64_t(board.Width()), std::uint64_t(board.Height()));
  for (std::size_t i = 0; i < board.PositionCount(); ++i) {
    h = Mix(h, std::uint64_t(board.AtIndex(int(i))) * 3 + (board.Blocked(int(i)) ? 1 : 0));
  }
  for (const BoardEnemy& e : board.Enemies) {
    h = Mix(h, std::uint64_t(e.path.start.x * 131 + e.path.start.y) * 7 + std::uint64_t(e.path.axis));
    h = Mix(h, std::uint64_t(e.path.firstOffset + 64) * 256 + std::uint64_t(e.path.secondOffset + 64));
  }
  return h;
}

}  // namespace

Direction Plan::DirectionAt(std::size_t i) const {
  if (i + 1 < route.size()) return DirectionBetween(route[i], route[i + 1]);
  return finalDirection;
}

TrailPlanner::TrailPlanner(PlannerSettings settings) : settings(settings) {}

void TrailPlanner::SetSettings(const PlannerSettings& value) {
  settings = value;
  haveShapes = false;
}

float TrailPlanner::SpeedAfter(float seconds) const {
  const float t = settings.speedMaxTime > 0.0f ? std::clamp(seconds / settings.speedMaxTime, 0.0f, 1.0f) : 1.0f;
  return settings.walkSpeed + (settings.walkSpeed * settings.speedMaxMultiplier - settings.walkSpeed) * t;
}

// Seconds the cube needs to cover `distance` cells from the moment its trail
// opens: the speed rises linearly to its top over speedMaxTime.
float TrailPlanner::TrailDistanceTime(float distance) const {
  const float v0 = settings.walkSpeed;
  const float top = v0 * settings.speedMaxMultiplier;
  const float rampTime = settings.speedMaxTime;
  const float a = rampTime > 0.0f ? (top - v0) / rampTime : 0.0f;
  if (a <= 0.0f) return distance / v0;
  const float rampDistance = v0 * rampTime + 0.5f * a * rampTime * rampTime;
  if (distance <= rampDistance) return (-v0 + std::sqrt(v0 * v0 + 2.0f * a * distance)) / a;
  return rampTime + (distance - rampDistance) / top;
}

RouteTimes TrailPlanner::Times(const Plan& plan) const {
  RouteTimes t;
  const std::size_t n = plan.route.size();
  t.enter.assign(n, 0.0f);
  const float walk = settings.walkSpeed;
  const float start = settings.latency;
  if (plan.trailBegin < 0) {
    for (std::size_t i = 1; i < n; ++i) t.enter[i] = start + (float(i) - 0.5f) / walk;
    t.trailOpen = t.trailClose = t.end = start + float(n > 0 ? n - 1 : 0) / walk;
    return t;
  }
  const int begin = plan.trailBegin;
  const int end = plan.trailEnd;
  for (int i = 1; i < begin; ++i) t.enter[std::size_t(i)] = start + (float(i) - 0.5f) / walk;
  t.trailOpen = start + (float(begin) - 0.5f) / walk;
  for (int i = begin; i <= end && i < int(n); ++i) {
    t.enter[std::size_t(i)] = t.trailOpen + TrailDistanceTime(float(i - begin));
    if (i > begin && plan.DirectionAt(std::size_t(i)) != plan.DirectionAt(std::size_t(i - 1))) {
      t.fastestTurn = std::max(t.fastestTurn, SpeedAfter(TrailDistanceTime(float(i - begin) + 0.5f)));
    }
  }
  const int length = end - begin + 1;
  // Against a wall the trail closes when the cube's face meets it, just short of the cell edge.
  const float closeDistance = plan.trailEndsAtWall ? float(length) - 0.05f : float(length);
  t.trailClose = t.trailOpen + TrailDistanceTime(closeDistance);
  for (int i = end + 1; i < int(n); ++i) t.enter[std::size_t(i)] = t.trailClose + float(i - end - 1) / walk;
  t.end = end + 1 < int(n) ? t.trailClose + (float(int(n) - end - 2) + 0.5f) / walk : t.trailClose;
  return t;
}

// ---- routes over claimed ground ----

std::optional<Plan> TrailPlanner::RouteToWall(const Board& board, const Walkable& walkable, glm::ivec2 start,
                                              std::optional<Direction> heading, bool mayReverse) const {
  if (!board.Inside(start.x, start.y) || !walkable(board.Index(start))) return std::nullopt;
  const int states = int(board.PositionCount()) * 4;
  std::vector<int>& cost = routeCost;
  std::vector<int>& parent = routeParent;
  cost.assign(std::size_t(states), -1);
  parent.assign(std::size_t(states), -1);
  using Item = std::tuple<int, int>;  // cost, state
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  const int startCell = board.Index(start);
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
    if (c != cost[std::size_t(s)]) continue;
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
      const int nc = c + kStepCost + (d == h ? 0 : kTurnCost);
      if (cost[std::size_t(next)] < 0 || nc < cost[std::size_t(next)]) {
        cost[std::size_t(next)] = nc;
        parent[std::size_t(next)] = s;
        open.push({nc, next});
      }
    }
  }
  if (bestGoal < 0) return std::nullopt;
  Plan plan;
  for (int s = bestGoal; s >= 0; s = parent[std::size_t(s)]) plan.route.push_back(board.CellOf(s / 4));
  std::reverse(plan.route.begin(), plan.route.end());
  plan.finalDirection = bestRest;
  plan.duration = Times(plan).end;
  return plan;
}

std::optional<Plan> TrailPlanner::Park(const Board& board, glm::ivec2 cell, std::optional<Direction> heading) const {
  const auto claimed = [&board](int index) { return board.AtIndex(index) == CellState::Claimed; };
  return RouteToWall(board, claimed, cell, heading, true);
}

std::optional<Plan> TrailPlanner::Escape(const Board& board, const std::vector<glm::ivec2>& trail, glm::ivec2 cell,
                                         Direction heading) const {
  std::vector<std::uint8_t> inTrail(board.PositionCount(), 0);
  for (glm::ivec2 p : trail) {
    if (board.Inside(p.x, p.y)) inTrail[std::size_t(board.Index(p))] = 1;
  }
  const int states = int(board.PositionCount()) * 4;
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
      if (at == CellState::Claimed || at == CellState::Wall) {
        Plan plan;
        for (int t = s; t >= 0; t = parent[std::size_t(t)]) plan.route.push_back(board.CellOf(t / 4));
        std::reverse(plan.route.begin(), plan.route.end());
        plan.trailBegin = 0;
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

void TrailPlanner::WalkFrom(const Board& board, glm::ivec2 cube) {
  const int cells = int(board.PositionCount());
  walkCost.assign(std::size_t(cells), -1);
  walkBest.assign(std::size_t(cells), -1);
  walkParent.assign(std::size_t(cells) * 4, -1);
  std::vector<int> cost(std::size_t(cells) * 4, -1);
  using Item = std::tuple<int, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  if (!board.Inside(cube.x, cube.y) || board.At(cube) != CellState::Claimed) return;
  for (Direction d : kDirections) {
    const int s = board.Index(cube) * 4 + DirIndex(d);
    cost[std::size_t(s)] = 0;
    open.push({0, s});
  }
  while (!open.empty()) {
    const auto [c, s] = open.top();
    open.pop();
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
        open.push({nc, next});
      }
    }
  }
}

void TrailPlanner::AddShape(const Board& board, glm::ivec2 launch, const std::vector<int>& trail,
                            Direction endDirection) {
  Shape shape;
  shape.launch = launch;
  shape.trailBegin = int(shapeCells.size());
  shape.trailLength = int(trail.size());
  for (int c : trail) shapeCells.push_back(board.CellOf(c));
  const glm::ivec2 last = shapeCells.back();
  const glm::ivec2 beyond = last + Step(endDirection);
  shape.endsAtWall = board.At(beyond) == CellState::Wall;

  const CapturePredictor::Outcome& result = capture.Predict(trail);
  shape.gain = result.gain;
  const auto claimedAfter = [this](int index) { return capture.ClaimedAfter(index); };

  int alive = 0;
  for (const BoardEnemy& enemy : board.Enemies) {
    bool dies = false;
    if (enemy.path.Moves()) {
      // It blows up on reaching claimed ground anywhere on its patrol.
      const bool alongRow = enemy.path.axis == MoveDirections::LEFT_RIGHT;
      const int across = int(enemy.path.Across());
      for (int a = int(enemy.path.Low()); a <= int(enemy.path.High()) && !dies; ++a) {
        const int x = alongRow ? a : across;
        const int y = alongRow ? across : a;
        if (board.Inside(x, y) && claimedAfter(board.Index(x, y))) dies = true;
      }
      if (dies) ++shape.kills;
    } else {
      const glm::ivec2 at{int(std::lround(enemy.position.x)), int(std::lround(enemy.position.y))};
      dies = board.Inside(at.x, at.y) && claimedAfter(board.Index(at));
    }
    if (!dies) ++alive;
  }
  shape.wins = result.openLeft <= alive;

  shape.postBegin = int(shapeCells.size());
  shape.rest = endDirection;
  if (!shape.endsAtWall && !shape.wins) {
    // Straight on over claimed ground to a wall needs no turn; else the shortest way.
    glm::ivec2 p = beyond;
    while (board.Inside(p.x, p.y) && claimedAfter(board.Index(p))) {
      shapeCells.push_back(p);
      p += Step(endDirection);
    }
    if (board.At(p) != CellState::Wall) {
      shapeCells.resize(std::size_t(shape.postBegin));
      auto park = RouteToWall(board, claimedAfter, beyond, endDirection, false);
      if (!park) {
        shapeCells.resize(std::size_t(shape.trailBegin));
        return;
      }
      shapeCells.insert(shapeCells.end(), park->route.begin(), park->route.end());
      shape.rest = park->finalDirection;
    }
  } else if (!shape.endsAtWall) {
    shapeCells.push_back(beyond);
  }
  shape.postLength = int(shapeCells.size()) - shape.postBegin;
  shape.afterOpen = AfterOpen(shape.trailLength, shape.endsAtWall, shape.postLength);
  shapes.push_back(shape);
}

// Seconds from the trail opening to the end of a route that is a launch cell,
// the trail and `post` cells after it: Times() of that route, worked out
// without building it.
float TrailPlanner::AfterOpen(int trailLength, bool endsAtWall, int post) const {
  const float walk = settings.walkSpeed;
  const float trailOpen = settings.latency + (1.0f - 0.5f) / walk;
  const float closeDistance = endsAtWall ? float(trailLength) - 0.05f : float(trailLength);
  const float trailClose = trailOpen + TrailDistanceTime(closeDistance);
  const float end = post > 0 ? trailClose + (float(post - 1) + 0.5f) / walk : trailClose;
  return end - trailOpen;
}

void TrailPlanner::EnumerateShapes(const Board& board) {
  shapes.clear();
  shapeCells.clear();
  capture.Prepare(board);
  std::vector<std::uint8_t> inTrail(board.PositionCount(), 0);
  std::vector<int> trail;
  auto free = [&](glm::ivec2 p) {
    if (board.At(p) != CellState::Open) return false;
    const int i = board.Index(p);
    return !board.Blocked(i) && !inTrail[std::size_t(i)];
  };
  auto closes = [&](glm::ivec2 p) {
    const CellState state = board.At(p);
    return state == CellState::Claimed || state == CellState::Wall;
  };
  // A turn at `q` from `dir` into `d` that lands late still leads somewhere safe.
  auto survivesLateTurn = [&](glm::ivec2 q, Direction dir, Direction d) {
    for (int k = 1; k <= settings.lateTurnCells; ++k) {
      const glm::ivec2 past = q + Step(dir) * k;
      if (closes(past)) return true;
      if (!free(past)) return false;
      const glm::ivec2 side = past + Step(d);
      if (!closes(side) && !free(side)) return false;
    }
    return true;
  };
  // A straight run from `from` in `dir`; at each cell it may end (on claimed
  // ground or a wall), turn (while turns are left) or go on.
  auto run = [&](auto& self, glm::ivec2 launch, glm::ivec2 from, Direction dir, int turnsLeft) -> void {
    const std::size_t mark = trail.size();
    glm::ivec2 q = from;
    int length = 0;
    while (true) {
      trail.push_back(board.Index(q));
      inTrail[std::size_t(board.Index(q))] = 1;
      ++length;
      const glm::ivec2 next = q + Step(dir);
      const CellState ahead = board.At(next);
      if (ahead == CellState::Claimed || ahead == CellState::Wall) {
        AddShape(board, launch, trail, dir);
        break;
      }
      const float turnSpeed = SpeedAfter(TrailDistanceTime(float(trail.size()) - 0.5f));
      // Heading straight at an enemy that stands still, the cube may pass the
      // centre a little before it turns and touch the enemy when it is fast.
      const bool facesEnemy = ahead == CellState::Open && board.Blocked(board.Index(next));
      const float turnLimit = facesEnemy ? settings.maxTurnSpeedFacingEnemy : settings.maxTurnSpeed;
      if (turnSpeed <= turnLimit) {
        for (Direction d : kDirections) {
          if (SameAxis(d, dir)) continue;
          const glm::ivec2 side = q + Step(d);
          const CellState beside = board.At(side);
          if (beside == CellState::Claimed || beside == CellState::Wall) {
            // A turn into claimed ground or a wall closes the trail right here.
            AddShape(board, launch, trail, d);
          } else if (turnsLeft > 0 && length >= settings.minTurnRun && length <= settings.maxTurnRun && free(side) &&
                     int(trail.size()) < settings.maxTrail && survivesLateTurn(q, dir, d)) {
            self(self, launch, side, d, turnsLeft - 1);
          }
        }
      }
      if (!free(next) || int(trail.size()) >= settings.maxTrail) break;
      q = next;
    }
    for (std::size_t i = mark; i < trail.size(); ++i) inTrail[std::size_t(trail[i])] = 0;
    trail.resize(mark);
  };
  for (int y = 0; y < board.Height(); ++y) {
    for (int x = 0; x < board.Width(); ++x) {
      if (board.At(x, y) != CellState::Claimed) continue;
      for (Direction d : kDirections) {
        const glm::ivec2 first = glm::ivec2(x, y) + Step(d);
        if (free(first)) run(run, {x, y}, first, d, settings.maxTurns);
      }
    }
  }
}

const std::vector<TimeSpan>& TrailPlanner::DangerAt(const Board& board, int cell) {
  auto& spans = danger[std::size_t(cell)];
  if (dangerKnown[std::size_t(cell)]) return spans;
  dangerKnown[std::size_t(cell)] = 1;
  const glm::ivec2 p = board.CellOf(cell);
  const float window = settings.horizon + kDangerWindowExtra;
  const float radius = settings.touchDistance + settings.spaceMargin;
  std::vector<TimeSpan> raw;
  for (const BoardEnemy& enemy : board.Enemies) {
    if (!enemy.path.Moves()) continue;
    const bool alongRow = enemy.path.axis == MoveDirections::LEFT_RIGHT;
    const int across = alongRow ? p.y : p.x;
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
  const RouteTimes times = Times(plan);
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
    const float b = i + 1 < int(plan.route.size()) ? times.enter[std::size_t(i + 1)] : times.trailClose;
    for (const TimeSpan& s : DangerAt(board, board.Index(ahead))) {
      forbidden.push_back({s.from - b - settings.jitter, s.to - a});
    }
  }
  std::sort(forbidden.begin(), forbidden.end(), [](const TimeSpan& l, const TimeSpan& r) { return l.from < r.from; });
  float delay = settings.reaction;
  for (const TimeSpan& f : forbidden) {
    if (f.from > delay) break;
    delay = std::max(delay, f.to);
  }
  if (delay > settings.horizon) return std::nullopt;
  return delay;
}

std::optional<Plan> TrailPlanner::Next(const Board& board, glm::ivec2 cube) {
  const std::uint64_t key = BoardKey(board);
  if (!haveShapes || key != shapesKey) {
    EnumerateShapes(board);
    shapesKey = key;
    haveShapes = true;
  }
  danger.assign(board.PositionCount(), {});
  dangerKnown.assign(board.PositionCount(), 0);
  WalkFrom(board, cube);

  struct Candidate {
    std::size_t shape;
    float value;
    float duration;
    float rate;  // with no wait before setting off: the most the shape can be worth
  };
  constexpr float kOverhead = 0.3f;  // planning and steering between moves
  std::vector<Candidate> candidates;
  candidates.reserve(shapes.size());
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const Shape& s = shapes[i];
    const int cost = walkCost[std::size_t(board.Index(s.launch))];
    if (cost < 0) continue;
    const int steps = cost / kStepCost;
    const float duration = settings.latency + (float(steps) + 0.5f) / settings.walkSpeed + s.afterOpen;
    const float value = float(s.gain) + settings.killValue * float(s.kills) + (s.wins ? 1e5f : 0.0f);
    candidates.push_back({i, value, duration, value / (duration + kOverhead)});
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& l, const Candidate& r) { return l.rate > r.rate; });

  std::optional<Plan> best;
  float bestRate = 0.0f;
  for (const Candidate& c : candidates) {
    if (best && c.rate <= bestRate) break;
    const Shape& s = shapes[c.shape];
    Plan plan;
    for (int st = walkBest[std::size_t(board.Index(s.launch))]; st >= 0; st = walkParent[std::size_t(st)]) {
      plan.route.push_back(board.CellOf(st / 4));
    }
    std::reverse(plan.route.begin(), plan.route.end());
    plan.trailBegin = int(plan.route.size());
    const auto cells = shapeCells.begin();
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
