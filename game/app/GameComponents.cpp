#include "game/app/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderComponents.h"
#include "framework/core/PoolableParticleEffect.h"
#include "game/app/CameraAdjuster.h"
#include "game/app/GameScene.h"
#include "game/app/lighting/LightEffectBreath.h"
#include "game/app/lighting/LightingLayer.h"
#include "game/level/FillActor.h"
#include "game/level/PlayerActor.h"

namespace Huebox {

namespace {

template <class T>
void RegisterOnce(const char* name) {
  if (!engine::ComponentRegistry::Has(name)) engine::ComponentRegistry::Register<T>(name);
}

}  // namespace

void RegisterGameComponents() {
  // The darkness overlay of dark levels has a layer and a camera of its own.
  if (engine::Layers::NameToLayer(kLightingLayerName) < 0) engine::Layers::Define(kLightingLayer, kLightingLayerName);
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  RegisterOnce<TamberGameFramework::PoolableParticleEffect>("PoolableParticleEffect");
  RegisterOnce<TamberGameFramework::LightingLayer>("LightingLayer");
  RegisterOnce<TamberGameFramework::LightEffectBreath>("LightEffectBreath");
  RegisterOnce<CameraAdjuster>("CameraAdjuster");
  RegisterOnce<GameScene>("GameScene");
  RegisterOnce<FillActor>("FillActor");
  RegisterOnce<WallActor>("WallActor");
  RegisterOnce<PlayerActor>("PlayerActor");
}

}  // namespace Huebox
