// The level bot's planner on small boards: patrol prediction, trails that
// close regions until the board is won, and trails that keep clear of
// enemies, whether they stand or patrol.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/bot/Board.h"
#include "game/bot/EnemyWatcher.h"
#include "game/bot/PatrolPath.h"
#include "game/bot/TrailPlanner.h"
#include "game/level/grid/Capture.h"

using namespace huebox;

namespace {

PatrolPath Patrol(glm::ivec2 start, MoveDirections axis, int first, int second, float speed) {
  PatrolPath p;
  p.start = start;
  p.axis = axis;
  p.firstOffset = first;
  p.secondOffset = second;
  p.speed = speed;
  return p;
}

// The board after a plan's trail closes, as the game leaves it.
void Apply(Board& board, const Plan& plan) {
  std::vector<int> trail;
  for (int i = plan.trailBegin; i <= plan.trailEnd; ++i) trail.push_back(board.Index(plan.route[std::size_t(i)]));
  for (int c : trail) board.SetIndex(c, CellState::Trail);
  board.CloseTrail();
  RegionSearch search;
  CaptureRegions(board, [](int) { return 0; }, search);
}

void AddStandingEnemies(Board& board, const std::vector<glm::ivec2>& standing) {
  for (auto p : standing) {
    BoardEnemy e;
    e.path = Patrol(p, MoveDirections::NONE, 0, 0, 0.0f);
    e.position = glm::vec2(p);
    board.Enemies.push_back(e);
  }
}

// An 11 x 11 board with the cube's cell claimed and enemies standing still.
Board BoardWithStandingEnemies(const std::vector<glm::ivec2>& standing, glm::ivec2 cube) {
  Board board(11, 11);
  board.Set(cube.x, cube.y, CellState::Claimed);
  AddStandingEnemies(board, standing);
  return board;
}

// Every property a route must have for the cube to drive it.
void ExpectDrivable(const Board& board, const Plan& plan, const std::string& where) {
  ASSERT_GE(plan.trailBegin, 1) << where;
  ASSERT_GE(plan.trailEnd, plan.trailBegin) << where;
  for (std::size_t i = 0; i < plan.route.size(); ++i) {
    if (i > 0) {
      const glm::ivec2 d = plan.route[i] - plan.route[i - 1];
      EXPECT_EQ(std::abs(d.x) + std::abs(d.y), 1) << where << ": cell " << i << " is not beside the one before";
    }
    const bool trail = int(i) >= plan.trailBegin && int(i) <= plan.trailEnd;
    EXPECT_EQ(board.At(plan.route[i]), trail ? CellState::Open : CellState::Claimed) << where << ": cell " << i;
    if (trail) {
      EXPECT_FALSE(board.Blocked(board.Index(plan.route[i]))) << where << ": cell " << i;
    }
  }
  // The trail never crosses itself and closes on claimed ground or against a wall.
  for (int i = plan.trailBegin; i <= plan.trailEnd; ++i) {
    for (int j = i + 1; j <= plan.trailEnd; ++j) EXPECT_NE(plan.route[std::size_t(i)], plan.route[std::size_t(j)]);
  }
  const glm::ivec2 beyond = plan.route[std::size_t(plan.trailEnd)] + Step(plan.DirectionAt(std::size_t(plan.trailEnd)));
  EXPECT_NE(board.At(beyond), CellState::Open) << where;
  // The cube comes to rest against a wall, unless the move wins the level.
  if (!plan.wins) {
    EXPECT_EQ(board.At(plan.route.back() + Step(plan.finalDirection)), CellState::Wall) << where;
  }
}

TEST(PatrolPath, FollowsItsFourLegsAndRepeats) {
  // Start column 5, legs +3 and -2 at 2 cells per second: 5 -> 8 in 1.5 s, back, -> 3 in 1 s, back.
  const PatrolPath p = Patrol({5, 4}, MoveDirections::LEFT_RIGHT, 3, -2, 2.0f);
  EXPECT_FLOAT_EQ(p.Period(), 5.0f);
  const struct {
    float t;
    float x;
  } cases[] = {{0.0f, 5.0f}, {0.75f, 6.5f}, {1.5f, 8.0f}, {3.0f, 5.0f}, {3.5f, 4.0f},
               {4.0f, 3.0f}, {5.0f, 5.0f}, {6.5f, 8.0f}, {-1.0f, 3.0f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(p.Coordinate(c.t), c.x, 1e-4f) << "t = " << c.t;
    EXPECT_EQ(p.Position(c.t).y, 4.0f);
  }
  EXPECT_FLOAT_EQ(p.Low(), 3.0f);
  EXPECT_FLOAT_EQ(p.High(), 8.0f);
  // Column 6.5 is passed twice a round, once each way.
  const auto any = p.PhasesAt(6.5f, 0);
  ASSERT_EQ(any.size(), 2u);
  EXPECT_NEAR(any[0], 0.75f, 1e-4f);
  EXPECT_NEAR(any[1], 2.25f, 1e-4f);
  const auto back = p.PhasesAt(6.5f, -1);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(back[0], 2.25f, 1e-4f);
  EXPECT_FALSE(Patrol({5, 4}, MoveDirections::NONE, 3, -2, 2.0f).Moves());
  EXPECT_FALSE(Patrol({5, 4}, MoveDirections::UP_DOWN, 0, 0, 2.0f).Moves());
}

TEST(PatrolPath, TimesNearAgreeWithSampling) {
  const PatrolPath paths[] = {Patrol({5, 4}, MoveDirections::LEFT_RIGHT, 3, -2, 2.0f),
                              Patrol({3, 6}, MoveDirections::UP_DOWN, -1, 4, 1.7f),
                              Patrol({7, 2}, MoveDirections::UP_DOWN, 2, 1, 3.1f)};
  for (const PatrolPath& p : paths) {
    for (float phase : {0.0f, 0.4f, 2.9f}) {
      for (float c = p.Low() - 1.0f; c <= p.High() + 1.0f; c += 1.0f) {
        std::vector<TimeSpan> spans;
        p.TimesNear(phase, c, 0.95f, 0.0f, 12.0f, spans);
        for (float t = 0.0f; t <= 12.0f; t += 0.01f) {
          const bool near = std::abs(p.Coordinate(phase + t) - c) < 0.95f;
          bool inSpan = false;
          for (const TimeSpan& s : spans) inSpan = inSpan || (t >= s.from - 1e-3f && t <= s.to + 1e-3f);
          // Sampling never finds the enemy near outside the spans.
          if (near) {
            ASSERT_TRUE(inSpan) << "coordinate " << c << " phase " << phase << " t " << t;
          }
        }
      }
    }
  }
}

// Values past what a stage may hold still end: a round-counting loop with a cap,
// and beyond it the enemy counts as anywhere on its path.
TEST(PatrolPath, ExtremeSpeedsAndLegsStillAnswer) {
  const PatrolPath paths[] = {Patrol({5, 4}, MoveDirections::LEFT_RIGHT, 3, -2, 1e30f),
                              Patrol({5, 4}, MoveDirections::UP_DOWN, 2147483647, -2147483647 - 1, 2.0f),
                              Patrol({5, 4}, MoveDirections::LEFT_RIGHT, 3, -2, 1e-30f)};
  for (const PatrolPath& p : paths) {
    std::vector<TimeSpan> spans;
    p.TimesNear(1e7f, 5.0f, 0.95f, 0.0f, 600.0f, spans);
    EXPECT_LT(spans.size(), 10000u);
    // The fastest one passes its start cell all the time.
    if (&p == &paths[0]) {
      ASSERT_FALSE(spans.empty());
      EXPECT_FLOAT_EQ(spans.back().to, 600.0f);
    }
  }
}

TEST(EnemyWatcher, SettlesOnTheOnePhaseThatFitsWhatItSees) {
  const PatrolPath p = Patrol({5, 4}, MoveDirections::LEFT_RIGHT, 3, 2, 2.0f);  // both legs go right first
  const float truePhase = 0.3f;
  EnemyWatcher watcher;
  const int id = 7;
  const float dt = 1.0f / 60.0f;
  for (int frame = 0; frame < 200; ++frame) {
    const float phase = truePhase + float(frame) * dt;
    watcher.Observe({{&id, p, p.Position(phase)}}, frame == 0 ? 0.0f : dt);
  }
  const auto& phases = watcher.Phases(&id);
  ASSERT_EQ(phases.size(), 1u);
  EXPECT_NEAR(std::fmod(phases[0], p.Period()), std::fmod(truePhase + 199.0f * dt, p.Period()), 1e-3f);
  watcher.Observe({}, dt);
  EXPECT_TRUE(watcher.Phases(&id).empty());
}

// The turns a plan's trail takes; the last cell's exit into claimed ground or a wall is none.
int TrailTurns(const Plan& plan) {
  int turns = 0;
  for (int i = plan.trailBegin + 1; i < plan.trailEnd; ++i) {
    turns += plan.DirectionAt(std::size_t(i)) != plan.DirectionAt(std::size_t(i - 1));
  }
  return turns;
}

TEST(TrailPlanner, ClosesRegionsUntilAnOpenBoardIsWon) {
  const struct {
    int width, height;
    std::vector<glm::ivec2> obstacles;
  } boards[] = {{11, 11, {}}, {13, 13, {{4, 6}, {5, 6}, {9, 3}}}, {17, 25, {{3, 10}, {3, 11}, {12, 20}}}};
  // With fewer turns allowed, as a player who looks less far ahead, the boards are still won;
  // a setting of more than two turns plans with two, the most a trail takes.
  for (int maxTurns = 3; maxTurns >= 0; --maxTurns)
  for (const auto& b : boards) {
    Board board(b.width, b.height);
    for (auto p : b.obstacles) board.Set(p.x, p.y, CellState::Wall);
    glm::ivec2 cube{(b.width - 1) / 2, 1};
    board.Set(cube.x, cube.y, CellState::Claimed);
    PlannerSettings settings;
    settings.maxTurns = maxTurns;
    TrailPlanner planner(settings);
    int moves = 0;
    bool won = false;
    while (!won && moves < 40) {
      const auto plan = planner.Next(board, cube);
      ASSERT_TRUE(plan) << b.width << "x" << b.height << " move " << moves;
      const std::string where = std::to_string(b.width) + "x" + std::to_string(b.height) + " move " +
                                std::to_string(moves) + " turns " + std::to_string(maxTurns);
      ExpectDrivable(board, *plan, where);
      EXPECT_LE(TrailTurns(*plan), std::min(maxTurns, 2)) << where;
      EXPECT_EQ(plan->route.front(), cube) << where;
      EXPECT_FLOAT_EQ(plan->delay, 0.0f) << where;  // nothing to wait for
      const int openBefore = board.Count(CellState::Open);
      Apply(board, *plan);
      EXPECT_GE(openBefore - board.Count(CellState::Open), plan->gain) << where;
      won = board.Count(CellState::Open) == 0;
      EXPECT_EQ(plan->wins, won) << where;
      cube = plan->route.back();
      ++moves;
    }
    EXPECT_TRUE(won) << b.width << "x" << b.height << " after " << moves << " moves, turns " << maxTurns;
  }
}

// A planner whose helpers try each next board ahead plans as a fresh one
// does, whether the board it was told of comes, another comes, or it is
// asked again about the board it planned on; and the board it expects after
// a move is the one the game leaves.
TEST(TrailPlanner, TrailsTriedAheadGiveTheSamePlans) {
  Board board(17, 25);
  board.Set(8, 1, CellState::Claimed);
  board.Set(3, 10, CellState::Wall);
  AddStandingEnemies(board, {{4, 12}, {12, 6}});
  board.MarkStandingEnemies(0);
  TrailPlanner ahead;
  glm::ivec2 cube{8, 1};
  for (int move = 0; move < 12 && board.Count(CellState::Open) > 0; ++move) {
    const std::string where = "move " + std::to_string(move);
    const auto plan = ahead.Next(board, cube);
    const auto fresh = TrailPlanner().Next(board, cube);
    ASSERT_EQ(plan.has_value(), fresh.has_value()) << where;
    if (!plan) break;
    EXPECT_EQ(plan->route, fresh->route) << where;
    EXPECT_EQ(plan->delay, fresh->delay) << where;
    EXPECT_EQ(plan->finalDirection, fresh->finalDirection) << where;
    const auto again = ahead.Next(board, cube);
    ASSERT_TRUE(again) << where;
    EXPECT_EQ(again->route, plan->route) << where;

    Board expected = ahead.BoardAfter(board, *plan);
    if (move % 3 == 2) {
      Board wrong = expected;  // a board that will not come: every other open cell claimed
      for (int i = 0; i < int(wrong.PositionCount()); i += 2) {
        if (wrong.AtIndex(i) == CellState::Open) wrong.SetIndex(i, CellState::Claimed);
      }
      ahead.Prefetch(wrong, plan->route.back());
    } else {
      ahead.Prefetch(expected, plan->route.back());
    }
    Apply(board, *plan);
    for (int i = 0; i < int(board.PositionCount()); ++i) {
      ASSERT_EQ(expected.AtIndex(i), board.AtIndex(i)) << where << ", cell " << i;
    }
    std::erase_if(board.Enemies, [&](const BoardEnemy& e) { return board.At(e.path.start) == CellState::Claimed; });
    board.MarkStandingEnemies(0);
    EXPECT_EQ(expected.Enemies.size(), board.Enemies.size()) << where;
    cube = plan->route.back();
  }
}

// For every trail cell, over the time it is open, the predicted enemy keeps
// its distance (checked by sampling, apart from the planner's own arithmetic).
void ExpectClearOf(const TrailPlanner& planner, const Plan& plan, const std::vector<BoardEnemy>& enemies,
                   const std::string& where) {
  const RouteTimes times = planner.Times(plan);
  for (int i = plan.trailBegin; i <= plan.trailEnd; ++i) {
    const glm::vec2 cell(plan.route[std::size_t(i)]);
    for (float t = times.enter[std::size_t(i)]; t <= times.trailClose; t += 0.005f) {
      for (const BoardEnemy& e : enemies) {
        for (float phase : e.phases) {
          const glm::vec2 at = e.path.Position(phase + plan.delay + t);
          const bool touches = std::abs(at.x - cell.x) < 0.95f && std::abs(at.y - cell.y) < 0.95f;
          ASSERT_FALSE(touches) << where << ": trail cell " << cell.x << "," << cell.y << " at " << t;
        }
      }
    }
  }
}

TEST(TrailPlanner, NeverPlansATrailThroughAPredictedEnemy) {
  // An 11 x 11 board whose lower half is claimed; enemies patrol the open upper half.
  const struct {
    const char* name;
    PatrolPath path;
    float phase;
  } cases[] = {
      {"across the row above the claimed ground", Patrol({5, 6}, MoveDirections::LEFT_RIGHT, 3, -4, 2.5f), 0.0f},
      {"up and down a middle column", Patrol({5, 7}, MoveDirections::UP_DOWN, 2, -1, 2.0f), 1.1f},
      {"fast along the top row", Patrol({2, 9}, MoveDirections::LEFT_RIGHT, 7, 0, 3.2f), 0.5f},
      {"short column patrol near the wall", Patrol({1, 7}, MoveDirections::UP_DOWN, 2, 0, 1.4f), 0.0f},
  };
  for (const auto& c : cases) {
    Board board(11, 11);
    for (int y = 1; y <= 5; ++y) {
      for (int x = 1; x <= 9; ++x) board.Set(x, y, CellState::Claimed);
    }
    BoardEnemy enemy;
    enemy.path = c.path;
    enemy.position = c.path.Position(c.phase);
    enemy.phases = {c.phase};
    board.Enemies.push_back(enemy);
    board.MarkStandingEnemies(0);
    TrailPlanner planner;
    const auto plan = planner.Next(board, {5, 1});
    ASSERT_TRUE(plan) << c.name;
    ExpectDrivable(board, *plan, c.name);
    ExpectClearOf(planner, *plan, board.Enemies, c.name);
    // Any delay the planner calls safe is: check a later start on the same route too.
    Plan later = *plan;
    later.delay = 0.0f;
    if (const auto delay = planner.SafeDelay(board, later)) {
      later.delay = *delay;
      ExpectClearOf(planner, later, board.Enemies, c.name);
    }
    // A player's plan waits out the reaction and stays clear wherever in the jitter its start lands.
    PlannerSettings human;
    human.reaction = 0.25f;
    human.jitter = 0.15f;
    TrailPlanner slow(human);
    const auto lagged = slow.Next(board, {5, 1});
    ASSERT_TRUE(lagged) << c.name;
    EXPECT_GE(lagged->delay, human.reaction) << c.name;
    for (float j = 0.0f; j <= human.jitter + 1e-4f; j += 0.025f) {
      Plan landed = *lagged;
      landed.delay += j;
      ExpectClearOf(slow, landed, board.Enemies, std::string(c.name) + " landing late by " + std::to_string(j));
    }
  }
}

TEST(TrailPlanner, RefusesATrailThatOnlyAnExactStartKeepsClear) {
  // The corridor's only trails fit between two passes of a fast patrol, with
  // less room than the jitter: exact timing goes, a player's does not.
  Board board(5, 5);
  for (int x = 1; x <= 3; ++x) {
    board.Set(x, 1, CellState::Claimed);
    board.Set(x, 3, CellState::Claimed);
  }
  BoardEnemy enemy;
  enemy.path = Patrol({1, 2}, MoveDirections::LEFT_RIGHT, 2, 0, 2.25f);
  enemy.phases = {1.0f / 3.0f};
  enemy.position = enemy.path.Position(enemy.phases[0]);
  board.Enemies.push_back(enemy);
  board.MarkStandingEnemies(0);
  PlannerSettings exact;
  exact.horizon = 3.0f;
  TrailPlanner precise(exact);
  const auto plan = precise.Next(board, {2, 1});
  ASSERT_TRUE(plan);
  ExpectClearOf(precise, *plan, board.Enemies, "exact start");
  PlannerSettings human = exact;
  human.jitter = 0.15f;
  TrailPlanner player(human);
  EXPECT_FALSE(player.SafeDelay(board, *plan)) << "safe only for an exact start, kept under jitter";
  EXPECT_FALSE(player.Next(board, {2, 1}));
}

TEST(TrailPlanner, WaitsForAPatrolToPassWhenItBlocksEveryTrail) {
  // A corridor of three cells, the only open ones, patrolled end to end: the
  // enemy is near every cell now, so any trail must wait until it has moved on.
  Board board(5, 5);
  for (int x = 1; x <= 3; ++x) {
    board.Set(x, 1, CellState::Claimed);
    board.Set(x, 3, CellState::Claimed);
  }
  BoardEnemy enemy;
  enemy.path = Patrol({1, 2}, MoveDirections::LEFT_RIGHT, 2, 0, 1.5f);
  enemy.phases = {1.0f / 3.0f};  // at x = 1.5, heading right
  enemy.position = enemy.path.Position(enemy.phases[0]);
  board.Enemies.push_back(enemy);
  board.MarkStandingEnemies(0);
  TrailPlanner planner;
  const auto plan = planner.Next(board, {2, 1});
  ASSERT_TRUE(plan);
  ExpectDrivable(board, *plan, "corridor");
  EXPECT_GT(plan->delay, 0.0f);
  ExpectClearOf(planner, *plan, board.Enemies, "corridor");
}

TEST(TrailPlanner, KeepsOutOfStandingEnemiesAndCutsThemOff) {
  // A 9 x 9 board with enemies standing still: no trail enters their cells,
  // and playing on to the end claims every cell but theirs.
  const std::vector<glm::ivec2> standing = {{2, 6}, {4, 4}, {7, 7}, {6, 2}};
  glm::ivec2 cube{5, 1};
  Board board = BoardWithStandingEnemies(standing, cube);
  TrailPlanner planner;
  bool won = false;
  for (int move = 0; move < 40 && !won; ++move) {
    board.MarkStandingEnemies(0);
    const auto plan = planner.Next(board, cube);
    ASSERT_TRUE(plan) << "move " << move;
    ExpectDrivable(board, *plan, "move " + std::to_string(move));
    Apply(board, *plan);
    // An enemy on claimed ground is gone.
    std::erase_if(board.Enemies, [&](const BoardEnemy& e) {
      return board.At(glm::ivec2(e.position)) == CellState::Claimed;
    });
    won = board.Count(CellState::Open) <= int(board.Enemies.size());
    cube = plan->route.back();
  }
  EXPECT_TRUE(won);
}

// Where a player's late turn would take the cube: each turn of the trail
// that goes on over open ground, its straight run so far, and whether the
// cell past the corner, or the one beside that the late turn leads into, is
// an enemy standing still or the trail drawn so far.
struct LateTurns {
  int shortestRun = 1 << 30;
  int unsafe = 0;
};

LateTurns LateTurnsOf(const Board& board, const Plan& plan) {
  LateTurns found;
  std::vector<glm::ivec2> drawn;  // the trail up to route[i]
  const auto fatal = [&](glm::ivec2 p) {
    return board.At(p) == CellState::Open &&
           (board.Blocked(board.Index(p)) || std::find(drawn.begin(), drawn.end(), p) != drawn.end());
  };
  int run = 0;  // trail cells in the straight run up to route[i]
  for (int i = plan.trailBegin; i < plan.trailEnd; ++i) {
    drawn.push_back(plan.route[std::size_t(i)]);
    ++run;
    const Direction before = plan.DirectionAt(std::size_t(i - 1));
    const Direction after = plan.DirectionAt(std::size_t(i));
    if (before == after) continue;
    found.shortestRun = std::min(found.shortestRun, run);
    const glm::ivec2 past = plan.route[std::size_t(i)] + Step(before);
    if (fatal(past) || (board.At(past) == CellState::Open && fatal(past + Step(after)))) ++found.unsafe;
    run = 0;
  }
  return found;
}

TEST(TrailPlanner, APlayersTrailsLeaveRoomForALateTurn) {
  // Enemies standing close together: exact turns weave between them, a
  // player's turns (150 ms late at 7 cells/s: one cell) keep a run of three
  // cells before each turn and never turn where one cell late is fatal.
  const std::vector<glm::ivec2> standing = {{3, 4}, {5, 5}, {7, 4}, {4, 7}, {6, 8}};
  const struct {
    const char* what;
    int minTurnRun;
    int lateTurnCells;
  } cases[] = {{"exact", 1, 0}, {"late turns", 1, 1}, {"player", 3, 1}};
  int exactShortRuns = 0;
  int exactUnsafe = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    glm::ivec2 cube{5, 1};
    Board board = BoardWithStandingEnemies(standing, cube);
    PlannerSettings settings;
    settings.minTurnRun = c.minTurnRun;
    settings.lateTurnCells = c.lateTurnCells;
    TrailPlanner planner(settings);
    for (int move = 0; move < 40 && board.Count(CellState::Open) > int(board.Enemies.size()); ++move) {
      board.MarkStandingEnemies(0);
      const auto plan = planner.Next(board, cube);
      ASSERT_TRUE(plan) << "move " << move;
      ExpectDrivable(board, *plan, "move " + std::to_string(move));
      const LateTurns late = LateTurnsOf(board, *plan);
      if (c.lateTurnCells > 0) {
        EXPECT_EQ(late.unsafe, 0) << "move " << move;
      }
      if (c.minTurnRun > 1) {
        EXPECT_GE(late.shortestRun, c.minTurnRun) << "move " << move;
      }
      if (c.lateTurnCells == 0) {
        exactShortRuns += late.shortestRun < 3;
        exactUnsafe += late.unsafe;
      }
      Apply(board, *plan);
      std::erase_if(board.Enemies, [&](const BoardEnemy& e) {
        return board.At(glm::ivec2(e.position)) == CellState::Claimed;
      });
      cube = plan->route.back();
    }
    EXPECT_EQ(board.Count(CellState::Open), int(board.Enemies.size())) << "the board is won";
  }
  // The board does call for such turns when timing is exact.
  EXPECT_GT(exactShortRuns, 0);
  EXPECT_GT(exactUnsafe, 0);
}

TEST(TrailPlanner, ClosesACellBetweenEnemiesByTurningIntoAWall) {
  // Two open cells left, each boxed in by two standing enemies: (3, 4) can
  // only be entered from the left and closed by turning up into the obstacle
  // above it; (4, 3) only from the right or below, closed by a turn onto
  // claimed ground. Either one seals the rest off the walls and wins.
  Board board(11, 11);
  for (int y = 1; y <= 9; ++y) {
    for (int x = 1; x <= 9; ++x) board.Set(x, y, CellState::Claimed);
  }
  board.Set(2, 5, CellState::Wall);
  board.Set(3, 5, CellState::Wall);
  for (glm::ivec2 open : {glm::ivec2(3, 4), glm::ivec2(4, 3), glm::ivec2(4, 4), glm::ivec2(3, 3)}) {
    board.Set(open.x, open.y, CellState::Open);
  }
  AddStandingEnemies(board, {{4, 4}, {3, 3}});
  board.MarkStandingEnemies(0);
  TrailPlanner planner;
  glm::ivec2 cube{5, 1};
  for (int move = 0; move < 2 && board.Count(CellState::Open) > 2; ++move) {
    const auto plan = planner.Next(board, cube);
    ASSERT_TRUE(plan) << "move " << move << " from " << cube.x << "," << cube.y;
    ExpectDrivable(board, *plan, "move " + std::to_string(move));
    ASSERT_EQ(plan->trailEnd, plan->trailBegin) << "move " << move;  // one cell
    const Direction in = plan->DirectionAt(std::size_t(plan->trailBegin - 1));
    EXPECT_NE(plan->DirectionAt(std::size_t(plan->trailEnd)), in) << "move " << move;  // closed by a turn
    Apply(board, *plan);
    cube = plan->route.back();
  }
  EXPECT_EQ(board.Count(CellState::Open), 0);
}

TEST(TrailPlanner, EscapeFindsTheShortestWayOffAnOpenTrail) {
  // The cube drew up from (5, 1) to (5, 4) and heads on up; the way off is
  // the nearest wall or claimed cell without turning back onto the trail.
  Board board(11, 11);
  board.Set(5, 1, CellState::Claimed);
  for (int x = 6; x <= 9; ++x) board.Set(x, 5, CellState::Claimed);
  TrailPlanner planner;
  const auto plan = planner.Escape(board, {{5, 2}, {5, 3}, {5, 4}}, {5, 5}, Direction::Top);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->route.front(), glm::ivec2(5, 5));
  // Claimed (6, 5) is right beside the next centre: one turn to the right closes the trail.
  EXPECT_EQ(plan->finalDirection, Direction::Right);
  EXPECT_EQ(plan->route.back(), glm::ivec2(6, 5));
  EXPECT_FALSE(planner.Escape(board, {{5, 2}}, {5, 3}, Direction::Top)->route.empty());
}

}  // namespace
