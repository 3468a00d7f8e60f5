/*
 * Turns a normally built level into a set of editable cell profiles and works out which picture
 * pixel falls on which cell. Size, stage and launcher are set first; OnInit then runs the base
 * set-up, frees the start cell, and moves the settings of monsters and walls into the profiles of
 * their cells before those actors go back to the pool. For an import, ImportFromTex hands over to
 * the launcher, which calls back LoadPixels; HasPixel and GetPixel then answer from the stored
 * pixels through PixelIndex.
 */
#include "game/editor/EditorController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PoolManager.h"
#include "framework/utils/PixelReader.h"
#include "game/shared/SkinConfig.h"
#include "game/editor/DebugCellColor.h"
#include "game/editor/EditorCamera.h"
#include "game/editor/EditorLaunch.h"
#include "game/level/CellActor.h"
#include "game/level/EnemyActor.h"
#include "game/level/LevelConfig.h"
#include "game/level/PlayerActor.h"

namespace huebox {

using TamberGameFramework::PoolManager;

void EditorController::SetLauncher(EditorLaunch* l) { launcher = engine::WeakRef<EditorLaunch>(l); }

// OnInit copies both numbers into the level item, so they have to be set before it runs.
void EditorController::SetDimentions(std::int32_t w, std::int32_t h) {
  width = w;
  height = h;
}

// Once the launcher is gone the weak reference gives null and the base class supplies the
// material.
engine::MaterialPtr EditorController::MaterialFromColor(const engine::Color& c, bool withLight) {
  if (EditorLaunch* l = launcher.Get()) return l->MaterialFromColor(c, withLight);
  return LevelController::MaterialFromColor(c, withLight);
}

EditorProfile* EditorController::AddProfile(engine::SceneObject& object) {
  // A pooled object may come back with the profile of an earlier grid.
  auto* profile = object.GetComponent<EditorProfile>();
  if (!profile) profile = object.AddComponent<EditorProfile>();
  profile->Bind(this);
  return profile;
}

void EditorController::OnInit() {
  if (LevelConfig::Get()->Levels().empty()) LevelConfig::Get()->Init();
  if (SkinConfig::Get()->GetColors(eSkinCategories::MONSTER).empty()) SkinConfig::Get()->Init();
  LevelConfigItem item;
  item.Width = width;
  item.Height = height;
  item.StageName = stageName;
  SetConfigItem(item);
  LevelController::OnInit();
  // The cube marks the start; it takes no swipes in the editor.
  if (ControlPlayer) ControlPlayer->IsInputDisabled = true;
  if (engine::Camera* camera = engine::Camera::Main()) FrameGridForEditor(*camera, width, height);
  MarkStartZone();

  // The cube claims its start cell; in the editor that cell is as editable as any.
  for (CellActor* cell : CellActors) {
    if (!cell->IsDrawn && !cell->IsDrawing) continue;
    // A running tween is stopped before the reset, or it could go on changing the cell afterwards.
    engine::Tweens::Kill(&cell->GetSceneObject());
    cell->OnReuse();
  }

  // The launcher takes an empty list as the sign that the grid is not set up yet, so the list is
  // filled only here, after the base set-up.
  profiles.clear();
  for (CellActor* cell : CellActors) {
    if (auto* r = cell->GetSceneObject().GetComponent<engine::Renderer>()) r->SetEnabled(true);
    EditorProfile* profile = AddProfile(cell->GetSceneObject());
    // An empty profile comes first: a cell without an actor keeps it, and a reused cell loses what
    // an earlier grid left there.
    profile->SetProfile({});
    profiles.push_back(profile);
    const GridPosition at = cell->GridPosition;
    const auto enemy = std::find_if(EnemyActors.begin(), EnemyActors.end(),
                                    [at](const EnemyActor* e) { return e->GridPosition == at; });
    if (enemy != EnemyActors.end()) {
      // The pointer is kept because the erase makes the iterator invalid, and the fields are read
      // before the monster goes back to the pool.
      EnemyActor* monster = *enemy;
      EnemyActors.erase(enemy);
      profile->SetProfile({eActorTypes::MONSTER, monster->MoveDirection, monster->Speed, monster->FirstOffset,
                           monster->SecondOffset, monster->LightSource});
      ReturnToPool(monster->GetSceneObject());
      continue;
    }
    const auto wall = std::find_if(dynWalls.begin(), dynWalls.end(), [at](engine::SceneObject* w) {
      const glm::vec3 p = w->GetTransform().Position();
      // Wall positions are floats cut to whole cells, so a wall at (4.0, 7.0) matches cell (4, 7).
      return int(p.x) == at.x && int(p.y) == at.y;
    });
    if (wall != dynWalls.end()) {
      engine::SceneObject* object = *wall;
      const auto* actor = object->GetComponent<WallActor>();
      profile->SetProfile({eActorTypes::OBSTACLE, MoveDirections::NONE, 0.0f, 0, 0, actor && actor->LightSource});
      // The wall has to leave both lists before it is pooled, or a pointer to a pooled object
      // would stay behind.
      walls.erase(std::remove(walls.begin(), walls.end(), object), walls.end());
      dynWalls.erase(wall);
      ReturnToPool(*object);
    }
  }
}

// A stage handed over by the launcher takes the place of the one loaded by id.
void EditorController::LoadExtra(const std::string& id) {
  if (relativeStageConfig) {
    ApplyStage(relativeStageConfig);
  } else {
    LevelController::LoadExtra(id);
  }
  for (EnemyActor* monster : EnemyActors) {
    AddProfile(monster->GetSceneObject())
        ->SetProfile({eActorTypes::MONSTER, monster->MoveDirection, monster->Speed, monster->FirstOffset,
                      monster->SecondOffset, monster->LightSource});
  }
  for (engine::SceneObject* wall : dynWalls) {
    const auto* actor = wall->GetComponent<WallActor>();
    AddProfile(*wall)->SetProfile({eActorTypes::OBSTACLE, MoveDirections::NONE, 0.0f, 0, 0, actor && actor->LightSource});
  }
  // Every interior position gets a cell, obstacles' too: an obstacle is a
  // profile of its cell while it is edited.
  obstacles.clear();
}

void EditorController::ReturnToPool(engine::SceneObject& object) {
  // A pooled wall or monster must not bring an editor profile into the next level that spawns it.
  if (auto* profile = object.GetComponent<EditorProfile>()) engine::SceneObject::DestroyImmediate(profile);
  PoolManager::Get()->Despawn(&object);
}

void EditorController::MarkStartZone() {
  // The cells around the cube's start, where no actor may stand or pass.
  engine::SceneObject* zone = GetSceneObject().GetWorld().CreateObject("StartZone");
  zone->GetTransform().SetParent(&GetTransform(), false);
  // The halving is done in whole numbers, so widths 13 and 14 both give column 6.
  zone->GetTransform().SetLocalPosition({float((width - 1) / 2), 1.0f, kStartZoneDepth});
  zone->GetTransform().SetLocalScale({3.0f, 3.0f, 1.0f});
  zone->AddComponent<DebugCellColor>()->color = {0.35f, 0.55f, 1.0f, 0.22f};
}

bool EditorController::ImportFromTex(const std::string& texPath, std::int32_t mip) {
  EditorLaunch* l = launcher.Get();
  return l && l->Import(texPath, mip);
}

bool EditorController::Save(const std::string& assetName) {
  EditorLaunch* l = launcher.Get();
  return l && l->SaveTo(assetName);
}

EditorProfile* EditorController::ProfileAt(int x, int y) const {
  CellActor* cell = CellAt(x, y);
  return cell ? cell->GetSceneObject().GetComponent<EditorProfile>() : nullptr;
}

// When the file cannot be read, the pixels of an earlier load stay; a level without pixels
// replaces them with none.
bool EditorController::LoadPixels(const std::string& texPath, std::int32_t mipmap) {
  auto image = engine::LoadPng(texPath);
  if (!image) {
    engine::Debug::LogWarning("#EditorController::LoadPixels, no picture at '" + texPath + "'");
    return false;
  }
  auto* reader = TamberGameFramework::PixelReader::Create(std::make_shared<engine::Texture2D>(std::move(*image)));
  if (!reader) return false;
  pixelColors = reader->GetPixels(mipmap);
  pixelSize = {reader->GetWidth(mipmap), reader->GetHeight(mipmap)};
  // Pixels and size were taken out above, since the reader's object is needed only during this
  // call.
  engine::SceneObject::Destroy(&reader->GetSceneObject());
  if (pixelColors.empty()) pixelSize = {0, 0};
  // A 20 by 20 picture on a 13 by 13 grid starts at pixel (3, 3), so its middle is shown; a
  // picture smaller than the grid starts at 0.
  pixelStarts = {std::max(0, (pixelSize.x - width) / 2), std::max(0, (pixelSize.y - height) / 2)};
  cellStarts = targetStarts;
  return !pixelColors.empty();
}

std::optional<std::size_t> EditorController::PixelIndex(std::int32_t x, std::int32_t y) const {
  const int sx = x - cellStarts.x;
  const int sy = y - cellStarts.y;
  if (sx < 0 || sy < 0 || sx >= pixelSize.x || sy >= pixelSize.y) return std::nullopt;
  // A centred picture is cut at its own right and top edges, never wrapped
  // onto the next row.
  const int column = sx + pixelStarts.x;
  const int row = sy + pixelStarts.y;
  if (column >= pixelSize.x || row >= pixelSize.y) return std::nullopt;
  // With that 20 by 20 picture and no cell offset, cell (2, 1) takes column 5 and row 4, which is
  // index 4 * 20 + 5 = 85.
  const std::size_t index = std::size_t(row) * std::size_t(pixelSize.x) + std::size_t(column);
  if (index >= pixelColors.size() || pixelColors[index].a <= 0.0f) return std::nullopt;
  return index;
}

engine::Color EditorController::GetPixel(std::int32_t x, std::int32_t y, bool /*multiplyAlpha*/) const {
  const auto index = PixelIndex(x, y);
  return index ? pixelColors[*index] : EditorProfile::kCellGrey;
}

}  // namespace huebox
