/*
 * Picks the cube's next move and says when to set off. Next takes the catalog's candidates best
 * first, builds each one's full route, asks SafeDelay for the earliest departure that keeps clear
 * of patrolling enemies, and keeps the best rate. SafeDelay rests on DangerAt, which works out per
 * cell when enemies are near and remembers it until Next empties that memory. Park and Escape give
 * routes without the catalog, one over claimed ground to a wall and one that closes a trail
 * already being drawn. BoardAfter predicts the board a plan leaves, in the form Prefetch takes.
 */
#include "game/bot/TrailPlanner.h"

#include <algorithm>
#include <cmath>

namespace huebox {
namespace {

constexpr Direction kDirections[] = {Direction::Top, Direction::Bottom, Direction::Left, Direction::Right};
// The waits after which danger is still known: the horizon plus the longest trail.
constexpr float kDangerWindowExtra = 8.0f;

int DirIndex(Direction d) { return int(d); }

}  // namespace

TrailPlanner::TrailPlanner(PlannerSettings settings) : settings(settings), motion(settings), catalog(settings) {}

// All three must hold the same settings, since the times from motion are combined with durations
// the catalog worked out.
void TrailPlanner::SetSettings(const PlannerSettings& value) {
  settings = value;
  motion = CubeMotion(value);
  catalog.SetSettings(value);
}

void TrailPlanner::Prefetch(const Board& next, glm::ivec2 rest) { catalog.Prefetch(next, rest); }

Board TrailPlanner::BoardAfter(const Board& board, const Plan& plan) const {
  Board after = board;
  // A plan without a trail claims nothing, so the board stays as it is.
  if (plan.trailBegin < 0) return after;
  std::vector<int> trail;
  for (int i = plan.trailBegin; i <= plan.trailEnd; ++i) trail.push_back(board.Index(plan.route[std::size_t(i)]));
  afterCapture.Prepare(board);
  afterCapture.Predict(trail);
  // The claims go in before the enemies are tested, because the tests below read the new ground
  // from after.
  for (int i : afterCapture.Claimed()) after.SetIndex(i, CellState::Claimed);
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
    // Without a phase there is no telling where it will be, so it is kept.
    if (enemy.phases.empty()) return false;
    const bool alongRow = path.axis == MoveDirections::LEFT_RIGHT;
    const int across = int(path.Across());
    // Looks at the cells whose centres are closer than touchDistance: at 4.5 with a distance of
    // 0.95 the loop runs from 3 to 6, and only 4 and 5 count.
    const auto claimedNear = [&](float along) {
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
      // The ground is claimed only once the trail closes, so the search starts there. Route times
      // count from setting off, hence the added delay.
      for (float t = plan.delay + times.trailClose; t <= plan.delay + times.end && !reaches; t += kStep) {
        reaches = claimedNear(path.Coordinate(phase + t));
      }
      if (!reaches) return false;
    }
    return true;
  });
  // Comes after the removal, so that the marking goes by the enemies that are left.
  after.MarkStandingEnemies(settings.standingClearance);
  return after;
}

RouteTimes TrailPlanner::Times(const Plan& plan) const { return motion.Times(plan); }

// ---- routes over claimed ground ----

std::optional<Plan> TrailPlanner::Park(const Board& board, glm::ivec2 cell, std::optional<Direction> heading) const {
  const auto claimed = [&board](int index) { return board.AtIndex(index) == CellState::Claimed; };
  // The cube is on claimed ground, so it may also set off back the way it came.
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
  // -2 stands for a state not yet seen and -1 for the start, so following parents while they are
  // not negative ends at the start.
  std::vector<int> parent(std::size_t(states), -2);
  std::vector<int> queue;
  const int startState = board.Index(cell) * 4 + DirIndex(heading);
  parent[std::size_t(startState)] = -1;
  queue.push_back(startState);
  // States are taken in order of steps, so the first way out found is one of the shortest. The
  // heading is part of the state because it decides which way the cube cannot turn.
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
        // A claimed closing cell is entered and joins the route after trailEnd; a wall is not, so
        // there the route ends with the trail.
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

const std::vector<TimeSpan>& TrailPlanner::DangerAt(const Board& board, int cell) {
  auto& spans = danger[std::size_t(cell)];
  // An empty list is a valid answer, so a flag of its own tells whether the cell has been worked
  // out.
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
    // Only an enemy that patrols along this cell's own row or column counts; one on the line
    // beside it is passed over.
    if (float(across) != enemy.path.Across()) continue;
    const float along = float(alongRow ? p.x : p.y);
    // With the default settings the radius is 0.95 + 0.25 = 1.2, so a patrol from 2 to 6 concerns
    // cells 1 to 7.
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
  // This only fits the lists to the board's size. Spans are kept from one candidate to the next,
  // and Next empties them before it starts.
  if (danger.size() != board.PositionCount()) {
    danger.assign(board.PositionCount(), {});
    dangerKnown.assign(board.PositionCount(), 0);
  }
  if (plan.trailBegin < 0) return settings.reaction;
  const RouteTimes times = motion.Times(plan);
  std::vector<TimeSpan> forbidden;
  for (int i = plan.trailBegin; i <= plan.trailEnd; ++i) {
    // A trail cell is exposed from the moment the cube enters it until the whole trail closes. For
    // danger from 3.0 to 4.0, a cell entered at 1.0, a close at 2.5 and a jitter of 0.2,
    // departures from 0.3 to 3.0 are ruled out.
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
    // The loop starts at 1 or later because the heading into a cell is read from the cell before
    // it.
    const Direction before = plan.DirectionAt(std::size_t(i - 1));
    if (plan.DirectionAt(std::size_t(i)) == before) continue;
    const glm::ivec2 ahead = plan.route[std::size_t(i)] + Step(before);
    if (board.At(ahead) != CellState::Open) continue;
    const float a = times.enter[std::size_t(i)];
    // The corner lasts until the cube enters the next cell; when the route ends here, against a
    // wall, it lasts until the trail closes.
    const float b = i + 1 < int(plan.route.size()) ? times.enter[std::size_t(i + 1)] : times.trailClose;
    for (const TimeSpan& s : DangerAt(board, board.Index(ahead))) {
      forbidden.push_back({s.from - b - settings.jitter, s.to - a});
    }
  }
  std::sort(forbidden.begin(), forbidden.end(), [](const TimeSpan& l, const TimeSpan& r) { return l.from < r.from; });
  // Sorted by start, the spans need one pass. From 0, the spans -1 to 0.8 and 0.5 to 1.6 push the
  // delay to 1.6, and one starting at 2.0 ends the search, since all later ones start no earlier.
  float delay = settings.reaction;
  for (const TimeSpan& f : forbidden) {
    if (f.from > delay) break;
    delay = std::max(delay, f.to);
  }
  if (delay > settings.horizon) return std::nullopt;
  return delay;
}

std::optional<Plan> TrailPlanner::Next(const Board& board, glm::ivec2 cube) {
  const TrailCatalog::Ranking& ranking = catalog.RankedFor(board, cube);
  // Phases and positions belong to the board passed in, so spans from an earlier call cannot be
  // used again.
  danger.assign(board.PositionCount(), {});
  dangerKnown.assign(board.PositionCount(), 0);
  std::optional<Plan> best;
  float bestRate = 0.0f;
  for (const TrailCatalog::Candidate& c : ranking.candidates) {
    // The candidates are sorted by their rate with no wait, and waiting can only lower it. Once
    // that rate is no better than the best found, no later candidate can win.
    if (best && c.rate <= bestRate) break;
    const TrailShape& s = *c.shape;
    Plan plan;
    // The parents lead from the launch back to the cube's cell, so the walk is collected backwards
    // and then turned round.
    for (int st = ranking.walkBest[std::size_t(board.Index(s.launch))]; st >= 0;
         st = ranking.walkParent[std::size_t(st)]) {
      plan.route.push_back(board.CellOf(st / 4));
    }
    std::reverse(plan.route.begin(), plan.route.end());
    // The launch is the last cell of the walk, so the trail starts right after it: a walk of 4
    // cells and a trail of 5 give trailBegin 4 and trailEnd 8.
    plan.trailBegin = int(plan.route.size());
    const TrailCell* cells = c.cells;
    AppendTrail(s, plan.route);
    plan.trailEnd = int(plan.route.size()) - 1;
    plan.route.insert(plan.route.end(), cells + s.postBegin, cells + s.postBegin + s.postLength);
    plan.trailEndsAtWall = s.endsAtWall;
    plan.finalDirection = s.rest;
    plan.gain = s.gain;
    plan.kills = s.kills;
    plan.wins = s.wins;
    plan.duration = c.duration;
    const auto delay = SafeDelay(board, plan);
    // No departure within the horizon is clear, but a lower candidate may still have one.
    if (!delay) continue;
    // Waiting counts against a trail: a value of 24 over 3.7 s and the 0.3 s overhead gives 6 per
    // second, but only 4 after a wait of 2 s.
    const float rate = c.value / (*delay + c.duration + kMoveOverhead);
    if (!best || rate > bestRate) {
      plan.delay = *delay;
      best = std::move(plan);
      bestRate = rate;
    }
  }
  return best;
}

}  // namespace huebox
