// Closing a trail: the trail is claimed, regions cut off from the walls are
// claimed whatever their size, and of the wall-touching regions only the
// largest stays open. Driven cell by cell, as the cube's moves report them.
#include "tests/game/level/LevelFixture.h"

using namespace huebox;
using namespace level_testing;

namespace {

std::vector<GridPosition> Column(int x, int fromY, int toY) {
  std::vector<GridPosition> cells;
  for (int y = fromY; fromY <= toY ? y <= toY : y >= toY; y += fromY <= toY ? 1 : -1) cells.push_back({x, y});
  return cells;
}
std::vector<GridPosition> Row(int y, int fromX, int toX) {
  std::vector<GridPosition> cells;
  for (int x = fromX; fromX <= toX ? x <= toX : x >= toX; x += fromX <= toX ? 1 : -1) cells.push_back({x, y});
  return cells;
}

class CaptureTest : public LevelTest {
 protected:
  void EnterAll(const std::vector<GridPosition>& cells) {
    for (const auto& p : cells) Player()->GridChanged(p);
  }
  bool Open(int x, int y) const { return !Cell(x, y)->IsDrawn; }
};

TEST_F(CaptureTest, TheSmallerOfTwoWallRegionsIsClaimedAndTheLargerStaysOpen) {
  Start(11, 7);  // 9 x 5 cells; the cube starts on (5, 1)
  // A trail up column 3 closed against the top wall: 10 cells left of it, 29 right.
  EnterAll(Column(3, 1, 5));
  Player()->EndDrawing();
  EXPECT_EQ(Claimed(), 1 + 5 + 10);
  for (int y = 1; y <= 5; ++y) {
    EXPECT_FALSE(Open(1, y));
    EXPECT_FALSE(Open(2, y));
    EXPECT_TRUE(Open(4, y));
  }
  EXPECT_EQ(Player()->PlayerCells.size(), 16u);
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_FLOAT_EQ(progress[0], 16.0f / 45.0f);
  // Visited marks are cleared on the region left open, so the next search finds it.
  for (auto* c : level->Cells()) {
    if (!c->IsDrawn) {
      EXPECT_FALSE(c->IsVisited);
    }
  }
}

TEST_F(CaptureTest, ARegionSealedFromTheWallsIsClaimedEvenWhenItIsTheLargest) {
  Start(14, 10);  // 12 x 8 cells; the cube starts on (6, 1)
  // A ring along the outer cells of rows 1 to 7 back to the start encloses
  // 10 x 5 = 50 cells that touch no wall; row 8 (12 cells) touches walls.
  std::vector<GridPosition> ring = Row(1, 7, 12);
  for (auto p : Column(12, 2, 7)) ring.push_back(p);
  for (auto p : Row(7, 11, 1)) ring.push_back(p);
  for (auto p : Column(1, 6, 1)) ring.push_back(p);
  for (auto p : Row(1, 2, 5)) ring.push_back(p);
  ring.push_back({6, 1});  // back onto the claimed start: the trail closes
  EnterAll(ring);
  EXPECT_FALSE(Player()->IsDrawing);
  EXPECT_EQ(Claimed(), 34 + 50);
  for (int x = 1; x <= 12; ++x) EXPECT_TRUE(Open(x, 8));
  EXPECT_FALSE(Open(6, 4));
  EXPECT_FALSE(level->IsGameEnded());
}

TEST_F(CaptureTest, WhenAllThatIsLeftIsSealedOffItIsClaimedAndTheLevelIsWon) {
  Start(14, 9);  // 12 x 7: the same ring leaves only the 50 cells inside
  std::vector<GridPosition> ring = Row(1, 7, 12);
  for (auto p : Column(12, 2, 7)) ring.push_back(p);
  for (auto p : Row(7, 11, 1)) ring.push_back(p);
  for (auto p : Column(1, 6, 1)) ring.push_back(p);
  for (auto p : Row(1, 2, 5)) ring.push_back(p);
  // The trail covers all but the enclosed cells: the moving share is below 1 until the end.
  EnterAll(ring);
  EXPECT_FALSE(level->IsGameEnded());
  Player()->GridChanged({6, 1});
  EXPECT_EQ(Claimed(), 84);
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(level->IsGameEnded());
  EXPECT_TRUE(Player()->IsInputDisabled);
}

TEST_F(CaptureTest, ATrailThatLeavesEverythingConnectedClaimsOnlyItself) {
  Start(11, 11);
  EnterAll({{5, 2}, {5, 3}, {6, 3}});
  Player()->EndDrawing();  // as a wall contact closes it
  EXPECT_EQ(Claimed(), 4);
  EXPECT_TRUE(Open(6, 2));
  // A hook that boxes a single cell in against the bottom wall claims that cell too:
  // it is the smaller of two wall-touching regions.
  EnterAll({{7, 3}, {7, 2}, {7, 1}});
  Player()->EndDrawing();
  EXPECT_FALSE(Open(6, 2));
  EXPECT_FALSE(Open(6, 1));
  EXPECT_EQ(Claimed(), 4 + 3 + 2);
}

TEST_F(CaptureTest, CrossingTheOpenTrailEndsTheAttemptButClaimedGroundOpensNoTrail) {
  Start(11, 11);
  EnterAll(Column(5, 2, 9));
  Player()->EndDrawing();
  const int claimed = Claimed();
  // Along the claimed column and back: no trail, nothing new.
  EnterAll(Column(5, 8, 3));
  EXPECT_FALSE(Player()->IsDrawing);
  EXPECT_TRUE(Player()->DrawnCells.empty());
  EXPECT_EQ(Claimed(), claimed);
  EXPECT_FALSE(level->IsGameOver());
  // A loop that runs into itself.
  EnterAll({{6, 3}, {7, 3}, {7, 4}, {6, 4}, {6, 3}});
  EXPECT_TRUE(level->IsGameOver());
  EXPECT_TRUE(Player()->IsInputDisabled);
}

TEST_F(CaptureTest, EnteringAPositionWithoutACellEndsTheAttempt) {
  Start(11, 11, {{5, 3}});
  Player()->GridChanged({5, 2});
  EXPECT_FALSE(level->IsGameOver());
  Player()->GridChanged({5, 3});  // the obstacle's position
  EXPECT_TRUE(level->IsGameOver());
}

TEST_F(CaptureTest, TheClaimSoundPlaysOncePerClosedTrailAndNeverForAnEmptyOne) {
  Start(11, 11);
  EnterAll({{5, 2}, {5, 3}});
  Player()->EndDrawing();
  EXPECT_EQ(Player()->sounds, (std::vector<std::string>{"cell_up"}));
  Player()->EndDrawing();  // a wall touch with no trail open
  EXPECT_EQ(Player()->sounds.size(), 1u);
  EXPECT_EQ(progress.size(), 2u);  // but the progress is reported every time
  EnterAll({{6, 3}, {6, 4}, {5, 4}});
  Player()->GridChanged({5, 3});  // back on claimed ground
  EXPECT_EQ(Player()->sounds.size(), 2u);
}

TEST_F(CaptureTest, ClaimedCellsRiseAndFlashWhiteBeforeTakingThePlayersColour) {
  Start(11, 11);
  EnterAll({{5, 2}});
  auto* trail = Cell(5, 2);
  EXPECT_TRUE(trail->IsDrawing);
  EXPECT_TRUE(trail->BodyRenderer->Enabled());
  tw.Step();  // the trail colour follows once the cube is past
  const auto* skins = SkinConfig::Get();
  EXPECT_EQ(trail->BodyRenderer->SharedMaterial()->GetColor(), skins->GetSkinColor(eSkinCategories::PLAYER, 0.6f));
  Player()->EndDrawing();
  EXPECT_EQ(trail->BodyRenderer->SharedMaterial()->GetColor(), engine::Color::White());
  tw.Step(15);  // 0.25 s
  EXPECT_EQ(trail->BodyRenderer->SharedMaterial()->GetColor(), skins->GetSkinColor(eSkinCategories::PLAYER, 1.0f));
  EXPECT_NEAR(trail->GetTransform().LocalPosition().z, 2.0f, 1e-4f);
}

}  // namespace
