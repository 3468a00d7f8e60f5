/*
 * Keeps one cell's editable profile in public fields and brings the object's look in line with it.
 * Update runs Refresh, which compares kind and light with the pair last shown and touches material
 * and depth only on a difference. Bind, OnAwake and OnBecameEnable set oldType to -1 so that the
 * next Refresh shows the object again.
 */
#include "game/editor/EditorProfile.h"

#include "engine/core/World.h"
#include "game/level/LevelController.h"

namespace huebox {

engine::Color EditorProfile::ColorFor(eActorTypes type, bool lightSource) {
  // Light takes precedence over kind, so a lit monster is yellow, not red.
  if (lightSource) return {1.0f, 0.92f, 0.016f, 1.0f};
  switch (type) {
    case eActorTypes::MONSTER: return {1.0f, 0.0f, 0.0f, 1.0f};
    case eActorTypes::OBSTACLE: return {0.0f, 1.0f, 0.0f, 1.0f};
    default: return kCellGrey;
  }
}

CellProfile EditorProfile::Profile() const {
  return {ActorType, MoveDirection, Speed, FirstOffset, SecondOffset, LightSource};
}

void EditorProfile::SetProfile(const CellProfile& p) {
  ActorType = p.ActorType;
  MoveDirection = p.MoveDirection;
  Speed = p.Speed;
  FirstOffset = p.FirstOffset;
  SecondOffset = p.SecondOffset;
  LightSource = p.LightSource;
}

void EditorProfile::Bind(LevelController* controller) {
  lc = engine::WeakRef<LevelController>(controller);
  oldType = -1;  // shown afresh with the owner's materials
}

void EditorProfile::OnAwake() {
  oldType = -1;
  r = GetSceneObject().GetComponent<engine::Renderer>();
}

void EditorProfile::OnBecameEnable() {
  auto* world = engine::World::CurrentOrNull();
  lc = engine::WeakRef<LevelController>(world ? world->FindObjectOfType<LevelController>() : nullptr);
  MoveDirection = MoveDirections::NONE;
  oldType = -1;
  isLightSource = false;
}

void EditorProfile::Refresh() {
  // Patrol axis, offsets and speed have no part in the look, so changing them alone ends here.
  if (int(ActorType) == oldType && LightSource == isLightSource) return;
  const engine::Color color = ColorFor(ActorType, LightSource);
  oldType = int(ActorType);
  isLightSource = LightSource;
  LevelController* controller = lc.Get();
  if (r && controller) r->SetSharedMaterial(controller->MaterialFromColor(color, true));
  engine::Transform& node = GetTransform();
  glm::vec3 p = node.LocalPosition();
  // Only the depth is replaced; x and y stay where the grid put the object.
  p.z = ActorType == eActorTypes::NONE ? kEmptyDepth : kActorDepth;
  node.SetLocalPosition(p);
}

}  // namespace huebox
