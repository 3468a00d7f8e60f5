// Everything that exists for one attempt at one level: the grid of cells, the
// walls around it, the background, the player's cube and the bookkeeping of
// claimed cells. The game scene makes one per attempt; subclasses choose the
// level (configItem) before the set-up runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Prefab.h"
#include "engine/core/WeakRef.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "framework/core/MonoExtension.h"
#include "game/app/GameScene.h"
#include "game/level/LevelConfig.h"
#include "game/level/SharedTypes.h"

namespace Huebox {

class CellActor;
class EnemyActor;
class PlayerActor;
class GameScene;

class LevelController : public TamberGameFramework::MonoExtension {
 public:
  static constexpr const char* kObjectsBundle = "xx.assetbundle";

  PlayerActor* ControlPlayer = nullptr;
  // [x][y]; null at border and obstacle positions.
  std::vector<std::vector<CellActor*>> CellMap;
  std::vector<CellActor*> CellActors;
  std::vector<EnemyActor*> EnemyActors;
  float SpeedMaxMultiplier = 2.0f;
  float SpeedMaxTime = 4.0f;
  float PlayerSpeed = 7.0f;
  glm::ivec2 Dimensions{0, 0};

  GameScene* ParentScene() const { return parentScene.Get(); }
  void SetParentScene(GameScene* scene);

  virtual std::string ExtraId() const { return configItem.StageName; }
  virtual bool AllowMove() const { return true; }
  virtual std::string LevelIdKey() const { return "level_id"; }
  virtual void OnInit();
  virtual void Cleanup();
  // The stage description: enemies, obstacle walls, extraConfig and the
  // enemies' ranges. Stage loading fills this in; the base level has none.
  virtual void LoadExtra(const std::string& id);
  virtual engine::MaterialPtr MaterialFromColor(const engine::Color& c, bool withLight);
  virtual engine::MaterialPtr MaterialForMonster(EnemyActor* monster);
  // Returns false when the level had already been won.
  virtual bool GameWin();
  // Ends the attempt: the cube stops and takes no more input.
  virtual void GameOver();
  // Explodes the enemies marked during the last claims; none without enemies.
  virtual void StartExplosion() {}
  // The enemy check of a newly claimed cell; nothing without enemies.
  virtual void CellIsDrawn(CellActor* cell);

  void ChangeState(GameStates value);
  GameStates State() const { return state; }
  void OnPlayerAction();
  CellActor* GetCellNeighbour(const CellActor* cell, Direction direction) const;
  CellActor* CellAt(int x, int y) const;
  bool HasWall(int x, int y) const;
  float GetDrawnPercentage() const;
  float GetMovingPercentage() const;
  const LevelConfigItem& ConfigItem() const { return configItem; }
  void SetConfigItem(const LevelConfigItem& item) { configItem = item; }
  bool IsGameEnded() const { return isGameEnded; }
  bool IsGameOver() const { return isGameOver; }
  const std::vector<engine::SceneObject*>& Walls() const { return walls; }
  engine::SceneObject* Background() const { return quad; }

 protected:
  void OnStart() override;
  engine::SceneObject* CreateWall(const engine::PrefabPtr& wall, float x, float y, float xScale, float yScale);
  engine::PrefabPtr LoadTemplate(const std::string& name) const;

  glm::ivec2 xRange{0, 0};
  glm::ivec2 yRange{0, 0};
  float startX = 0.0f;
  float startY = 0.0f;
  float cellSize = 1.0f;
  float halfCellSize = 0.5f;
  LevelConfigItem configItem;
  // Obstacle cells of the stage description; stage loading fills it.
  std::vector<Huebox::GridPosition> obstacles;
  std::vector<engine::SceneObject*> walls;
  std::vector<engine::SceneObject*> dynWalls;
  engine::SceneObject* quad = nullptr;
  GameStates state = GameStates::TITLE;
  bool isGameEnded = false;
  bool isGameOver = false;

 private:
  void CreateBorderWalls();
  void CreateCells();
  void CreatePlayer();

  engine::WeakRef<GameScene> parentScene;
};

}  // namespace Huebox
