// Base of everything that stands on the grid: grid cells, the player's cube,
// enemies and obstacle walls. It knows its cell, its renderer, the trail and
// claim flags, its owning controller and, on dark levels, its light.
#pragma once

#include <string>

#include "engine/core/WeakRef.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/core/BaseEvent.h"
#include "framework/core/MonoExtension.h"
#include "game/level/SharedTypes.h"
#include "game/shared/lighting/LightHandle.h"

namespace huebox {

class LevelController;
class BombEffect;

class CellActor : public TamberGameFramework::MonoExtension {
 public:
  huebox::GridPosition GridPosition;
  engine::Renderer* BodyRenderer = nullptr;
  bool IsDrawing = false;
  bool IsDrawn = false;
  bool IsVisited = false;
  bool LightSource = false;
  huebox::BombEffect* BombEffect = nullptr;  // optional shatter effect of the template

  engine::Rigidbody* PhysicsBody() const { return physicsBody; }
  void SetPhysicsBody(engine::Rigidbody* body) { physicsBody = body; }

  // "x y".
  virtual std::string ToString() const;
  virtual void OnRecycle() {}
  virtual void CheckLight();
  virtual void OnReuse();
  virtual void Pause() {}
  virtual void Resume() {}
  virtual engine::MaterialPtr GetBombMaterial();
  virtual void Explode(float delay);
  virtual void Place(int x, int y);
  virtual void DrawCell(bool isComplete);
  virtual void HandleSkinChangedEvent(TamberGameFramework::BaseEvent& evt);

  void SetController(LevelController* c);
  LevelController* Controller() const;
  TamberGameFramework::LightSource* Light() const { return ls.Get(); }

 protected:
  void OnAwake() override;
  void OnBecameDisable() override;
  void SetBodyMaterial(const engine::MaterialPtr& material);
  // The player's skin colour at the given shade; null without a controller.
  engine::MaterialPtr PlayerMaterial(float scale) const;
  void ShowBody(bool visible);

  engine::Rigidbody* physicsBody = nullptr;
  // Weak: a pooled actor outlives the controller that last used it.
  engine::WeakRef<LevelController> controller;
  TamberGameFramework::LightHandle ls;
};

// A solid block of the stage; nothing of its own.
class WallActor : public CellActor {};

}  // namespace huebox
