// The grid of a level: cells, walls, background and cube as the set-up lays
// them out, neighbour lookup at borders and obstacles, state changes, cleanup.
#include "tests/game/level/LevelFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shared/lighting/LightEffectBreath.h"

using namespace huebox;
using namespace level_testing;

namespace {

// Each test builds a level through the fixture's Start, which configures a size and obstacle list
// and steps the world once so that the controller sets itself up, then reads the result back
// through the controller's accessors. The checks run from the grid's layout and neighbour lookup
// to state events, pooling, recolouring and the services a level calls. Tests that build a second
// level first call Cleanup, then destroy the level's object and step, so that pooled cells and the
// cube are back before the next Start.
int NonEmpty(const LevelController& c) {
  int n = 0;
  // Scans the whole grid, border ring included, where CellAt gives null. An 11 x 11 grid is asked
  // at 121 positions and yields 81 cells, so this count checks the lookup separately from the size
  // of Cells().
  for (int x = 0; x < c.Dimensions.x; ++x)
    for (int y = 0; y < c.Dimensions.y; ++y) n += c.CellAt(x, y) ? 1 : 0;
  return n;
}

TEST_F(LevelTest, EachGridSizeHoldsItsInteriorLessTheObstaclesInside) {
  struct Case {
    int w, h;
    std::vector<GridPosition> obstacles;
    int cells;
    int startColumn;
  };
  // The cell count is (w - 2) * (h - 2) less the obstacles inside the ring, and the start column
  // is w / 2 rounded down. For 17 x 25 that is 15 * 23 = 345, less three obstacles 342, with the
  // cube in column 8; {15, 23} is the last interior cell.
  const std::vector<Case> cases = {
      {11, 11, {}, 81, 5},
      {13, 13, {}, 121, 6},
      {17, 17, {}, 225, 8},
      {17, 25, {}, 345, 8},
      {11, 11, {{3, 3}, {4, 7}}, 79, 5},
      {17, 25, {{2, 2}, {8, 20}, {15, 23}}, 342, 8},
      // On the border ring there is no cell to leave out, but the wall is built.
      {13, 13, {{0, 5}, {6, 12}}, 121, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " with " << c.obstacles.size() << " obstacles");
    Start(c.w, c.h, c.obstacles);
    EXPECT_EQ(int(level->Cells().size()), c.cells);
    EXPECT_EQ(NonEmpty(*level), c.cells);
    for (auto* cell : level->Cells()) EXPECT_EQ(Cell(cell->GridPosition.x, cell->GridPosition.y), cell);
    for (const auto& p : c.obstacles) EXPECT_EQ(Cell(p.x, p.y), nullptr);
    // The five extra walls are the four borders and the large block below the grid; obstacles on
    // the border ring count as walls too.
    EXPECT_EQ(level->Walls().size(), c.obstacles.size() + 5);
    EXPECT_EQ(level->ObstacleWalls().size(), c.obstacles.size());
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->GridPosition, (GridPosition{c.startColumn, 1}));
    EXPECT_EQ(Player()->PlayerCells.size(), 1u);  // the start cell is claimed
    EXPECT_TRUE(Cell(c.startColumn, 1)->IsDrawn);
    level->Cleanup();
    engine::SceneObject::Destroy(&level->GetSceneObject());
    tw.Step();
  }
}

TEST_F(LevelTest, CellsCreatedColumnByColumnAndPlacedOnTheirCell) {
  Start(11, 11);
  EXPECT_EQ(level->Cells().front()->GridPosition, (GridPosition{1, 1}));
  // The row runs fastest: with nine interior rows, (1, 1) to (1, 9) come first and (2, 1) is the
  // tenth cell.
  EXPECT_EQ(level->Cells()[1]->GridPosition, (GridPosition{1, 2}));
  EXPECT_EQ(level->Cells().back()->GridPosition, (GridPosition{9, 9}));
  auto* open = Cell(3, 4);
  EXPECT_EQ(open->ToString(), "3 4");
  EXPECT_EQ(open->GridPosition.ToString(), "3,4");
  EXPECT_EQ(open->GetSceneObject().Tag(), "Cell");
  EXPECT_FLOAT_EQ(open->GetTransform().Position().z, 2.4f);
  EXPECT_FALSE(open->BodyRenderer->Enabled());  // unclaimed cells are hidden
  auto* trigger = open->GetSceneObject().GetComponent<engine::BoxCollider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->IsTrigger());
}

TEST_F(LevelTest, BorderWallsBackgroundAndCubeAreLaidOutAroundTheGrid) {
  Start(11, 13);
  const auto& walls = level->Walls();
  ASSERT_EQ(walls.size(), 5u);
  struct Expect {
    glm::vec3 position, scale;
  };
  // The order matters, because the loop compares by index: left, right, top, bottom, then the
  // block below. Cells are centred on whole coordinates, so 11 columns reach from -0.5 to 10.5
  // with their centre at 5. The lower block is 20 high around y = -10.5, so its top edge is at
  // -0.5, flush with the bottom wall.
  const Expect expected[] = {{{0, 6, 2}, {1, 13, 1}},
                             {{10, 6, 2}, {1, 13, 1}},
                             {{5, 12, 2}, {11, 1, 1}},
                             {{5, 0, 2}, {11, 1, 1}},
                             {{5, -10.5f, 2}, {20, 20, 1}}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(walls[i]->GetTransform().LocalPosition(), expected[i].position) << i;
    EXPECT_EQ(walls[i]->GetTransform().LocalScale(), expected[i].scale) << i;
    EXPECT_EQ(walls[i]->Tag(), "Wall");
    auto* box = walls[i]->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->IsTrigger());
  }
  ASSERT_NE(level->Background(), nullptr);
  EXPECT_EQ(level->Background()->GetTransform().LocalPosition(), glm::vec3(5, 6, 2.55f));
  EXPECT_EQ(level->Background()->GetTransform().LocalScale(), glm::vec3(11, 13, 0.1f));

  auto& cube = Player()->GetSceneObject();
  EXPECT_EQ(cube.Tag(), "Player");
  EXPECT_EQ(cube.GetTransform().Position(), glm::vec3(5, 1, 1.8f));
  auto* body = cube.GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  // The cube may move in x and y but not in depth, and the zero angular factor below keeps
  // collisions from turning it.
  EXPECT_EQ(body->LinearFactor(), glm::vec3(1, 1, 0));
  EXPECT_EQ(body->AngularFactor(), glm::vec3(0));
}

TEST_F(LevelTest, NeighboursStopAtBordersAndObstacles) {
  Start(11, 11, {{4, 4}});
  // Column 1 is the first interior column, so its left neighbour would lie on the border ring,
  // where there is no cell.
  EXPECT_EQ(level->GetCellNeighbour(Cell(1, 5), Direction::Left), nullptr);
  EXPECT_EQ(level->GetCellNeighbour(Cell(5, 9), Direction::Top), nullptr);
  EXPECT_EQ(level->GetCellNeighbour(Cell(5, 1), Direction::Bottom), nullptr);
  EXPECT_EQ(level->GetCellNeighbour(Cell(9, 5), Direction::Right), nullptr);
  EXPECT_EQ(level->GetCellNeighbour(Cell(3, 4), Direction::Right), nullptr);  // the obstacle
  EXPECT_EQ(level->GetCellNeighbour(Cell(5, 5), Direction::Top), Cell(5, 6));
  EXPECT_EQ(level->GetCellNeighbour(Cell(5, 5), Direction::Bottom), Cell(5, 4));
  EXPECT_EQ(level->GetCellNeighbour(Cell(5, 5), Direction::Left), Cell(4, 5));
  // A value cast from 7 gives the same cell as a step to the right, (6, 5), not null.
  EXPECT_EQ(level->GetCellNeighbour(Cell(5, 5), static_cast<Direction>(7)), Cell(6, 5));
  EXPECT_TRUE(level->HasWall(4, 4));
  EXPECT_FALSE(level->HasWall(4, 5));
}

TEST_F(LevelTest, ChangeStateSendsEvenWhenTheStateStaysAndStartAnnouncesTheLevel) {
  std::vector<std::pair<int, bool>> starts;
  // Subscribed before Start, since the announcement is sent while the level sets itself up and a
  // later subscription would miss it.
  receiver.SubscribeToEvent(GameStartEvent::EVENT_NAME, [&](TamberGameFramework::BaseEvent& e) {
    auto& s = static_cast<GameStartEvent&>(e);
    starts.emplace_back(s.Level, s.IsDark);
  });
  Start(11, 11);
  EXPECT_EQ(starts, (std::vector<std::pair<int, bool>>{{1, false}}));
  level->ChangeState(GameStates::GAME);
  level->ChangeState(GameStates::GAME);
  // The exact comparison also shows that the set-up itself sends no state change: the fixture has
  // been recording since SetUp and holds just these two.
  EXPECT_EQ(states, (std::vector<GameStates>{GameStates::GAME, GameStates::GAME}));
  level->OnPlayerAction();  // only from TITLE
  EXPECT_EQ(states.size(), 2u);
}

TEST_F(LevelTest, CleanupReturnsEverythingToThePoolAndANewLevelReusesIt) {
  Start(11, 11, {{3, 3}});
  // Both pointers are taken before Cleanup, which empties the cell list and clears ControlPlayer.
  // They stay usable because the objects are deactivated and kept, not destroyed.
  auto* firstCell = level->Cells().front();
  auto* cube = &Player()->GetSceneObject();
  level->Cleanup();
  EXPECT_TRUE(level->Cells().empty());
  EXPECT_TRUE(level->Walls().empty());
  EXPECT_EQ(level->ControlPlayer, nullptr);
  EXPECT_FALSE(firstCell->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(cube->ActiveSelf());
  engine::SceneObject::Destroy(&level->GetSceneObject());
  tw.Step();
  Start(11, 11);
  // The pooled cells come back reset: hidden and unclaimed, except the start.
  EXPECT_EQ(Claimed(), 1);
  // The same address shows that the cube came from the pool and was not built anew.
  EXPECT_EQ(&Player()->GetSceneObject(), cube);
}

TEST_F(LevelTest, ClaimedCellsAndTheCubeRecolourOnASkinChange) {
  Start(11, 11);
  auto* claimed = Cell(5, 1);
  tw.Step(20);  // the claim's white flash is over
  auto* skins = SkinConfig::Get();
  EXPECT_EQ(claimed->BodyRenderer->SharedMaterial()->GetColor(), skins->GetSkinColor(eSkinCategories::PLAYER, 1.0f));
  skins->ChangeIndex(eSkinCategories::PLAYER, 3);
  EXPECT_EQ(claimed->BodyRenderer->SharedMaterial()->GetColor(), skins->GetSkinColor(eSkinCategories::PLAYER, 1.0f));
  // The cube takes the same skin colour as the cells but at 0.6 instead of 1.0.
  EXPECT_EQ(Player()->BodyRenderer->SharedMaterial()->GetColor(), skins->GetSkinColor(eSkinCategories::PLAYER, 0.6f));
  // An unclaimed cell keeps its grey.
  EXPECT_EQ(Cell(2, 2)->BodyRenderer->SharedMaterial()->GetColor(), FillActor::kOpenColor);
}

TEST_F(LevelTest, ACubeThatCarriesALightGivesItBackWhenItIsReturnedToThePool) {
  auto* overlay = engine::SceneObject::Create("LightingLayer");
  overlay->AddComponent<engine::SpriteRenderer>()->SetSize({9, 16});
  auto* layer = overlay->AddComponent<TamberGameFramework::LightingLayer>();
  scene->SetLightLayer(layer);
  Start(11, 11);
  // The fixture's level is not dark, so the test marks the cube as a light source itself and asks
  // it to check again.
  Player()->LightSource = true;
  Player()->CheckLight();
  ASSERT_NE(Player()->Light(), nullptr);
  EXPECT_FLOAT_EQ(Player()->Light()->Radius, 2.0f);
  tw.Step();
  EXPECT_NEAR(Player()->Light()->Radius, 1.6f, 0.1f);  // the breathing starts at 0.8 of it
  auto* cube = &Player()->GetSceneObject();
  level->Cleanup();
  EXPECT_TRUE(layer->ActiveLights().empty());
  // The light is kept for reuse: it leaves the active list and is counted as cached.
  EXPECT_EQ(layer->CachedLightCount(), 1u);
  // Destroying a component takes effect at the end of a frame, so the breathing effect is looked
  // up only after a step.
  tw.Step();
  EXPECT_EQ(cube->GetComponent<TamberGameFramework::LightEffectBreath>(), nullptr);
}

// Services that are not a scene: a tool or a server that runs levels without one.
class PlainServices : public LevelServices {
 public:
  // Counts colour material requests only; the other services give fixed answers or do nothing.
  int materials = 0;
  engine::MaterialPtr MaterialFromColor(const engine::Color&, bool) override {
    ++materials;
    return nullptr;
  }
  engine::MaterialPtr MaterialFromTexture(const engine::TexturePtr&, std::int32_t, std::int32_t, std::int32_t,
                                          std::int32_t) override {
    return nullptr;
  }
  TamberGameFramework::PoolableParticleEffect* CreateMonsterFx(const glm::vec3&) override { return nullptr; }
  TamberGameFramework::PoolableParticleEffect* CreatePlayerFx(const glm::vec3&) override { return nullptr; }
  void FrameGrid(int, int) override {}
  TamberGameFramework::LightingLayer* LightLayer() const override { return nullptr; }
  TamberGameFramework::eDeviceQualityLevels DeviceQuality() const override {
    return TamberGameFramework::eDeviceQualityLevels::HIGH;
  }
  bool IsGameCovered() const override { return false; }
  bool IsTouchOnBanner() const override { return false; }
  bool BoardFramed() const override { return true; }
};

TEST_F(LevelTest, TheLevelAsksItsServicesAndForgetsASceneThatIsGone) {
  Start(11, 11);
  EXPECT_EQ(level->ParentScene(), scene);
  // Takes effect within the call, so the next line can check the reference without a step.
  engine::SceneObject::DestroyImmediate(&scene->GetSceneObject());
  EXPECT_EQ(level->ParentScene(), nullptr) << "the scene is held weakly";
  PlainServices plain;
  level->SetParentScene(&plain);
  level->MaterialFromColor(engine::Color::White(), true);
  // Exactly one, because the materials for the set-up were requested before these services were
  // put in place.
  EXPECT_EQ(plain.materials, 1) << "services that are not a scene are asked as well";
  // The services are a local of this test, while the level lives on until the fixture's world is
  // torn down; without this it would keep a pointer to a dead object.
  level->SetParentScene(nullptr);
}

}  // namespace
