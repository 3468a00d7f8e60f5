/*
 * Drives an enemy from reuse to its return to the pool. AddMoveAction builds a looping tween as
 * the patrol, and trigger contacts decide the outcome: the open trail or a ramming cube ends the
 * game through the controller, claimed ground starts the destruction routine. That routine stops
 * the patrol, removes the enemy from the controller, shows the effect and despawns the object. Two
 * flags guide this: destroying admits one routine per use, and IsExploded turns off contacts.
 */
#include "game/level/EnemyActor.h"

#include <cmath>
#include <cstdlib>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PoolManager.h"
#include "game/level/LevelController.h"
#include "game/level/PlayerActor.h"
#include "services/audio/AudioManager.h"

namespace huebox {

void EnemyActor::OnAwake() {
  CellActor::OnAwake();
  physicsBody = GetSceneObject().GetComponent<engine::Rigidbody>();
  engine::Transform& t = GetTransform();
  // The texture is drawn by the first child, so the child order of the template matters; without
  // children EnableTex does nothing.
  if (t.ChildCount() > 0) texRenderer = t.GetChild(0)->GetSceneObject().GetComponent<engine::Renderer>();
}

void EnemyActor::OnReuse() {
  CellActor::OnReuse();
  // A patrol from the last use would keep moving the enemy along its old path.
  StopPatrol();
  IsExploded = false;
  destroying = false;
  GetTransform().SetLocalScale(glm::vec3(0.96f));
  if (controller) {
    SetBodyMaterial(controller->MaterialForMonster(this));
    controller->TouchMonsterTexture(this);
  }
}

void EnemyActor::StopPatrol() {
  if (moveSequence.IsActive()) moveSequence.Kill();
  moveSequence = {};
}

// The legs are measured from where the enemy stands at the call, so it must be placed first. The
// settings are recorded even when no patrol starts.
void EnemyActor::AddMoveAction(MoveDirections dir, float moveSpeed, std::int32_t firstOffset,
                               std::int32_t secondOffset) {
  MoveDirection = dir;
  Speed = moveSpeed;
  FirstOffset = firstOffset;
  SecondOffset = secondOffset;
  if (dir == MoveDirections::NONE || (controller && !controller->AllowMove())) return;
  // Written as a negation so that NaN is refused along with zero and negative speeds; the speed is
  // a divisor below.
  if (!(moveSpeed > 0.0f) || (firstOffset == 0 && secondOffset == 0)) return;
  engine::Transform& t = GetTransform();
  const bool alongRow = dir == MoveDirections::LEFT_RIGHT;
  const float g = alongRow ? t.LocalPosition().x : t.LocalPosition().y;
  auto leg = [&](float to, std::int32_t length) {
    const float duration = float(std::abs(length)) / moveSpeed;
    auto tween = alongRow ? engine::Tweens::MoveLocalX(t, to, duration) : engine::Tweens::MoveLocalY(t, to, duration);
    return tween.SetEase(engine::Ease::Linear);
  };
  // From x = 5 with offsets 3 and -2 at speed 2, it goes to 8 and back in 1.5 s each way, then to
  // 3 and back in 1 s each way, a loop of 5 s.
  moveSequence = engine::Tweens::CreateSequence();
  moveSequence.Append(leg(g + float(firstOffset), firstOffset))
      .Append(leg(g, firstOffset))
      .Append(leg(g + float(secondOffset), secondOffset))
      .Append(leg(g, secondOffset));
  // The last leg ends at the starting point, so restarting causes no visible jump.
  moveSequence.SetLoops(-1, engine::LoopType::Restart);
  moveSequence.SetLink(&GetSceneObject());
}

void EnemyActor::Pause() {
  CellActor::Pause();
  if (moveSequence.IsActive()) moveSequence.Pause();
}

void EnemyActor::Resume() {
  if (moveSequence.IsActive()) moveSequence.Resume();
  CellActor::Resume();
}

void EnemyActor::HandleSkinChangedEvent(TamberGameFramework::BaseEvent& /*evt*/) {
  if (controller) SetBodyMaterial(controller->MaterialForMonster(this));
}

void EnemyActor::EnableTex(bool enable, const engine::MaterialPtr& m) {
  if (!texRenderer) return;
  texRenderer->SetEnabled(enable);
  if (enable && m) texRenderer->SetSharedMaterial(m);
}

bool EnemyActor::CheckIfCornered(const CellActor* cell, float dist) {
  if (IsExploded || !cell) return false;
  const glm::vec3 a = GetTransform().Position();
  const glm::vec3 b = cell->GetTransform().Position();
  // A distance of exactly dist counts as too far.
  if (glm::length(glm::vec2(a.x - b.x, a.y - b.y)) >= dist) return false;
  // Marking here makes a second call return false, so one enemy is not counted for two cells, and
  // contacts are ignored from now on.
  IsExploded = true;
  return true;
}

bool EnemyActor::IsRammedBy(const CellActor& cube) const {
  const engine::Rigidbody* body = cube.PhysicsBody();
  if (!body) return false;
  const glm::vec3 v = body->Velocity();
  const glm::vec2 velocity(v.x, v.y);
  const float speed = glm::length(velocity);
  // Also keeps the division by speed below away from zero.
  if (speed < kMinRamSpeed) return false;
  const glm::vec3 from = cube.GetTransform().Position();
  const glm::vec3 to = GetTransform().Position();
  const glm::vec2 towards(to.x - from.x, to.y - from.y);
  const float distance = glm::length(towards);
  if (distance <= 0.0f) return true;  // the cube is on top of it, moving
  // The dot product of two unit vectors is the cosine of the angle between them; 0.9 allows about
  // 26 degrees to either side.
  return glm::dot(towards / distance, velocity / speed) >= kHeadOnCosine;
}

void EnemyActor::OnTriggerEnter(engine::Collider& other) {
  if (IsExploded || !controller) return;
  engine::SceneObject& object = other.GetSceneObject();
  if (object.Tag() == "Player") {
    const auto* cube = object.GetComponent<PlayerActor>();
    if (!cube) return;
    // With no trail open, touching the cube is harmless unless the cube itself is moving at the
    // enemy, so an enemy that drifts into a resting cube does not end the game.
    if (cube->IsDrawing || IsRammedBy(*cube)) controller->GameOver();
    return;
  }
  if (object.Tag() == "Cell") {
    const auto* cell = object.GetComponent<CellActor>();
    if (!cell) return;
    // Tested before IsDrawn because a cell can carry both flags, and the open trail must win.
    if (cell->IsDrawing) {
      controller->GameOver();
    } else if (cell->IsDrawn) {
      Explode(0.0f);
    }
  }
}

void EnemyActor::Explode(float delay) {
  if (destroying) return;
  // Set at once, while IsExploded may follow only after the delay, so a second contact in between
  // cannot start another routine.
  destroying = true;
  StartRoutine(DestroyCoroutine(delay), "DestroyCoroutine");
}

engine::Routine EnemyActor::DestroyCoroutine(float delay) {
  StopPatrol();
  co_await engine::WaitForSeconds{delay};
  IsExploded = true;
  if (controller) {
    controller->RemoveEnemy(this);
    if (LevelServices* scene = controller->ParentScene()) {
      const glm::vec3 p = GetTransform().Position();
      // The effect takes the enemy's current body material, so its pieces match the enemy's look.
      if (auto* fx = scene->CreateMonsterFx({p.x, p.y, p.z - 1.0f}))
        fx->ChangeRenderMaterial(BodyRenderer ? BodyRenderer->SharedMaterial() : nullptr);
    }
  }
  PlaySfx("bomb");
  ShowBody(false);
  EnableTex(false, nullptr);
  // The object stays active but hidden for 0.8 s before it goes back to the pool; OnReuse shows
  // the body again.
  co_await engine::WaitForSeconds{0.8f};
  TamberGameFramework::PoolManager::Get()->Despawn(&GetSceneObject());
}

void EnemyActor::PlaySfx(const std::string& soundName) {
  if (auto* audio = TamberGameFramework::AudioManager::Get()) audio->PlaySfx(soundName);
}

}  // namespace huebox
