// Everything that exists for one attempt at one level: the grid of cells, the
// walls around it, the background, the player's cube and the bookkeeping of
// claimed cells. The game scene makes one per attempt; subclasses choose the
// level (configItem) before the set-up runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/core/WeakRef.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "framework/core/MonoExtension.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelServices.h"
#include "game/level/SharedTypes.h"
#include "game/level/StageConfig.h"
#include "game/level/grid/GridModel.h"
#include "game/level/grid/RegionSearch.h"

namespace huebox {

class CellActor;
class EnemyActor;
class PlayerActor;

class LevelController : public TamberGameFramework::MonoExtension {
 public:
  static constexpr const char* kObjectsBundle = "xx.assetbundle";

  // Weak: the cube is pooled and may be returned while something still looks at the level.
  engine::WeakRef<PlayerActor> ControlPlayer;
  float SpeedMaxMultiplier = 2.0f;
  float SpeedMaxTime = 4.0f;
  float PlayerSpeed = 7.0f;
  glm::ivec2 Dimensions{0, 0};

  // The hosting scene's services; null once the scene is gone.
  LevelServices* ParentScene() const { return parentSceneIsObject && !parentSceneLife ? nullptr : parentScene; }
  void SetParentScene(LevelServices* scene);

  // The cell the cube starts on. Once the grid and enemies are in place the
  // level tells its world's BoardListeners, before the cells and cube are built.
  GridPosition StartCell() const { return {(Dimensions.x - 1) / 2, 1}; }

  virtual std::string ExtraId() const { return configItem.StageName; }
  virtual bool AllowMove() const { return true; }
  virtual std::string LevelIdKey() const { return "level_id"; }
  virtual void OnInit();
  virtual void Cleanup();
  // The stage description "StageConfigs/" + id: enemies, obstacle walls,
  // extraConfig and the spread of the enemies' start cells. Runs before the
  // cells are made; without a (valid) description the level has neither.
  virtual void LoadExtra(const std::string& id);
  virtual engine::MaterialPtr MaterialFromColor(const engine::Color& c, bool withLight);
  virtual engine::MaterialPtr MaterialForMonster(EnemyActor* monster);
  // Hides the enemy's picture tile; picture levels show one instead.
  virtual void TouchMonsterTexture(EnemyActor* monster);
  void RemoveEnemy(EnemyActor* enemy);
  // Starts the win sequence; false when the level had already been won.
  virtual bool GameWin();
  // The cube explodes and the continue countdown runs; nothing once won.
  virtual void GameOver();
  // The continue: the countdown stops, the cube returns to its restore point
  // with the open trail wiped, the enemies move on and play resumes.
  void Revive();
  // Explodes the marked enemies bottom row first, at most 0.8 s in all.
  void StartExplosion();
  // Marks the enemies within 1.25 of the cube's cell.
  void ClearEnemiesAroundMe();
  // The enemy check of a newly claimed cell: enemies on it are marked.
  virtual void CellIsDrawn(CellActor* cell);

  void ChangeState(GameStates value);
  GameStates State() const { return state; }
  void OnPlayerAction();
  CellActor* GetCellNeighbour(const CellActor* cell, Direction direction) const;
  CellActor* CellAt(int x, int y) const;
  // Every cell, column by column; the live enemies.
  const std::vector<CellActor*>& Cells() const { return CellActors; }
  const std::vector<EnemyActor*>& Enemies() const { return EnemyActors; }
  bool HasWall(int x, int y) const;
  float GetDrawnPercentage() const;
  float GetMovingPercentage() const;
  // How fast the cube moves now, in cells per second; 0 without a cube.
  float CubeSpeed() const;
  // The level's rules: cells, trail, shares and stage data. The actors show it.
  GridModel& Grid() { return grid; }
  const GridModel& Grid() const { return grid; }
  // The capture rule after a trail closed, with seeds from the engine's
  // random generator: claims the regions cut off and returns their cells in
  // claim order.
  std::vector<int> CaptureRegions();
  const LevelConfigItem& ConfigItem() const { return configItem; }
  void SetConfigItem(const LevelConfigItem& item) { configItem = item; }
  bool IsGameEnded() const { return isGameEnded; }
  bool IsGameOver() const { return isGameOver; }
  const std::vector<engine::SceneObject*>& Walls() const { return walls; }
  const std::vector<engine::SceneObject*>& ObstacleWalls() const { return dynWalls; }
  const StageConfig* ExtraConfig() const { return extraConfig.get(); }
  glm::ivec2 XRange() const { return xRange; }
  glm::ivec2 YRange() const { return yRange; }
  engine::SceneObject* Background() const { return quad; }

 protected:
  void OnStart() override;

  // [x][y]; null at border and obstacle positions.
  std::vector<std::vector<CellActor*>> CellMap;
  std::vector<CellActor*> CellActors;
  std::vector<EnemyActor*> EnemyActors;
  engine::SceneObject* CreateWall(const engine::PrefabPtr& wall, float x, float y, float xScale, float yScale);
  engine::PrefabPtr LoadTemplate(const std::string& name) const;
  // Places the stage's enemies and obstacle walls; nothing for no stage.
  void ApplyStage(std::shared_ptr<const StageConfig> stage);

  // (smallest, largest) start column and row of the enemies; (largest int32,
  // smallest int32) while there are none.
  glm::ivec2 xRange{INT32_MAX, INT32_MIN};
  glm::ivec2 yRange{INT32_MAX, INT32_MIN};
  float startX = 0.0f;
  float startY = 0.0f;
  float cellSize = 1.0f;
  float halfCellSize = 0.5f;
  LevelConfigItem configItem;
  std::shared_ptr<const StageConfig> extraConfig;
  // The obstacle cells, where the grid has no cell.
  std::vector<huebox::GridPosition> obstacles;
  std::vector<engine::SceneObject*> walls;
  std::vector<engine::SceneObject*> dynWalls;
  engine::SceneObject* quad = nullptr;
  GameStates state = GameStates::TITLE;
  bool isGameEnded = false;
  // A failure is under way: a second report (two trail cells touched in one
  // step) is ignored until the revive.
  bool isGameOver = false;
  GridModel grid;

 private:
  void BuildGrid();
  void CreateBorderWalls();
  void CreateCells();
  void CreatePlayer();
  void SpawnEnemies(const engine::PrefabPtr& enemyTemplate);
  void SpawnObstacles(const engine::PrefabPtr& wallTemplate);
  engine::Routine FailedCoroutine();
  engine::Routine SuccessCoroutine();
  void StopCube();

  LevelServices* parentScene = nullptr;
  // A scene (an engine object) is held weakly; other services must outlive the level.
  engine::WeakRef<engine::Object> parentSceneLife;
  bool parentSceneIsObject = false;
  RegionSearch regionSearch;
};

}  // namespace huebox
