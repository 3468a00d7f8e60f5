#include "game/level/FillActor.h"

#include <algorithm>

#include "engine/core/WeakRef.h"
#include "engine/tween/Tweens.h"
#include "game/level/LevelController.h"
#include "game/shared/SkinConfig.h"

namespace huebox {

void FillActor::OnReuse() {
  CellActor::OnReuse();
  if (controller) SetBodyMaterial(controller->MaterialFromColor(kOpenColor, true));
  ShowBody(false);
  engine::Transform& t = GetTransform();
  t.SetLocalScale(glm::vec3(0.94f));
  const glm::vec3 p = t.LocalPosition();
  t.SetLocalPosition({p.x, p.y, 2.4f});
}

void FillActor::HandleSkinChangedEvent(TamberGameFramework::BaseEvent& /*evt*/) {
  if (!IsDrawing && !IsDrawn) return;
  SetBodyMaterial(PlayerMaterial(IsDrawing ? 0.6f : 1.0f));
}

void FillActor::DrawCell(bool isComplete) {
  ShowBody(true);
  engine::WeakRef<FillActor> self(this);
  if (isComplete) {
    IsDrawing = false;
    IsDrawn = true;
    if (controller) SetBodyMaterial(controller->MaterialFromColor(engine::Color::White(), true));
    // The cell sinks, then takes the claimed colour; the sinking is linked to
    // the cell, so a cell destroyed meanwhile is not coloured.
    engine::Tweens::MoveLocalZ(GetTransform(), 2.0f, kClaimTime).OnComplete([self] {
      // A cell reset meanwhile (a revive) stays as it was reset.
      if (FillActor* cell = self.Get(); cell && cell->IsDrawn) cell->SetBodyMaterial(cell->PlayerMaterial(1.0f));
    });
    return;
  }
  if (IsDrawing) return;  // already shown as trail; running into it is the cube's rule
  const float speed = controller ? controller->CubeSpeed() : 0.0f;
  // The time the cube needs for 0.6 of a cell; a stopped cube colours at once.
  const float delay = speed > 0.01f ? 0.6f / speed : 0.0f;
  engine::Tweens::DelayedCall(delay, [self] {
    if (FillActor* cell = self.Get(); cell && !cell->IsDrawn && cell->IsDrawing)
      cell->SetBodyMaterial(cell->PlayerMaterial(0.6f));
  }).SetLink(&GetSceneObject());
  IsDrawing = true;
}

}  // namespace huebox
