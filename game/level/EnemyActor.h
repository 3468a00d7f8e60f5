// An enemy on the grid. It patrols its row or column back and forth on a
// looping path, passing through everything. It ends the attempt when it
// touches the open trail or the cube runs into it, explodes when it touches
// claimed ground, and ignores every contact once it is marked to explode.
#pragma once

#include <cstdint>

#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/level/CellActor.h"

namespace huebox {

class EnemyActor : public CellActor {
 public:
  // The cube must head within this cosine of the enemy to run into it.
  static constexpr float kHeadOnCosine = 0.9f;
  static constexpr float kMinRamSpeed = 0.1f;

  bool IsExploded = false;
  MoveDirections MoveDirection = MoveDirections::NONE;
  std::int32_t FirstOffset = 0;
  std::int32_t SecondOffset = 0;
  float Speed = 0.0f;

  void OnReuse() override;
  void Pause() override;
  void Resume() override;
  void Explode(float delay) override;
  void HandleSkinChangedEvent(TamberGameFramework::BaseEvent& evt) override;

  // Marks the enemy when it stands closer than dist to the cell (in the x-y
  // plane); false when it was marked already or is too far.
  bool CheckIfCornered(const CellActor* cell, float dist);
  void EnableTex(bool enable, const engine::MaterialPtr& m);
  void AddMoveAction(MoveDirections dir, float moveSpeed, std::int32_t firstOffset, std::int32_t secondOffset);

  const engine::Sequence& MoveSequence() const { return moveSequence; }
  engine::Renderer* TexRenderer() const { return texRenderer; }
  bool IsDestroying() const { return destroying; }

 protected:
  void OnAwake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  // Plays a sound effect through the audio manager.
  virtual void PlaySfx(const std::string& soundName);

 private:
  engine::Routine DestroyCoroutine(float delay);
  void StopPatrol();
  bool IsRammedBy(const CellActor& cube) const;

  engine::Sequence moveSequence;
  engine::Renderer* texRenderer = nullptr;
  // A destruction is under way: a second request (two claimed cells touched
  // before the first request marked the enemy) is ignored.
  bool destroying = false;
};

}  // namespace huebox
