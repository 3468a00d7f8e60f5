/*
 * Builds one attempt at a level out of pooled objects and answers questions about its board.
 * OnInit runs a fixed sequence: stage data with enemies and obstacles, the grid model made from
 * them, the listeners, then background, walls, cells and cube. The grid holds the rules and
 * CellMap holds the actors under the same x and y, so a neighbour is found in the grid first and
 * then turned into an actor. Cleanup hands the objects back to the pool.
 */
#include "game/level/LevelController.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "framework/assets/AssetManager.h"
#include "framework/core/PoolManager.h"
#include "game/level/BoardListeners.h"
#include "game/level/CellActor.h"
#include "game/level/EnemyActor.h"
#include "game/level/FillActor.h"
#include "game/level/LevelSeed.h"
#include "game/level/PlayerActor.h"
#include "game/level/grid/Capture.h"
#include "game/shared/SkinConfig.h"
#include "game/shared/events/GameEvents.h"

namespace huebox {

using TamberGameFramework::PoolManager;

void LevelController::SetParentScene(LevelServices* scene) {
  parentScene = scene;
  // The cross-cast tells whether the services are also an engine object, whose life can be
  // watched. For other hosts ParentScene returns the plain pointer unchecked.
  auto* object = dynamic_cast<engine::Object*>(scene);
  parentSceneLife = engine::WeakRef<engine::Object>(object);
  parentSceneIsObject = object != nullptr;
}

void LevelController::OnStart() {
  MonoExtension::OnStart();
  OnInit();
}

engine::PrefabPtr LevelController::LoadTemplate(const std::string& name) const {
  return TamberGameFramework::AssetManager::Get()->LoadAsset<engine::Prefab>(name, kObjectsBundle);
}

void LevelController::OnInit() {
  SeedSharedGeneratorFor(configItem.ID);
  auto start = PoolManager::Get()->Spawn<GameStartEvent>();
  start->Level = configItem.ID;
  start->IsDark = configItem.DarkEnabled;
  SendEvent(std::move(start));

  Dimensions = {configItem.Width, configItem.Height};
  // The clamp matters because a negative size cast to size_t would ask for a huge vector. Columns
  // come first, so a lookup is CellMap[x][y].
  CellMap.assign(std::size_t(std::max(0, Dimensions.x)),
                 std::vector<CellActor*>(std::size_t(std::max(0, Dimensions.y)), nullptr));
  // Must precede BuildGrid and CreateCells: it fills the obstacle list that the grid takes in, and
  // cells are left out where the grid reports an obstacle.
  LoadExtra(ExtraId());
  BuildGrid();
  if (const auto* listeners = GetSceneObject().GetWorld().GetSystem<BoardListeners>()) listeners->Tell(*this);

  if (auto background = LoadTemplate("Objects/Background")) {
    quad = PoolManager::Get()->Spawn(background, &GetTransform());
    if (quad) {
      const float w = float(Dimensions.x);
      const float h = float(Dimensions.y);
      quad->GetTransform().SetLocalScale({w, h, 0.1f});
      // Cells are centred on whole numbers, so 13 columns span 0 to 12 and the middle is 6. Depth
      // 2.55 keeps the background behind the open cells at 2.4.
      quad->GetTransform().SetLocalPosition({(w - 1.0f) * 0.5f, (h - 1.0f) * 0.5f, 2.55f});
      if (auto* r = quad->GetComponent<engine::Renderer>()) {
        if (r->SharedMaterial()) r->GetMaterial()->SetMainTextureScale({w, h});
      }
    }
  }
  CreateBorderWalls();
  CreateCells();
  CreatePlayer();
}

void LevelController::BuildGrid() {
  // Edits a copy, since the loaded stage is shared and const. Without a stage the grid starts from
  // an empty description.
  StageConfig stage = extraConfig ? *extraConfig : StageConfig{};
  for (const huebox::GridPosition& p : obstacles) {
    // SpawnObstacles has already listed the stage's own obstacles, so without this check they
    // would be entered twice.
    if (!std::any_of(stage.ObstacleConfigs.begin(), stage.ObstacleConfigs.end(),
                     [&](const ObstacleConfig& o) { return o.X == p.x && o.Y == p.y; }))
      stage.ObstacleConfigs.push_back({p.x, p.y, false});
  }
  grid = GridModel(Dimensions.x, Dimensions.y, std::move(stage));
}

std::vector<int> LevelController::CaptureRegions() {
  // The qualified name is needed: a plain CaptureRegions would find this method instead of the
  // free function.
  return huebox::CaptureRegions(
      grid, [](int count) { return engine::Random::Range(0, count); }, regionSearch);
}

engine::SceneObject* LevelController::CreateWall(const engine::PrefabPtr& wall, float x, float y, float xScale,
                                                 float yScale) {
  if (!wall) return nullptr;
  engine::SceneObject* object = PoolManager::Get()->Spawn(wall, &GetTransform());
  if (!object) return nullptr;
  object->GetTransform().SetLocalPosition({x, y, 2.0f});
  object->GetTransform().SetLocalScale({xScale, yScale, 1.0f});
  if (auto* actor = object->GetComponent<WallActor>()) {
    actor->SetController(this);
    actor->OnReuse();
  }
  // Recorded even without a WallActor, because Cleanup returns walls to the pool through this
  // list.
  walls.push_back(object);
  return object;
}

void LevelController::CreateBorderWalls() {
  const engine::PrefabPtr wall = LoadTemplate("Objects/Wall");
  const float w = float(Dimensions.x);
  const float h = float(Dimensions.y);
  const float c = cellSize;
  // On a 13 x 13 board the side walls stand at x 0 and 12, centred on y 6 and 13 high. They fill
  // the outer columns that CreateCells leaves empty.
  CreateWall(wall, 0.0f, startY + h * 0.5f - 0.5f, 1.0f, c * h);
  CreateWall(wall, startX + c * w - 1.0f, startY + h * 0.5f - 0.5f, 1.0f, c * h);
  CreateWall(wall, w * 0.5f - 0.5f, startY + c * h - 1.0f, c * w, 1.0f);
  CreateWall(wall, w * 0.5f - 0.5f, startY, c * w, 1.0f);
  // A block below the board. Its centre is y = 0 - 1 - 10 + 0.5 = -10.5, so with a one-unit
  // template its top edge lies at -0.5, flush with the bottom wall.
  CreateWall(wall, w * 0.5f - 0.5f, startY - c - 10.0f + 0.5f, 20.0f, 20.0f);
}

void LevelController::CreateCells() {
  const engine::PrefabPtr cellTemplate = LoadTemplate("Objects/Cell");
  if (!cellTemplate) return;
  PoolManager* pool = PoolManager::Get();  // looked up once for the hundreds of cells
  for (int col = 0; col < Dimensions.x; ++col) {
    for (int row = 0; row < Dimensions.y; ++row) {
      // The outer ring belongs to the border walls, so 13 x 13 gives at most 11 x 11 = 121 cells.
      if (col == 0 || row == 0 || col == Dimensions.x - 1 || row == Dimensions.y - 1) continue;
      // The cast cuts off the half: column 3 gives 3.5, then 3. CellMap is filled by column and
      // row but read by grid position, so the two must agree, as they do with start 0 and cell
      // size 1.
      const int x = int(startX + halfCellSize + cellSize * float(col));
      const int y = int(startY + halfCellSize + cellSize * float(row));
      if (HasWall(x, y)) continue;
      // Made where it goes, so the physics files it there once.
      engine::SceneObject* object =
          pool->Spawn(cellTemplate, {float(x), float(y), 2.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &GetTransform(), true);
      auto* cell = object ? object->GetComponent<FillActor>() : nullptr;
      if (!cell) {
        engine::Debug::LogError("#LevelController::CreateCells, the cell template has no FillActor");
        return;
      }
      // The controller comes before OnReuse, which takes the open colour from it and skips the
      // colouring without one. OnReuse also keeps the x and y it finds and changes only the depth.
      cell->SetController(this);
      cell->Place(x, y);
      cell->OnReuse();
      CellActors.push_back(cell);
      CellMap[std::size_t(col)][std::size_t(row)] = cell;
    }
  }
}

void LevelController::CreatePlayer() {
  const engine::PrefabPtr playerTemplate = LoadTemplate("Objects/Player");
  if (!playerTemplate) return;
  engine::SceneObject* object = PoolManager::Get()->Spawn(playerTemplate);
  ControlPlayer = object ? object->GetComponent<PlayerActor>() : nullptr;
  if (!ControlPlayer) {
    engine::Debug::LogError("#LevelController::CreatePlayer, the player template has no PlayerActor");
    return;
  }
  object->GetTransform().SetParent(&GetTransform(), true);
  ControlPlayer->SetController(this);
  ControlPlayer->OnReuse();
  // The start column uses whole-number division: width 13 gives (6, 1), the row just above the
  // bottom wall.
  ControlPlayer->Place(StartCell().x, StartCell().y);
}

void LevelController::Cleanup() {
  auto* pool = PoolManager::Get();
  for (CellActor* cell : CellActors) pool->Despawn(&cell->GetSceneObject());
  CellActors.clear();
  CellActors.shrink_to_fit();
  // The map keeps its size but loses its pointers, so CellAt returns null afterwards instead of an
  // actor that is back in the pool.
  for (auto& column : CellMap) std::fill(column.begin(), column.end(), nullptr);
  for (engine::SceneObject* wall : walls) pool->Despawn(wall);
  walls.clear();
  walls.shrink_to_fit();
  // Only cleared: the obstacle walls are also in walls and were returned there, and a second
  // Despawn would return them twice.
  dynWalls.clear();
  for (EnemyActor* enemy : EnemyActors) pool->Despawn(&enemy->GetSceneObject());
  EnemyActors.clear();
  if (ControlPlayer) pool->Despawn(&ControlPlayer->GetSceneObject());
  ControlPlayer = nullptr;
  if (quad) pool->Despawn(quad);
  quad = nullptr;
}

void LevelController::LoadExtra(const std::string& id) {
  // Dimensions must be set by now, as the stage is loaded for that grid size.
  ApplyStage(StageConfig::Load(id, Dimensions.x, Dimensions.y));
}

void LevelController::ApplyStage(std::shared_ptr<const StageConfig> stage) {
  if (!stage) return;
  // Starting inverted lets the first enemy set both ends. Enemies in columns 3 and 9 give {3, 9}.
  xRange = {INT32_MAX, INT32_MIN};
  yRange = {INT32_MAX, INT32_MIN};
  for (const MonsterConfig& m : stage->MonsterConfigs) {
    xRange = {std::min(xRange.x, m.X), std::max(xRange.y, m.X)};
    yRange = {std::min(yRange.x, m.Y), std::max(yRange.y, m.Y)};
  }
  // Stored before spawning, because both spawn methods read extraConfig; the parameter is empty
  // after the move.
  extraConfig = std::move(stage);
  SpawnEnemies(LoadTemplate("Objects/Enemy"));
  SpawnObstacles(LoadTemplate("Objects/Wall"));
}

void LevelController::SpawnEnemies(const engine::PrefabPtr& enemyTemplate) {
  if (!enemyTemplate || extraConfig->MonsterConfigs.empty()) return;
  for (const MonsterConfig& m : extraConfig->MonsterConfigs) {
    engine::SceneObject* object = PoolManager::Get()->Spawn(enemyTemplate, &GetTransform());
    auto* enemy = object ? object->GetComponent<EnemyActor>() : nullptr;
    if (!enemy) {
      engine::Debug::LogError("#LevelController::LoadExtra, the enemy template has no EnemyActor");
      // Stops at the first failure, since the remaining enemies would come from the same template.
      return;
    }
    enemy->Place(m.X, m.Y);
    enemy->SetController(this);
    enemy->OnReuse();
    enemy->AddMoveAction(m.MoveDirection, m.Speed, m.FirstOffset, m.SecondOffset);
    // Written for each enemy, true or false, because a pooled object may still carry the flag of
    // an earlier use.
    enemy->LightSource = m.LightSource;
    enemy->CheckLight();
    EnemyActors.push_back(enemy);
  }
}

void LevelController::SpawnObstacles(const engine::PrefabPtr& wallTemplate) {
  if (!wallTemplate) return;
  for (const ObstacleConfig& o : extraConfig->ObstacleConfigs) {
    engine::SceneObject* object = PoolManager::Get()->Spawn(wallTemplate);
    // Only the visible block is missing then; BuildGrid still copies the obstacle from the stage.
    if (!object) continue;
    auto* wall = object->GetComponent<WallActor>();
    if (wall) wall->OnReuse();
    object->GetTransform().SetParent(&GetTransform(), false);
    object->GetTransform().SetLocalPosition({float(o.X), float(o.Y), 2.0f});
    object->GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (wall) {
      wall->GridPosition = {o.X, o.Y};
      wall->LightSource = o.LightSource;
      wall->SetController(this);
      wall->CheckLight();
    }
    // The position feeds BuildGrid, dynWalls serves ObstacleWalls, and walls is what Cleanup works
    // through.
    obstacles.push_back({o.X, o.Y});
    dynWalls.push_back(object);
    walls.push_back(object);
  }
}

void LevelController::RemoveEnemy(EnemyActor* enemy) {
  // Only takes the enemy off the list and keeps the others in order; an unknown enemy changes
  // nothing. Cleanup no longer reaches the removed one, so the caller must see to its object.
  EnemyActors.erase(std::remove(EnemyActors.begin(), EnemyActors.end(), enemy), EnemyActors.end());
}

void LevelController::TouchMonsterTexture(EnemyActor* monster) {
  if (monster) monster->EnableTex(false, nullptr);
}

void LevelController::ChangeState(GameStates value) {
  // Set before the event goes out, so a receiver that asks State() gets the new value. The event
  // is sent even if the state is unchanged.
  state = value;
  auto evt = PoolManager::Get()->Spawn<GameChangeStateEvent>();
  evt->State = value;
  SendEvent(std::move(evt));
}

void LevelController::OnPlayerAction() {
  if (state == GameStates::TITLE) ChangeState(GameStates::GAME);
}

CellActor* LevelController::CellAt(int x, int y) const {
  // The limits come from the map itself, so a lookup before OnInit has sized it gives null.
  if (x < 0 || y < 0 || x >= int(CellMap.size())) return nullptr;
  const auto& column = CellMap[std::size_t(x)];
  if (y >= int(column.size())) return nullptr;
  return column[std::size_t(y)];
}

CellActor* LevelController::GetCellNeighbour(const CellActor* cell, Direction direction) const {
  if (!cell || !grid.Inside(cell->GridPosition.x, cell->GridPosition.y)) return nullptr;
  // Any direction other than these three is treated as Right.
  const bool known = direction == Direction::Top || direction == Direction::Bottom || direction == Direction::Left;
  const int n =
      grid.Neighbour(grid.Index(cell->GridPosition.x, cell->GridPosition.y), known ? direction : Direction::Right);
  if (n < 0) return nullptr;
  const glm::ivec2 p = grid.CellOf(n);
  return CellAt(p.x, p.y);
}

bool LevelController::HasWall(int x, int y) const { return grid.HasObstacle(x, y); }

float LevelController::GetDrawnPercentage() const { return grid.DrawnShare(EnemyActors.size()); }

float LevelController::GetMovingPercentage() const { return grid.MovingShare(EnemyActors.size()); }

float LevelController::CubeSpeed() const {
  const PlayerActor* cube = ControlPlayer.Get();
  const engine::Rigidbody* body = cube ? cube->PhysicsBody() : nullptr;
  // Only the length counts: velocity (0, -7, 0) gives 7, from which a trail cell derives its
  // colouring delay of 0.6 / 7, about 0.09 s.
  return body ? glm::length(body->Velocity()) : 0.0f;
}

engine::MaterialPtr LevelController::MaterialFromColor(const engine::Color& c, bool withLight) {
  LevelServices* scene = ParentScene();
  // Callers must cope with null, which is the answer once the scene is gone.
  return scene ? scene->MaterialFromColor(c, withLight) : nullptr;
}

engine::MaterialPtr LevelController::MaterialForMonster(EnemyActor* /*monster*/) {
  return MaterialFromColor(SkinConfig::Get()->GetSkinColor(eSkinCategories::MONSTER, 1.0f), true);
}

// The limit is strict: an enemy 0.2 from the cell is marked, one at 0.3 is not.
void LevelController::CellIsDrawn(CellActor* cell) {
  // Cornering only marks an enemy; the list stays as it is meanwhile.
  for (EnemyActor* enemy : EnemyActors) enemy->CheckIfCornered(cell, 0.25f);
}

}  // namespace huebox
