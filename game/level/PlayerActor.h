// The player's cube. It slides along a row or a column at a steady speed and
// takes a swiped direction the next time it passes a cell centre; off claimed
// ground it draws a trail and speeds up, and closing the trail (back on
// claimed ground or against a wall) claims the trail and the regions it cuts
// off. Input is read each frame, the body is driven each physics step.
//
// Besides the touch, a desktop steers with the mouse (the left button is the
// touch, evaluated every frame while it is held) and with the arrow keys or
// W, A, S, D, each of which acts as a swipe in its direction.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/WeakRef.h"
#include "engine/physics/Collision.h"
#include "framework/ui/UIManager.h"
#include "game/level/CellActor.h"

namespace huebox {

class PlayerActor : public CellActor {
 public:
  // The cells are the controller's, pooled: the cube holds them weakly.
  std::vector<engine::WeakRef<CellActor>> PlayerCells;
  std::vector<engine::WeakRef<CellActor>> DrawnCells;
  bool IsMoving = false;
  float TimeSpentOutside = 0.0f;
  Direction MovingDirection = Direction::Top;
  Direction DirectionAfterGridChange = Direction::Top;
  float MovingSpeed = 7.0f;
  bool IsInputDisabled = false;
  float InputSens = 0.04f;

  void CheckLight() override;
  void OnReuse() override;
  engine::MaterialPtr GetBombMaterial() override;
  void Place(int x, int y) override;
  void HandleSkinChangedEvent(TamberGameFramework::BaseEvent& evt) override;
  // Hides the cube behind its explosion effect and sound.
  void Explode(float delay) override;
  // Back at the restore point with the open trail wiped, waiting for a swipe.
  void Revive();
  // The level ended either way: swipes are ignored and the cube comes to rest.
  void Halt() {
    IsInputDisabled = true;
    IsMoving = false;
  }

  void AddCellToPlayer(CellActor* cell);
  void StartDrawing() { IsDrawing = true; }
  void DrawCell(huebox::GridPosition position);
  using CellActor::DrawCell;
  void EndDrawing();
  void CalculateAreas();
  void TakeAction(Direction direction);
  void ProcessInput();
  void Move();
  void MovementChange() { MovingDirection = DirectionAfterGridChange; }
  void GridChanged(huebox::GridPosition grid);
  // The speed rule for one frame of dt seconds.
  void UpdateSpeed(float dt);

  const std::optional<huebox::GridPosition>& StartPoint() const { return startPt; }
  float DefaultSpeed() const { return defaultSpeed; }

 protected:
  void OnAwake() override;
  void Update() override;
  void FixedUpdate() override { Move(); }
  void OnCollisionEnter(const engine::Collision& collision) override;
  // Plays a sound effect through the audio manager.
  virtual void PlaySfx(const std::string& soundName);
  // Asks the device for its short vibration (when the player allows it).
  void Vibrate();

 private:
  void Evaluate(glm::vec2 point);
  TamberGameFramework::UIManager* Ui();
  // The touch is over an interface element or an ad, whichever system draws it.
  bool TouchIsOnUI();
  // The scene reports something over the play area (a popup, a card, an ad).
  bool UICoversGame();
  float BodySpeed() const;
  // Input waits until the level's camera has framed the board.
  bool BoardFramed();

  float defaultSpeed = 7.0f;
  glm::vec2 lastMoveClickPos{0.0f};
  // The touch in progress began over the play area with the game uncovered;
  // a swipe that starts anywhere else is dropped as a whole.
  bool swipeFromPlayArea = false;
  std::optional<huebox::GridPosition> startPt;
  engine::WeakRef<TamberGameFramework::UIManager> ui;
};

}  // namespace huebox
