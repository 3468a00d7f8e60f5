#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "framework/ui/UIManager.h"
#include "game/bot/LevelReader.h"
#include "game/level/BoardListeners.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerActor.h"

namespace huebox {
namespace {

// The finger the bot swipes with; a player's second finger would be ignored.
constexpr int kFingerId = 0;
// A swipe is this share of the screen width, well past the game's threshold.
constexpr float kSwipeLength = 0.08f;
// A turn is swiped once the cube is this close to the corner's centre: past
// the previous cell's centre, early enough for the game to take it in time.
constexpr float kSwipeDistance = 0.85f;
// Past the corner by more than this without turning, the turn was missed.
constexpr float kMissedBy = 0.12f;
constexpr float kRestSpeed = 0.1f;
// Waits longer than this are planned again part way, when a better move may have opened up.
constexpr double kLongWait = 0.75;
constexpr double kReplanAfter = 0.5;
constexpr double kRetryEvery = 0.25;
// A cube still at rest this long after the first swipe did not get it.
constexpr double kLostSwipe = 0.25;
// A cube at rest this long short of its route's end stopped off its plan
// (longer than a turn's slow frame).
constexpr double kStoppedOffPlan = 0.15;
// With no safe move for this long the margins are halved.
constexpr double kRelaxAfter = 8.0;

glm::ivec2 Cell(const GridPosition& p) { return {p.x, p.y}; }

float BodySpeed(const PlayerActor& cube) {
  const engine::Rigidbody* body = cube.PhysicsBody();
  return body ? glm::length(body->Velocity()) : 0.0f;
}

glm::vec2 CubePosition(const PlayerActor& cube) {
  const engine::Rigidbody* body = cube.PhysicsBody();
  const glm::vec3 p = body ? body->Position() : cube.GetTransform().Position();
  return {p.x, p.y};
}

// A late swipe turns the cube up to (jitter x speed) cells past its corner.
// So trails keep their turns far enough apart that the swipes keep their
// order, turn only where turning that late still leads over free ground,
// and never just before an enemy that stands still.
void ApplyHandLimits(PlannerSettings& planner) {
  if (planner.jitter <= 0.0f) return;
  const int lateCells = int(std::ceil(planner.jitter * planner.walkSpeed));
  planner.minTurnRun = std::max(planner.minTurnRun, 1 + lateCells);
  planner.lateTurnCells = std::max(planner.lateTurnCells, lateCells);
  planner.maxTurnSpeedFacingEnemy = 0.0f;
}

}  // namespace

template <typename Work>
auto AutoPlayer::TimedPlanning(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  struct AddTime {
    double& total;
    std::chrono::steady_clock::time_point start;
    ~AddTime() { total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
  } addTime{planningSeconds, start};
  return work();
}

void AutoPlayer::Configure(const Options& value, ResultHandler resultHandler, std::function<void()> finishedHandler) {
  options = value;
  if (options.human) {
    options.planner.reaction = float(options.human->Delay());
    options.planner.jitter = float(options.human->Jitter());
    options.planner.maxTurns = options.human->turns;
    ApplyHandLimits(options.planner);
    hand.emplace(*options.human, 0);
  }
  planner.SetSettings(options.planner);
  onResult = std::move(resultHandler);
  onFinished = std::move(finishedHandler);
  if (boardListener == 0) {
    boardListener = GetSceneObject().GetWorld().GetOrAddSystem<BoardListeners>().Add(
        [this](LevelController& now) { TryFirstBoard(now); });
  }
}

void AutoPlayer::OnDestroy() {
  LiftFinger();
  if (auto* listeners = GetSceneObject().GetWorld().GetSystem<BoardListeners>(); listeners && boardListener != 0) {
    listeners->Remove(boardListener);
  }
  boardListener = 0;
}

// A level's board is known before its cells and cube are built, so the
// first move is planned then, on the board the attempt's start will likely
// see (its enemies seen once, the cube on the start cell): while the rest of
// the level is made, the planner's helpers go on to the board after that
// move. The attempt's start plans again, and uses what was made here only
// where its boards are the same.
void AutoPlayer::TryFirstBoard(LevelController& now) {
  if (finished) return;
  planner.SetSettings(options.planner);
  const std::vector<EnemySighting> seen = SightEnemies(now);
  EnemyWatcher once;
  once.Observe(seen, 0.0f);
  Board first = ReadBoard(now, seen, once, options.planner.standingClearance);
  const glm::ivec2 start = Cell(now.StartCell());
  // Placed there, the cube claims the cell it starts on.
  if (first.Inside(start.x, start.y) && first.At(start) == CellState::Open) first.Set(start.x, start.y, CellState::Claimed);
  TimedPlanning([&] {
    if (const std::optional<Plan> plan = planner.Next(first, start)) {
      planner.Prefetch(planner.BoardAfter(first, *plan), plan->route.back());
    }
  });
}

void AutoPlayer::Trace(const std::string& text) const {
  if (options.trace) engine::Debug::Log(fmt::format("#AutoPlayer {:.3f} {}", engine::Time::GameTime(), text));
}

namespace {

std::string RouteText(const Plan& plan) {
  std::string text;
  for (std::size_t i = 0; i < plan.route.size(); ++i) {
    if (int(i) == plan.trailBegin) text += "[";
    text += fmt::format("{},{} ", plan.route[i].x, plan.route[i].y);
    if (int(i) == plan.trailEnd) text += "] ";
  }
  return text + fmt::format("-> {}", int(plan.finalDirection));
}

}  // namespace

// ---- the finger ----
// One gesture per swipe: down at the screen's centre, a move the next frame
// (the game reads the direction from it), up, and down again for the next.
// Each step reaches the game one frame after it is queued.

void AutoPlayer::TickFinger() {
  auto& input = engine::Input::Current();
  switch (finger) {
    case Finger::Moved:
      input.TouchUp(kFingerId, fingerAt);
      finger = Finger::Lifted;
      break;
    case Finger::Lifted: finger = Finger::Up; break;
    case Finger::Pressing: finger = Finger::Down; break;
    default: break;
  }
}

void AutoPlayer::PressFinger() {
  if (finger != Finger::Up) return;
  fingerAt = {float(engine::Screen::Width()) * 0.5f, float(engine::Screen::Height()) * 0.5f};
  engine::Input::Current().TouchDown(kFingerId, fingerAt);
  finger = Finger::Pressing;
}

void AutoPlayer::LiftFinger() {
  if (finger == Finger::Down || finger == Finger::Pressing || finger == Finger::Moved) {
    if (engine::World::CurrentOrNull()) engine::Input::Current().TouchUp(kFingerId, fingerAt);
    finger = Finger::Lifted;
  }
}

bool AutoPlayer::FingerOnScreenElement() {
  if (!ui) {
    if (auto* world = engine::World::CurrentOrNull()) ui = world->FindObjectOfType<TamberGameFramework::UIManager>();
  }
  auto* manager = ui.Get();
  return manager && manager->IsTouchOnUI();
}

double AutoPlayer::Reaction() const { return options.human ? options.human->Delay() : 0.0; }

bool AutoPlayer::Swipe(Direction direction) {
  if (!hand) return SwipeNow(direction);
  pending.push_back({engine::Time::GameTime() + hand->NextLag(), direction});
  return true;
}

// Lagged swipes land in order, each once the finger is ready for it.
void AutoPlayer::DeliverSwipes() {
  while (!pending.empty() && pending.front().landAt <= engine::Time::GameTime()) {
    if (!SwipeNow(pending.front().direction)) return;
    pending.pop_front();
  }
}

bool AutoPlayer::SwipeNow(Direction direction) {
  if (finger != Finger::Down) return false;
  if (FingerOnScreenElement()) {
    // A touch keeps the element it began on (an ad that has closed since):
    // lift the finger and touch again, as a player taps once more.
    LiftFinger();
    return false;
  }
  const glm::ivec2 step = Step(direction);
  const float length = kSwipeLength * float(std::max(1, engine::Screen::Width()));
  // Touch positions grow upwards from the lower left, like the grid's rows.
  fingerAt += glm::vec2(float(step.x), float(step.y)) * length;
  engine::Input::Current().TouchMove(kFingerId, fingerAt);
  finger = Finger::Moved;
  if (current) ++current->swipes;
  return true;
}

// ---- levels and attempts ----

LevelController* AutoPlayer::FindLevel() {
  // The scene replaces its controller for each attempt; the old one reads as
  // empty as soon as it is destroyed, and only then is the scene searched again.
  if (!found) {
    auto* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    found = world->FindObjectOfType<LevelController>();
  }
  return found.Get();
}

void AutoPlayer::BeginAttempt(LevelController& now) {
  level = &now;
  attemptOver = false;
  steering.reset();
  noPlanSince = -1.0;
  relaxed = false;
  planner.SetSettings(options.planner);
  watcher.Clear();
  pending.clear();
  LiftFinger();
  const LevelConfigItem& item = now.ConfigItem();
  if (current && current->ID == item.ID) {
    ++current->attempts;
    Trace(fmt::format("attempt {}", current->attempts));
    return;
  }
  Trace(fmt::format("level {} {}", item.ID, item.StageName));
  current = LevelResult{};
  current->ID = item.ID;
  if (options.human) hand.emplace(*options.human, item.ID);
  current->StageName = item.StageName;
  current->attempts = 1;
  levelStart = engine::Time::GameTime();
}

void AutoPlayer::Finish(bool won) {
  if (!current) return;
  LevelResult result = *current;
  result.won = won;
  result.simSeconds = engine::Time::GameTime() - levelStart;
  results.push_back(result);
  if (onResult) onResult(result);
  const bool last = result.ID >= options.lastLevel || LevelConfig::Get()->IsFinalLevel(result.ID);
  current.reset();
  if (!won || last) {
    finished = true;
    LiftFinger();
    if (onFinished) onFinished();
  }
}

void AutoPlayer::LateUpdate() {
  TickFinger();
  if (finished) return;
  LevelController* now = FindLevel();
  // The controller sets its level up on its first frame; until then it has no cube.
  if (!now || !now->ControlPlayer) return;
  if (level.Get() != now) {
    BeginAttempt(*now);
    // While the level opens, the planner's helpers try the trails of its first board.
    const Board first = ReadBoard(*now, SightEnemies(*now), watcher, options.planner.standingClearance);
    TimedPlanning([&] { planner.Prefetch(first, Cell(now->ControlPlayer->GridPosition)); });
  }
  if (attemptOver) return;
  if (now->Cells().empty()) {
    // The cells exist before the cube; a level without any has no ground to claim.
    Trace("no ground to claim: given up");
    attemptOver = true;
    Finish(false);
    return;
  }
  if (now->IsGameEnded()) {
    Trace("won");
    attemptOver = true;
    LiftFinger();
    Finish(true);
    return;
  }
  if (now->IsGameOver()) {
    Trace("lost");
    attemptOver = true;
    LiftFinger();
    if (current && current->attempts >= options.maxAttempts) Finish(false);
    return;
  }
  if (engine::Time::GameTime() - levelStart > options.maxLevelSeconds) {
    attemptOver = true;
    Finish(false);
    return;
  }
  Play(*now, *now->ControlPlayer);
}

Board AutoPlayer::CurrentBoard(const LevelController& now) const {
  return ReadBoard(now, sightings, watcher, options.planner.standingClearance);
}

// ---- steering ----

void AutoPlayer::Play(LevelController& now, PlayerActor& cube) {
  SightEnemies(now, sightings);
  watcher.Observe(sightings, engine::Time::DeltaTime());
  if (finger == Finger::Up) PressFinger();
  DeliverSwipes();
  if (!steering) {
    if (!pending.empty()) return;  // swipes still on their way decide where the cube goes
    const bool atRest = !cube.IsMoving || BodySpeed(cube) < kRestSpeed;
    if (atRest && !cube.IsDrawing) {
      PlanFromRest(now, cube);
    } else {
      Mend(now, cube);
    }
    return;
  }
  Follow(now, cube);
}

void AutoPlayer::Steer(Plan plan, std::optional<Direction> heading, double departAt, bool startsLevel) {
  Steering s;
  s.plan = std::move(plan);
  s.startHeading = heading;
  for (std::size_t i = 0; i < s.plan.route.size(); ++i) {
    const Direction before = i == 0 ? heading.value_or(Opposite(s.plan.DirectionAt(0))) : s.plan.DirectionAt(i - 1);
    if (i == 0 && !heading) continue;  // from rest the first swipe goes at the departure
    if (s.plan.DirectionAt(i) != before) s.turns.push_back(i);
  }
  s.departAt = departAt;
  if (hand && !heading && !startsLevel) {
    // A player swipes a short move as one sequence, timed as the cube would
    // go: each turn lands as the cube enters the corner cell.
    const RouteTimes times = planner.Times(s.plan);
    for (std::size_t k : s.turns) {
      s.turnSwipeAt.push_back(departAt - Reaction() + double(times.enter[k] - options.planner.latency));
    }
  }
  s.departed = heading.has_value();
  s.seenMoving = heading.has_value();
  s.replanAt = departAt - engine::Time::GameTime() > kLongWait ? engine::Time::GameTime() + kReplanAfter : 1e30;
  steering = std::move(s);
}


void AutoPlayer::PlanFromRest(LevelController& now, PlayerActor& cube) {
  const double t = engine::Time::GameTime();
  if (t < retryAt) return;
  const Board board = CurrentBoard(now);
  const glm::ivec2 at = Cell(cube.GridPosition);
  std::optional<Plan> plan;
  if (board.At(at) == CellState::Claimed) {
    plan = TimedPlanning([&] { return planner.Next(board, at); });
  } else {
    engine::Debug::LogWarning("#AutoPlayer::PlanFromRest, the cube rests off claimed ground");
  }
  if (!plan) {
    if (noPlanSince < 0.0) {
      noPlanSince = t;
      if (options.trace) {
        std::string rows;
        for (int y = board.Height() - 1; y >= 0; --y) {
          for (int x = 0; x < board.Width(); ++x) {
            const CellState c = board.At(x, y);
            rows += glm::ivec2(x, y) == at                ? 'C'
                    : board.Blocked(board.Index(x, y))    ? 'E'
                    : c == CellState::Wall                ? '#'
                    : c == CellState::Claimed             ? '.'
                                                          : 'o';
          }
          rows += '\n';
        }
        Trace("no safe move on\n" + rows);
      }
    }
    if (!relaxed && t - noPlanSince > kRelaxAfter) {
      PlannerSettings loose = options.planner;
      loose.spaceMargin *= 0.5f;
      loose.timeMargin *= 0.5f;
      planner.SetSettings(loose);
      relaxed = true;
    }
    retryAt = t + kRetryEvery;
    return;
  }
  noPlanSince = -1.0;
  if (options.trace) {
    Trace(fmt::format("plan wait {:.2f} gain {} kills {} wins {} route {}", plan->delay, plan->gain, plan->kills,
                      plan->wins, RouteText(*plan)));
  }
  const double departAt = t + plan->delay;
  // While the cube goes, the planner's helpers try the trails of the board it will likely meet at its next rest.
  TimedPlanning([&] { planner.Prefetch(planner.BoardAfter(board, *plan), plan->route.back()); });
  Steer(std::move(*plan), std::nullopt, departAt, now.State() == GameStates::TITLE);
}

// The cube is under way with no plan that fits: off an open trail by the
// shortest way, or over claimed ground to a wall.
void AutoPlayer::Mend(LevelController& now, PlayerActor& cube) {
  const Board board = CurrentBoard(now);
  const glm::vec2 p = CubePosition(cube);
  const Direction heading = cube.MovingDirection;
  const glm::ivec2 step = Step(heading);
  glm::ivec2 next = Cell(cube.GridPosition);
  const float ahead = glm::dot(glm::vec2(next) - p, glm::vec2(step));
  const float reach = kSwipeDistance - 0.3f;  // too close to swipe in time for this centre
  if (ahead < reach) next += step;
  std::vector<glm::ivec2> trail;
  if (cube.IsDrawing) {
    for (const engine::WeakRef<CellActor>& c : cube.DrawnCells) {
      if (c) trail.push_back(Cell(c->GridPosition));
    }
  }
  // A lagged hand turns no sooner than its lag from now: the cube goes on
  // straight over the cells it passes meanwhile.
  const auto passes = [&](glm::ivec2 cell) {
    const CellState state = board.At(cell);
    if (!cube.IsDrawing) return state == CellState::Claimed;
    return state == CellState::Open && !board.Blocked(board.Index(cell)) &&
           std::find(trail.begin(), trail.end(), cell) == trail.end();
  };
  if (options.human) {
    const float lagCells = float(options.human->Delay() + options.human->Jitter()) * BodySpeed(cube);
    while (glm::dot(glm::vec2(next) - p, glm::vec2(step)) < lagCells && passes(next)) next += step;
  }
  std::optional<Plan> plan;
  if (cube.IsDrawing) {
    if (board.At(next) == CellState::Wall) return;  // it closes against the wall by itself
    if (board.At(next) == CellState::Claimed) return;  // it closes on claimed ground by itself
    plan = TimedPlanning([&] { return planner.Escape(board, trail, next, heading); });
  } else {
    if (board.At(next) != CellState::Claimed) return;  // it stops at a wall or opens a trail: look again then
    plan = TimedPlanning([&] { return planner.Park(board, next, heading); });
  }
  if (!plan) return;
  if (options.trace) Trace(fmt::format("mend {}", RouteText(*plan)));
  // The route starts where the cube is, though it turns at `next` at the earliest.
  std::vector<glm::ivec2> before;
  for (glm::ivec2 c = Cell(cube.GridPosition); c != next; c += step) before.push_back(c);
  if (!plan->route.empty() && !before.empty() && plan->route.front() == before.front()) before.clear();
  if (!before.empty()) {
    plan->route.insert(plan->route.begin(), before.begin(), before.end());
    if (plan->trailBegin >= 0) {
      plan->trailBegin += int(before.size());
      plan->trailEnd += int(before.size());
    }
  }
  Steer(std::move(*plan), heading, engine::Time::GameTime());
}

void AutoPlayer::Follow(LevelController& now, PlayerActor& cube) {
  Steering& s = *steering;
  const double t = engine::Time::GameTime();
  const auto& route = s.plan.route;
  if (!s.departed) {
    if (t >= s.replanAt) {
      steering.reset();
      retryAt = 0.0;
      PlanFromRest(now, cube);
      return;
    }
    if (t < s.departAt - Reaction()) return;
    if (!Swipe(s.plan.DirectionAt(0))) return;
    s.departed = true;
    // The swipe lands by then; a cube still at rest after that did not get it.
    s.departedAt = t + (options.human ? options.human->Delay() + options.human->Jitter() : 0.0);
    return;
  }
  if (t < s.departedAt) return;
  const float speed = BodySpeed(cube);
  if (cube.IsMoving && speed >= kRestSpeed) s.seenMoving = true;
  if (!s.seenMoving && t - s.departedAt > kLostSwipe) {
    Trace("the first swipe was not taken");
    steering.reset();
    return;
  }
  const glm::ivec2 gp = Cell(cube.GridPosition);
  while (s.at + 1 < route.size() && gp != route[s.at] && gp == route[s.at + 1]) ++s.at;
  if (gp != route[s.at]) {
    Trace(fmt::format("off route at {},{}", gp.x, gp.y));
    ++detours;
    steering.reset();
    Mend(now, cube);
    return;
  }
  if (s.at + 1 == route.size() && s.nextTurn >= s.turns.size()) {
    if (s.seenMoving && speed < kRestSpeed) {
      steering.reset();  // at rest against the wall: the move is done
    } else if (s.startHeading && !cube.IsDrawing && s.plan.trailBegin >= 0 && s.plan.trailEndsAtWall == false) {
      steering.reset();  // off the trail on claimed ground: find a wall next
    }
    return;
  }
  const bool stopped = hand && s.seenMoving && speed < kRestSpeed && pending.empty();
  if (!stopped) s.stoppedSince = -1.0;
  if (stopped && s.stoppedSince < 0.0) s.stoppedSince = t;
  if (stopped && t - s.stoppedSince > kStoppedOffPlan) {
    // A turn came too late or too early and the cube stopped off its plan: plan from here.
    Trace(fmt::format("stopped off the plan at {},{}", gp.x, gp.y));
    ++detours;
    steering.reset();
    return;
  }
  if (s.nextTurn >= s.turns.size()) return;
  const std::size_t k = s.turns[s.nextTurn];
  const Direction before = k == 0 ? *s.startHeading : s.plan.DirectionAt(k - 1);
  if (cube.MovingDirection != before) {
    // The last turn has not been taken yet; a lagged hand may have to swipe this one already.
    if (s.nextTurn < s.turnSwipeAt.size() && t >= s.turnSwipeAt[s.nextTurn] && Swipe(s.plan.DirectionAt(k))) {
      ++s.nextTurn;
    }
    return;
  }
  const glm::vec2 p = CubePosition(cube);
  const float ahead = glm::dot(glm::vec2(route[k]) - p, glm::vec2(Step(before)));
  if (ahead < -kMissedBy) {
    Trace(fmt::format("missed the turn at {},{}", route[k].x, route[k].y));
    ++detours;
    steering.reset();
    Mend(now, cube);
    return;
  }
  // A lagged swipe goes that much earlier, to land where an instant one would.
  const float lead = float(Reaction()) * speed;
  if (ahead < kSwipeDistance + lead && Swipe(s.plan.DirectionAt(k))) ++s.nextTurn;
}

}  // namespace huebox
