// Enemies on the grid, headless: the patrol's timing, what each contact does
// (claimed ground, the open trail, a resting or a charging cube) and the
// staggered explosion of marked enemies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "game/level/BoardListeners.h"
#include "game/level/EnemyActor.h"
#include "tests/game/level/LevelFixture.h"

using namespace huebox;

namespace {

// Builds the JSON object for one enemy. The doubled braces are how fmt writes literal ones. The
// offsets are signed cells from the start, and the defaults give an enemy that stands still.
std::string Monster(int x, int y, const char* dir = "NONE", float speed = 0, int first = 0, int second = 0) {
  return fmt::format(R"({{"X": {}, "Y": {}, "MoveDirection": "{}", "Speed": {}, "FirstOffset": {}, "SecondOffset": {}}})",
                     x, y, dir, speed, first, second);
}

// The separator goes in only once the list has text, so there is no leading comma, and no monsters
// gives an empty array.
std::string Stage(std::initializer_list<std::string> monsters) {
  std::string list;
  for (const auto& m : monsters) list += (list.empty() ? "" : ", ") + m;
  return R"({"MonsterConfigs": [)" + list + "]}";
}

class EnemyTest : public level_testing::LevelTest {
 protected:
  // At 2 cells per second one step moves an enemy about 0.017 cells, well inside the 0.06 the
  // patrol test allows.
  static constexpr float kDt = 1.0f / 120.0f;

  // An exploding enemy leaves the level's list, so tests that look at it afterwards fetch the
  // pointer first; at() throws once the index is gone.
  EnemyActor* Enemy(std::size_t i = 0) const { return level->Enemies().at(i); }
  // Steps until the condition holds; the seconds it took, or -1 past the limit.
  double RunUntil(const std::function<bool()>& done, double limit) {
    // The condition is checked before the first step, so one that already holds returns 0. The
    // callers' ASSERT_GT(..., 0.0) therefore fails both on a timeout and on an event that came too
    // early.
    for (double t = 0; t <= limit; t += kDt) {
      if (done()) return t;
      tw.Step(1, kDt);
    }
    return -1;
  }
  // Uses a condition that never holds, so the limit ends the run; whole steps can carry it up to
  // one step past the given seconds.
  void Run(double seconds) { RunUntil([] { return false; }, seconds); }
  bool CubeVisible() const { return Player()->BodyRenderer->Enabled(); }
};

TEST_F(EnemyTest, APatrolRunsItsFourLegsAtItsSpeedAndRepeats) {
  // The legs +3 and -2 go 5 -> 8 -> 5 -> 3 -> 5, 10 cells in 5 s, so the samples at 6.5 s and 8 s
  // fall in the second round.
  Start(11, 11, {}, Stage({Monster(5, 7, "LEFT_RIGHT", 2, 3, -2)}));
  EnemyActor* enemy = Enemy();
  const struct {
    double at;
    float x;
  } samples[] = {{0.75, 6.5f}, {1.5, 8.0f}, {3.0, 5.0f}, {3.5, 4.0f}, {4.0, 3.0f}, {5.0, 5.0f}, {6.5, 8.0f}, {8.0, 5.0f}};
  double now = 0;
  for (const auto& s : samples) {
    // Sample times count from the start, so only the difference is run and the table must stay in
    // ascending order.
    Run(s.at - now);
    now = s.at;
    EXPECT_NEAR(enemy->GetTransform().Position().x, s.x, 0.06f) << "at " << s.at << " s";
    EXPECT_FLOAT_EQ(enemy->GetTransform().Position().y, 7.0f);
  }
}

// What a watcher of the board sees when it is told: the stage's grid and
// enemies in place, and neither cells nor the cube built yet.
TEST_F(EnemyTest, BoardListenersSeeTheGridAndEnemiesBeforeTheCellsAndCube) {
  struct Seen {
    int calls = 0;
    std::size_t enemies = 0, cells = 0;
    bool cube = false, obstacleIsWall = false;
    huebox::GridPosition start;
  } seen;
  engine::World elsewhere;  // another world's levels tell its own listeners only
  int toldElsewhere = 0;
  elsewhere.GetOrAddSystem<huebox::BoardListeners>().Add([&](huebox::LevelController&) { ++toldElsewhere; });
  auto& listeners = tw.world().GetOrAddSystem<huebox::BoardListeners>();
  // The listener writes to locals of this test through references, so it has to be removed before
  // they go out of scope.
  const int id = listeners.Add([&](huebox::LevelController& now) {
    ++seen.calls;
    seen.enemies = now.Enemies().size();
    seen.cells = now.Cells().size();
    seen.cube = bool(now.ControlPlayer);
    seen.obstacleIsWall = now.Grid().At(3, 4) == huebox::CellState::Wall;
    seen.start = now.StartCell();
  });
  Start(11, 11, {}, R"({"MonsterConfigs": [)" + Monster(5, 7) + R"(], "ObstacleConfigs": [{"X": 3, "Y": 4}]})");
  listeners.Remove(id);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(toldElsewhere, 0);
  EXPECT_EQ(seen.enemies, 1u);
  EXPECT_EQ(seen.cells, 0u);
  EXPECT_FALSE(seen.cube);
  EXPECT_TRUE(seen.obstacleIsWall);
  EXPECT_EQ(seen.start, Player()->GridPosition) << "the cube starts where the level said it would";
  Start(11, 11);
  EXPECT_EQ(seen.calls, 1) << "a removed listener is not told again";
}

TEST_F(EnemyTest, AnEnemyReachingTheStartCellExplodesThereAndSparesTheRestingCube) {
  // Three cells at 3 per second would bring the enemy to the centre of the cube's cell (5, 1)
  // after 1 s; the 2 s limit leaves room.
  Start(11, 11, {}, Stage({Monster(8, 1, "LEFT_RIGHT", 3, -3, 0)}));
  EnemyActor* enemy = Enemy();
  const double gone = RunUntil([&] { return level->Enemies().empty(); }, 2.0);
  ASSERT_GT(gone, 0.0) << "the enemy never exploded";
  EXPECT_GT(enemy->GetTransform().Position().x, 5.5f) << "it explodes on touching the claimed cell";
  EXPECT_FALSE(level->IsGameOver());
  EXPECT_TRUE(CubeVisible());
  EXPECT_FALSE(enemy->BodyRenderer->Enabled());
  Run(0.85);
  EXPECT_FALSE(enemy->GetSceneObject().ActiveSelf()) << "back in the pool 0.8 s after its explosion";
}

TEST_F(EnemyTest, AnEnemyCrossingTheOpenTrailEndsTheAttemptWithTheCubeFarAway) {
  Start(11, 11, {}, Stage({Monster(3, 7, "UP_DOWN", 4, -4, 0)}));
  Enter({{4, 1}, {3, 1}, {3, 2}, {3, 3}});  // a trail up column 3; the cube itself stays at (5, 1)
  ASSERT_TRUE(Player()->IsDrawing);
  const double lost = RunUntil([&] { return level->IsGameOver(); }, 1.5);
  ASSERT_GT(lost, 0.0);
  // Row 7 to row 3 is 4 cells, or 1 s between centres. Contact comes about one cell earlier, when
  // the enemy is near row 4: 3 cells / 4 per second = 0.75 s.
  EXPECT_NEAR(lost, 0.75, 0.1) << "when it reaches the trail's top cell";
  EXPECT_FALSE(CubeVisible());
  const float y = Enemy()->GetTransform().Position().y;
  Run(0.5);
  EXPECT_FLOAT_EQ(Enemy()->GetTransform().Position().y, y) << "enemies stop while the attempt is failing";
}

TEST_F(EnemyTest, TheCubeDrivingIntoAnEnemyOnClaimedGroundLoses) {
  Start(11, 11, {}, Stage({Monster(5, 5)}));
  Enter({{5, 2}, {5, 3}, {5, 4}});
  Player()->EndDrawing();  // column 5 up to the enemy is claimed
  ASSERT_FALSE(level->IsGameOver());
  Run(0.2);
  EXPECT_FALSE(level->IsGameOver()) << "standing next to it is safe";
  Player()->GridChanged({5, 1});  // back at the start, resting on claimed ground
  // Reporting a cell does not move the body, so the body is placed separately.
  Player()->PhysicsBody()->SetPosition({5, 1, 1.8f});
  Player()->TakeAction(Direction::Top);
  // Set by hand in place of real input. The way up to the enemy is all claimed, so no open trail
  // can cause the loss.
  Player()->IsMoving = true;
  const double lost = RunUntil([&] { return level->IsGameOver(); }, 1.0);
  ASSERT_GT(lost, 0.0);
  EXPECT_FALSE(Player()->IsDrawing) << "it never left claimed ground";
}

struct Ripple {
  int count;
  // Seconds between explosions; the first one also comes a full gap after the start.
  double gap;
};

class EnemyRippleTest : public EnemyTest, public ::testing::WithParamInterface<Ripple> {};

TEST_P(EnemyRippleTest, MarkedEnemiesExplodeBottomRowFirstAtMostEightTenthsOfASecondInAll) {
  const Ripple c = GetParam();
  std::vector<std::string> monsters;
  // Made top row first, so the order of explosion differs from the order of creation.
  std::string list;
  // Five to a row from column 2: enemy 0 is at (2, 9), enemy 5 at (2, 8), and 20 enemies fill rows
  // 9 down to 6.
  for (int i = 0; i < c.count; ++i) list += (list.empty() ? "" : ", ") + Monster(2 + i % 5, 9 - i / 5);
  Start(11, 11, {}, R"({"MonsterConfigs": [)" + list + "]}");
  // A copy, because StartExplosion empties the level's own list.
  std::vector<EnemyActor*> enemies = level->Enemies();
  for (EnemyActor* e : enemies) e->IsExploded = true;
  level->StartExplosion();
  EXPECT_TRUE(level->Enemies().empty()) << "marked enemies stop counting at once";
  std::vector<std::pair<double, float>> bangs;  // time, row
  for (double t = 0; t < 1.0; t += kDt) {
    tw.Step(1, kDt);
    for (EnemyActor*& e : enemies) {
      // A hidden body is the sign of the explosion. Clearing the entry through the reference
      // records each enemy once.
      if (e && !e->BodyRenderer->Enabled()) {
        bangs.emplace_back(t + kDt, e->GetTransform().Position().y);
        e = nullptr;
      }
    }
  }
  ASSERT_EQ(bangs.size(), std::size_t(c.count));
  for (std::size_t i = 0; i < bangs.size(); ++i) {
    // The tolerance is just under two steps of 1/120 s.
    EXPECT_NEAR(bangs[i].first, c.gap * double(i + 1), 0.015) << "enemy " << i;
    if (i > 0) {
      // Equal rows are allowed, since up to five enemies share one.
      EXPECT_LE(bangs[i - 1].second, bangs[i].second) << "lowest first";
    }
  }
}

// Twenty enemies share 0.8 s, 0.04 s each. Three keep a gap of 0.8 / 15, about 0.053 s, and are
// done after 0.16 s.
INSTANTIATE_TEST_SUITE_P(FewAndMany, EnemyRippleTest, ::testing::Values(Ripple{3, 0.8 / 15}, Ripple{20, 0.04}));

TEST_F(EnemyTest, ClearingAroundTheCubeMarksOnlyTheEnemiesNextToIt) {
  // Seen from the cube on (5, 1), the enemies are 1, 1.41 and 2.83 cells away.
  Start(11, 11, {}, Stage({Monster(5, 2), Monster(6, 2), Monster(7, 3)}));
  level->ClearEnemiesAroundMe();
  EXPECT_TRUE(Enemy(0)->IsExploded);
  EXPECT_FALSE(Enemy(1)->IsExploded) << "1.41 from the cube's cell";
  EXPECT_FALSE(Enemy(2)->IsExploded);
  EXPECT_FALSE(Enemy(0)->CheckIfCornered(level->CellAt(5, 2), 1.0f)) << "marked once only";
}

}  // namespace
