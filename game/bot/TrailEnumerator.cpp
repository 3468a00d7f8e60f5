/*
 * Walks every trail from one launch by trying straight runs depth first and writes a shape for
 * each place where a trail can close. From does the walking: its recursive run keeps the cells so
 * far in trail, marks them in inTrail, and records each run's length and direction. AddShape reads
 * that same state at each close, predicts the capture, counts the enemies it cuts off and finds
 * where the cube rests. Each run undoes its own marks before it returns, so one set of buffers
 * serves the whole search. The list being filled is known through out only while From is running.
 */
#include "game/bot/TrailEnumerator.h"

#include <algorithm>
#include <cmath>

#include "game/level/grid/GridSteps.h"

namespace huebox {
namespace {

constexpr Direction kDirections[] = {Direction::Top, Direction::Bottom, Direction::Left, Direction::Right};

// The grid's steps by direction, looked up where the trails are walked.
struct Steps {
  glm::ivec2 of[4];
  bool sameAxis[4][4];
  Steps() {
    for (Direction a : kDirections) {
      of[int(a)] = Step(a);
      for (Direction b : kDirections) sameAxis[int(a)][int(b)] = SameAxis(a, b);
    }
  }
  glm::ivec2 operator()(Direction d) const { return of[int(d)]; }
};

const Steps kSteps;

}  // namespace

// A run that was not used has length 0 and adds nothing, so the loop needs no count of runs:
// lengths 3, 2, 0 append five cells.
void AppendTrail(const TrailShape& shape, std::vector<glm::ivec2>& route) {
  glm::ivec2 p(shape.launch);
  for (int r = 0; r < TrailShape::kMostRuns; ++r) {
    const glm::ivec2 step = kSteps(Direction(shape.runDirection[r]));
    for (int k = 0; k < shape.runLength[r]; ++k) route.push_back(p += step);
  }
}

TrailEnumerator::TrailEnumerator(const PlannerSettings& value) : settings(value), motion(value) {
  // runLength and runDirection have one entry per run, and a trail has one run more than it has
  // turns, so more turns would write past their ends.
  settings.maxTurns = std::clamp(settings.maxTurns, 0, TrailShape::kMostRuns - 1);
  // Indexed by trail length, with entry 0 never read. The centre of the last cell lies half a cell
  // before its far edge, so a trail of 3 cells is looked up at distance 2.5. There is room for
  // length 1 even if maxTrail is smaller, because a run takes its first cell before it checks the
  // limit.
  for (int length = 0; length <= std::max(settings.maxTrail, 1); ++length) {
    turnSpeedAt.push_back(motion.SpeedAfter(motion.TrailDistanceTime(float(length) - 0.5f)));
  }
}

void TrailEnumerator::Prepare(const Board& board) {
  capture.Prepare(board);
  inTrail.assign(board.PositionCount(), 0);
  trail.clear();
}

float TrailEnumerator::AfterOpen(int trailLength, bool endsAtWall, int post) {
  if (post >= kKnownPosts) return motion.AfterOpen(trailLength, endsAtWall, post);
  // Each pair of length and wall end owns a block of kKnownPosts entries: length 5 ending at a
  // wall with no post is (5 * 2 + 1) * 64 = 704. Longer posts would run into the next block, so
  // they are worked out each time.
  const std::size_t at = (std::size_t(trailLength) * 2 + (endsAtWall ? 1 : 0)) * kKnownPosts + std::size_t(post);
  if (at >= afterOpen.size()) afterOpen.resize(at + 1, -1.0f);
  if (afterOpen[at] < 0.0f) afterOpen[at] = motion.AfterOpen(trailLength, endsAtWall, post);
  return afterOpen[at];
}

bool TrailEnumerator::CanLaunch(const Board& board, glm::ivec2 launch, Direction d) {
  const glm::ivec2 first = launch + kSteps(d);
  return board.At(launch) == CellState::Claimed && board.At(first) == CellState::Open && !board.Blocked(board.Index(first));
}

// Must stop where the first run in From stops, or steps would be missing or make nothing. The
// trail's own cells need no check here, since a straight run cannot meet itself.
int TrailEnumerator::RunSteps(const Board& board, glm::ivec2 launch, Direction d) const {
  const auto free = [&](glm::ivec2 p) { return board.At(p) == CellState::Open && !board.Blocked(board.Index(p)); };
  glm::ivec2 q = launch + kSteps(d);
  if (!free(q)) return 0;
  for (int steps = 1;; ++steps) {
    const glm::ivec2 next = q + kSteps(d);
    const CellState ahead = board.At(next);
    if (ahead == CellState::Claimed || ahead == CellState::Wall || !free(next) || steps >= settings.maxTrail) {
      return steps;
    }
    q = next;
  }
}

void TrailEnumerator::From(const Board& board, std::uint64_t serial, glm::ivec2 launch, Direction d,
                           TrailShapes& into, int step) {
  // Preparing is done once per serial, so two different boards must never share one, and 0 is
  // taken by the state before the first board.
  if (serial != preparedFor) {
    Prepare(board);
    preparedFor = serial;
  }
  out = &into;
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
    // With lateTurnCells 2 the two cells past the corner and the cell beside each are checked. If
    // the first of them closes the trail, the second is not looked at, as the cube never gets
    // there drawing.
    for (int k = 1; k <= settings.lateTurnCells; ++k) {
      const glm::ivec2 past = q + kSteps(dir) * k;
      if (closes(past)) return true;
      if (!free(past)) return false;
      const glm::ivec2 side = past + kSteps(d);
      if (!closes(side) && !free(side)) return false;
    }
    return true;
  };
  // A straight run from `from` in `dir`; at each cell it may end (on claimed
  // ground or a wall), turn (while turns are left) or go on.
  // With `only`, the run makes the trails of that one of its cells alone.
  auto run = [&](auto& self, glm::ivec2 launch, glm::ivec2 from, Direction dir, int turnsLeft, int only) -> void {
    // Everything in trail from here on belongs to this run or to runs nested in it.
    const std::size_t mark = trail.size();
    // With maxTurns 2, the first run has 2 turns left and is number 1; with none left it is number
    // 3.
    const int runs = settings.maxTurns - turnsLeft + 1;  // this one among them
    runDirection[runs - 1] = std::uint8_t(dir);
    glm::ivec2 q = from;
    int length = 0;
    while (true) {
      const int at = board.Index(q);
      trail.push_back(at);
      // Marked before any turn is tried, so that the nested runs cannot cross this one.
      inTrail[std::size_t(at)] = 1;
      ++length;
      runLength[runs - 1] = std::int16_t(length);
      // Nested runs are given 0, so a step narrows down the first run alone.
      const bool makes = only == 0 || length == only;
      const glm::ivec2 next = q + kSteps(dir);
      const CellState ahead = board.At(next);
      if (ahead == CellState::Claimed || ahead == CellState::Wall) {
        if (makes) AddShape(board, launch, q, dir, runs);
        break;
      }
      const float turnSpeed = turnSpeedAt[trail.size()];
      // Heading straight at an enemy that stands still, the cube may pass the
      // centre a little before it turns and touch the enemy when it is fast.
      const bool facesEnemy = ahead == CellState::Open && board.Blocked(board.Index(next));
      const float turnLimit = facesEnemy ? settings.maxTurnSpeedFacingEnemy : settings.maxTurnSpeed;
      if (makes && turnSpeed <= turnLimit) {
        for (Direction d : kDirections) {
          if (kSteps.sameAxis[int(d)][int(dir)]) continue;
          const glm::ivec2 side = q + kSteps(d);
          const CellState beside = board.At(side);
          // Closing sideways takes none of the turns left and has no least run, but the speed
          // limit above still holds for it.
          if (beside == CellState::Claimed || beside == CellState::Wall) {
            // A turn into claimed ground or a wall closes the trail right here.
            AddShape(board, launch, q, d, runs);
          } else if (turnsLeft > 0 && length >= settings.minTurnRun && length <= settings.maxTurnRun && free(side) &&
                     int(trail.size()) < settings.maxTrail && survivesLateTurn(q, dir, d)) {
            // The nested run adds side at once, so the trail must still be shorter than maxTrail
            // here: with 30, a trail of 29 cells may turn. On return trail is back to its present
            // length.
            self(self, launch, side, d, turnsLeft - 1, 0);
          }
        }
      }
      if (!free(next) || int(trail.size()) >= settings.maxTrail || length == only) break;
      q = next;
    }
    // Nested runs have already cleared their marks. Marks left behind would make free refuse these
    // cells to later turns and launches.
    for (std::size_t i = mark; i < trail.size(); ++i) inTrail[std::size_t(trail[i])] = 0;
    trail.resize(mark);
  };
  const glm::ivec2 first = launch + kSteps(d);
  if (free(first)) run(run, launch, first, d, settings.maxTurns, step);
  out = nullptr;
}

void TrailEnumerator::AddShape(const Board& board, glm::ivec2 launch, glm::ivec2 end, Direction endDirection,
                               int runs) {
  TrailShape shape;
  shape.launch = TrailCell(launch);
  shape.trailLength = std::int16_t(trail.size());
  std::copy_n(runLength, runs, shape.runLength);
  std::copy_n(runDirection, runs, shape.runDirection);
  // The claimed or wall cell whose entry closes the trail; after a sideways close it lies off the
  // line of the last run.
  const glm::ivec2 beyond = end + kSteps(endDirection);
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
      // A standing enemy is judged by the cell nearest its position. Its death lowers the count of
      // those alive but is not added to kills.
      const glm::ivec2 at{int(std::lround(enemy.position.x)), int(std::lround(enemy.position.y))};
      dies = board.Inside(at.x, at.y) && claimedAfter(board.Index(at));
    }
    if (!dies) ++alive;
  }
  // With two enemies left alive, the level is won when at most two open cells remain.
  shape.wins = result.openLeft <= alive;

  shape.postBegin = int(out->cells.size());
  shape.rest = endDirection;
  if (!shape.endsAtWall && !shape.wins) {
    // Straight on over claimed ground to a wall needs no turn; else the shortest way.
    glm::ivec2 p = beyond;
    // Ground that this very trail claims counts too, so the cube may roll on over cells that are
    // still open now.
    while (board.Inside(p.x, p.y) && claimedAfter(board.Index(p))) {
      out->cells.push_back(TrailCell(p));
      p += kSteps(endDirection);
    }
    if (board.At(p) != CellState::Wall) {
      // Takes back the straight cells before the routed ones go in. The route starts at beyond
      // itself, so the post still begins with the closing cell.
      out->cells.resize(std::size_t(shape.postBegin));
      auto park = routes.ToWall(board, claimedAfter, beyond, endDirection, false);
      // With nowhere to come to rest the trail is dropped, and the list of cells is already back
      // to its old length.
      if (!park) return;
      for (const glm::ivec2 cell : park->cells) out->cells.push_back(TrailCell(cell));
      shape.rest = park->rest;
    }
  } else if (!shape.endsAtWall) {
    out->cells.push_back(TrailCell(beyond));
  }
  shape.postLength = std::int16_t(int(out->cells.size()) - shape.postBegin);
  shape.afterOpen = AfterOpen(shape.trailLength, shape.endsAtWall, shape.postLength);
  out->shapes.push_back(shape);
}

}  // namespace huebox
