/*
 * Holds the state shared by what stands on the grid and makes it fit for pooling. OnReuse clears
 * what the last use left, the owner then sets the controller, the cell and the light flag, and
 * CheckLight adds a light if that flag is set. Disabling takes the light away again. Renderer and
 * controller may both be missing, and the helpers then do nothing or return null.
 */
#include "game/level/CellActor.h"

#include "game/level/LevelController.h"
#include "game/shared/SkinConfig.h"
#include "game/shared/events/GameEvents.h"

namespace huebox {

std::string CellActor::ToString() const {
  return std::to_string(GridPosition.x) + " " + std::to_string(GridPosition.y);
}

void CellActor::SetController(LevelController* c) { controller = engine::WeakRef<LevelController>(c); }

LevelController* CellActor::Controller() const { return controller.Get(); }

void CellActor::OnAwake() {
  MonoExtension::OnAwake();
  BodyRenderer = GetSceneObject().GetComponent<engine::Renderer>();
  SubscribeToEvent(GameSkinChangedEvent::EVENT_NAME,
                   [this](TamberGameFramework::BaseEvent& evt) { HandleSkinChangedEvent(evt); });
}

void CellActor::OnReuse() {
  SetEnabled(true);
  IsDrawing = false;
  IsDrawn = false;
  IsVisited = false;
  // Cleared on each reuse, so an owner that wants a light must set it afterwards and then call
  // CheckLight.
  LightSource = false;
  ShowBody(true);
  ls = {};
}

void CellActor::CheckLight() {
  if (!controller || !controller->ParentScene() || !LightSource) return;
  if (auto* layer = controller->ParentScene()->LightLayer())
    ls = {layer, layer->AddLightOn(&GetTransform(), 1.2f, 0, 0.4f)};
}

void CellActor::OnBecameDisable() {
  if (controller && controller->ParentScene()) {
    // The light is removed through the layer that made it, and only while the controller and its
    // scene still exist.
    if (auto* layer = ls.Layer()) layer->RemoveLight(ls.Get());
    ls = {};
  }
  MonoExtension::OnBecameDisable();
}

engine::MaterialPtr CellActor::GetBombMaterial() { return BodyRenderer ? BodyRenderer->SharedMaterial() : nullptr; }

void CellActor::Explode(float /*delay*/) { ShowBody(false); }

void CellActor::Place(int x, int y) {
  GridPosition = {x, y};
  // One cell is one world unit: cell (3, 5) stands at x 3, y 5.
  GetTransform().SetPosition({float(x), float(y), 2.0f});
}

void CellActor::DrawCell(bool isComplete) {
  if (isComplete) {
    IsDrawing = false;
    IsDrawn = true;
  } else {
    // IsDrawn is left as it was, so a claimed cell that is drawn over carries both flags.
    IsDrawing = true;
  }
}

void CellActor::HandleSkinChangedEvent(TamberGameFramework::BaseEvent& /*evt*/) {}

engine::MaterialPtr CellActor::PlayerMaterial(float scale) const {
  LevelController* c = controller.Get();
  return c ? c->MaterialFromColor(SkinConfig::Get()->GetSkinColor(eSkinCategories::PLAYER, scale), true) : nullptr;
}

void CellActor::SetBodyMaterial(const engine::MaterialPtr& material) {
  // A null material keeps the current one, so the null from PlayerMaterial can be passed straight
  // in.
  if (BodyRenderer && material) BodyRenderer->SetSharedMaterial(material);
}

void CellActor::ShowBody(bool visible) {
  if (BodyRenderer) BodyRenderer->SetEnabled(visible);
}

}  // namespace huebox
