/*
 * Turns swipes and keys into a pending direction each frame and drives the body with it each
 * physics step. TakeAction stores the direction; Move adopts it near a cell centre and calls
 * GridChanged when the cube enters another cell. There a claimed cell closes an open trail through
 * EndDrawing, while another cell extends it through DrawCell. EndDrawing finishes the trail's
 * cells, claims the regions the controller reports and publishes the progress. DrawnCells,
 * IsDrawing and the controller's grid describe the same trail, so they have to change together.
 */
#include "game/level/PlayerActor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "framework/core/PoolManager.h"
#include "framework/ui/UIManager.h"
#include "game/level/LevelController.h"
#include "game/shared/SkinConfig.h"
#include "game/shared/events/GameEvents.h"
#include "game/shared/lighting/LightEffectBreath.h"
#include "services/audio/AudioManager.h"
#include "services/device/Platform.h"

namespace huebox {

void PlayerActor::OnAwake() {
  CellActor::OnAwake();
  physicsBody = GetSceneObject().GetComponent<engine::Rigidbody>();
  InputSens = 0.04f;
}

void PlayerActor::OnReuse() {
  CellActor::OnReuse();
  DrawnCells.clear();
  PlayerCells.clear();
  // UpdateSpeed derives MovingSpeed from defaultSpeed every frame, so a lasting change of speed
  // has to go into defaultSpeed.
  defaultSpeed = MovingSpeed = controller ? controller->PlayerSpeed : 7.0f;
  IsMoving = false;
  IsDrawing = false;
  IsInputDisabled = false;
  TimeSpentOutside = 0.0f;
  ShowBody(true);
  SetBodyMaterial(PlayerMaterial(0.6f));
}

void PlayerActor::CheckLight() {
  if (!controller || !controller->ParentScene() || !LightSource) return;
  auto* layer = controller->ParentScene()->LightLayer();
  if (!layer) return;
  ls = {layer, layer->AddLightOn(&GetTransform(), 2.0f, 0, 1.0f)};
  auto* breath = GetSceneObject().AddComponent<TamberGameFramework::LightEffectBreath>();
  breath->SetLightSource(ls.Get());
  breath->Set(0.8f, 3.0f, 3.0f);
}

void PlayerActor::HandleSkinChangedEvent(TamberGameFramework::BaseEvent& /*evt*/) {
  SetBodyMaterial(PlayerMaterial(0.6f));
}

engine::MaterialPtr PlayerActor::GetBombMaterial() { return PlayerMaterial(1.0f); }

void PlayerActor::Place(int x, int y) {
  CellActor::Place(x, y);
  if (physicsBody) {
    physicsBody->SetPosition({float(x), float(y), 1.8f});
  } else {
    GetTransform().SetPosition({float(x), float(y), 1.8f});
  }
  // The starting cell is Revive's restore point until EndDrawing clears it.
  startPt = huebox::GridPosition{x, y};
  if (!controller) return;
  if (x >= 0 && y >= 0 && x < controller->Dimensions.x && y < controller->Dimensions.y) {
    if (CellActor* cell = controller->CellAt(x, y)) AddCellToPlayer(cell);
  }
}

// ---- input ----

void PlayerActor::Update() {
  ProcessInput();
  UpdateSpeed(engine::Time::DeltaTime());
}

void PlayerActor::ProcessInput() {
  engine::Input& input = engine::Input::Current();
  // Runs before the disabled check, so lifting the finger ends the swipe even while input is off.
  if (input.TouchCount() == 0) swipeFromPlayArea = false;
  if (IsInputDisabled) return;
  if (input.TouchCount() > 0) {
    // The first touch only; on a desktop the left mouse button is that touch.
    const engine::Touch& touch = input.GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
      lastMoveClickPos = touch.position;
      swipeFromPlayArea = !TouchIsOnUI() && !UICoversGame();
    } else if (swipeFromPlayArea && BoardFramed()) {
      Evaluate(touch.position);
    }
  }
  struct KeyDirection {
    engine::KeyCode key;
    Direction direction;
  };
  static constexpr KeyDirection kKeys[] = {
      {engine::KeyCode::UpArrow, Direction::Top},      {engine::KeyCode::W, Direction::Top},
      {engine::KeyCode::DownArrow, Direction::Bottom}, {engine::KeyCode::S, Direction::Bottom},
      {engine::KeyCode::LeftArrow, Direction::Left},   {engine::KeyCode::A, Direction::Left},
      {engine::KeyCode::RightArrow, Direction::Right}, {engine::KeyCode::D, Direction::Right},
  };
  // When two keys go down in one frame, the later table entry overwrites the pending direction: Up
  // and Right from a standstill give Right.
  for (const KeyDirection& k : kKeys) {
    if (!input.GetKeyDown(k.key)) continue;
    if (UICoversGame() || !BoardFramed()) return;  // the keys belong to the popup or card on top
    TakeAction(k.direction);
    IsMoving = true;
    if (IsInputDisabled) return;
  }
}

TamberGameFramework::UIManager* PlayerActor::Ui() {
  // Looked up once: a search of the whole scene every frame is the costliest
  // part of a headless frame.
  if (!ui) {
    auto* world = engine::World::CurrentOrNull();
    if (world)
      ui = engine::WeakRef<TamberGameFramework::UIManager>(world->FindObjectOfType<TamberGameFramework::UIManager>());
  }
  return ui.Get();
}

bool PlayerActor::TouchIsOnUI() {
  TamberGameFramework::UIManager* manager = Ui();
  if (manager && manager->IsTouchOnUI()) return true;
  const LevelServices* scene = controller ? controller->ParentScene() : nullptr;
  return scene && scene->IsTouchOnBanner();
}

bool PlayerActor::UICoversGame() {
  const LevelServices* scene = controller ? controller->ParentScene() : nullptr;
  return scene && scene->IsGameCovered();
}

bool PlayerActor::BoardFramed() {
  const LevelServices* scene = controller ? controller->ParentScene() : nullptr;
  // Without a scene there is no camera to wait for, so input is accepted.
  return !scene || scene->BoardFramed();
}

// Both axes are divided by the screen width, so a swipe needs the same number of pixels either
// way. With InputSens at 0.04 and a width of 1000, a move of 40 pixels is ignored and one of 41
// counts. The lower bound of 1 on the width prevents a division by zero.
void PlayerActor::Evaluate(glm::vec2 point) {
  const float width = float(std::max(1, engine::Screen::Width()));
  const float dx = (point.x - lastMoveClickPos.x) / width;
  const float dy = (point.y - lastMoveClickPos.y) / width;
  if (std::abs(dx) <= InputSens && std::abs(dy) <= InputSens) return;
  // The anchor moves to the current point, so one held drag can steer several times; the next turn
  // needs a full threshold from here.
  lastMoveClickPos = point;
  Direction direction;
  // An exact diagonal falls to the vertical branch: dx = dy = 0.05 gives Top.
  if (std::abs(dx) > std::abs(dy)) {
    direction = dx > 0.0f ? Direction::Right : Direction::Left;
  } else {
    direction = dy > 0.0f ? Direction::Top : Direction::Bottom;
  }
  TakeAction(direction);
  IsMoving = true;
}

void PlayerActor::TakeAction(Direction direction) {
  if (controller && controller->State() == GameStates::TITLE) controller->ChangeState(GameStates::GAME);
  if (IsDrawing) {
    // The normals multiply per component: Left and Right give (-1, 0), Top and Top (0, 1), but Top
    // and Left give zero. A product of zero therefore means a perpendicular turn, which is
    // accepted at full speed.
    const glm::vec2 product = Extensions::GetNormal(MovingDirection) * Extensions::GetNormal(direction);
    // The same axis: never back onto the open trail while under way.
    if (product != glm::vec2(0.0f) && BodySpeed() >= 0.1f) return;
  }
  DirectionAfterGridChange = direction;
}

// The speed rises linearly while a trail is open. With a base of 7, SpeedMaxMultiplier 2 and
// SpeedMaxTime 4, two seconds outside give t = 0.5 and a speed of 10.5; from four seconds on it
// stays at 14. A SpeedMaxTime of 0 gives the top speed at once, without dividing by zero.
void PlayerActor::UpdateSpeed(float dt) {
  if (IsDrawing) {
    TimeSpentOutside += dt;
    const float maxTime = controller ? controller->SpeedMaxTime : 4.0f;
    const float multiplier = controller ? controller->SpeedMaxMultiplier : 2.0f;
    const float t = std::clamp(maxTime > 0.0f ? TimeSpentOutside / maxTime : 1.0f, 0.0f, 1.0f);
    MovingSpeed = defaultSpeed + (defaultSpeed * multiplier - defaultSpeed) * t;
  } else {
    TimeSpentOutside = 0.0f;
    MovingSpeed = defaultSpeed;
  }
}

float PlayerActor::BodySpeed() const { return physicsBody ? glm::length(physicsBody->Velocity()) : 0.0f; }

// ---- movement ----

void PlayerActor::Move() {
  if (!physicsBody) return;
  if (!IsMoving) {
    physicsBody->SetVelocity(glm::vec3(0.0f));
    return;
  }
  glm::vec3 p = physicsBody->Position();
  float a;
  // The coordinate across the direction of travel is snapped to the nearest row or column, which
  // removes the offset a turn leaves behind: a cube that turned right at y = 3.08 is put on y = 3
  // at the next step.
  if (MovingDirection == Direction::Left || MovingDirection == Direction::Right) {
    a = p.x;
    const float row = std::round(p.y);
    if (row != p.y) physicsBody->SetPosition({p.x, row, p.z});
  } else {
    a = p.y;
    const float column = std::round(p.x);
    if (column != p.x) physicsBody->SetPosition({column, p.y, p.z});
  }
  // The fraction past a whole coordinate: 6.05 and 6.95 are both close to a cell centre and let
  // the pending direction in, while 6.5 does not. A body that is nearly still takes it anywhere,
  // so a cube stopped between centres can leave again.
  const float f = a - std::trunc(a);
  if (f < 0.1f || f > 0.9f || BodySpeed() < 0.1f) MovingDirection = DirectionAfterGridChange;
  const glm::vec2 n = Extensions::GetNormal(MovingDirection) * MovingSpeed;
  physicsBody->SetVelocity({n.x, n.y, 0.0f});
  // Read again, because the snap above may have moved the body since p was taken.
  p = physicsBody->Position();
  // The cell changes past the halfway line: from column 4, x = 4.5 reports nothing and x = 4.6
  // reports column 5.
  if (std::abs(float(GridPosition.x) - p.x) > 0.5f || std::abs(float(GridPosition.y) - p.y) > 0.5f)
    GridChanged({int(std::lround(p.x)), int(std::lround(p.y))});
}

void PlayerActor::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.Tag() != "Wall") return;
  if (IsDrawing) EndDrawing();
}

void PlayerActor::GridChanged(huebox::GridPosition grid) {
  // Has to come before GridPosition is overwritten, since it keeps the cell being left. Later grid
  // changes leave it alone until EndDrawing clears it, and Revive puts the cube back there.
  if (!startPt) startPt = GridPosition;
  GridPosition = grid;
  if (controller && controller->Grid().At(grid.x, grid.y) == CellState::Claimed) {
    if (IsDrawing) EndDrawing();
    return;
  }
  StartDrawing();
  DrawCell(grid);
}

// ---- trail and capture ----

void PlayerActor::DrawCell(huebox::GridPosition position) {
  if (!controller) return;
  const GridEntry entry = controller->Grid().Enter({position.x, position.y});
  CellActor* cell = controller->CellAt(position.x, position.y);
  // Leaving the cells ends the attempt before anything is added to DrawnCells.
  if (entry == GridEntry::NoCell || !cell) {
    controller->GameOver();
    return;
  }
  DrawnCells.push_back(cell);
  if (entry == GridEntry::Crossed) {
    controller->GameOver();  // the cube ran into its own trail
  } else if (entry == GridEntry::Extended) {
    cell->DrawCell(false);
  }
  if (controller->GetMovingPercentage() >= 1.0f) controller->GameWin();
}

void PlayerActor::EndDrawing() {
  startPt.reset();
  IsDrawing = false;
  if (controller) controller->Grid().CloseTrail();
  for (const engine::WeakRef<CellActor>& cell : DrawnCells) {
    if (!cell) continue;
    cell->DrawCell(true);
    PlayerCells.push_back(cell);
  }
  if (!DrawnCells.empty()) PlaySfx("cell_up");
  DrawnCells.clear();
  // Comes after the trail is closed in the grid and before the percentage is read, so captured
  // regions are claimed by the time the progress is sent.
  CalculateAreas();
  if (!controller) return;
  const float p = controller->GetDrawnPercentage();
  auto evt = TamberGameFramework::PoolManager::Get()->Spawn<UIGameRefreshProgressEvent>();
  evt->Progress = p;
  SendEvent(std::move(evt));
  // The negated test is also true when p is not a number, which p >= 1.0f would not be.
  if (!(p < 1.0f)) controller->GameWin();
}

void PlayerActor::Explode(float delay) {
  CellActor::Explode(delay);
  if (controller) {
    if (LevelServices* scene = controller->ParentScene()) {
      const glm::vec3 p = GetTransform().Position();
      if (auto* fx = scene->CreatePlayerFx({p.x, p.y, p.z - 1.0f})) fx->ChangeRenderMaterial(GetBombMaterial());
    }
  }
  PlaySfx("player_bomb");
  Vibrate();
}

// Relies on Halt having cleared IsMoving; if it were still true, the next Move would set the cube
// going again without a swipe.
void PlayerActor::Revive() {
  ShowBody(true);
  IsInputDisabled = false;
  // No restore point is set when the cell has not changed since the last EndDrawing; the cube then
  // goes to the centre of its current cell.
  const huebox::GridPosition p = startPt.value_or(GridPosition);
  if (physicsBody) {
    const glm::vec3 at = physicsBody->Position();
    physicsBody->SetPosition({float(p.x), float(p.y), at.z});
    physicsBody->SetVelocity(glm::vec3(0.0f));
  } else {
    const glm::vec3 at = GetTransform().Position();
    GetTransform().SetPosition({float(p.x), float(p.y), at.z});
  }
  GridPosition = p;
  for (const engine::WeakRef<CellActor>& cell : DrawnCells) {
    if (cell) cell->OnReuse();
  }
  // The list and the grid's trail are both emptied before EndDrawing, so no wiped cell is finished
  // as a claimed one and no sound plays. What that call still does is clear startPt and IsDrawing
  // and send the progress.
  DrawnCells.clear();
  if (controller) controller->Grid().DiscardTrail();
  EndDrawing();
}

void PlayerActor::Vibrate() {
  if (auto* device = TamberGameFramework::Platform::Get()) device->Vibrate();
}

void PlayerActor::PlaySfx(const std::string& soundName) {
  if (auto* audio = TamberGameFramework::AudioManager::Get()) audio->PlaySfx(soundName);
}

void PlayerActor::AddCellToPlayer(CellActor* cell) {
  if (!cell) return;
  if (controller) {
    controller->CellIsDrawn(cell);
    const GridModel& grid = controller->Grid();
    if (grid.Inside(cell->GridPosition.x, cell->GridPosition.y))
      controller->Grid().Claim(grid.Index(cell->GridPosition.x, cell->GridPosition.y));
  }
  PlayerCells.push_back(cell);
  cell->DrawCell(true);
}

void PlayerActor::CalculateAreas() {
  if (!controller) return;
  // CaptureRegions is called once, before the claims in the loop change the grid.
  for (int index : controller->CaptureRegions()) {
    const glm::ivec2 p = controller->Grid().CellOf(index);
    AddCellToPlayer(controller->CellAt(p.x, p.y));
  }
  controller->StartExplosion();
}

}  // namespace huebox
