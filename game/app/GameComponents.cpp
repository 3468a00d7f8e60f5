#include "game/app/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderComponents.h"
#include "framework/core/PoolableParticleEffect.h"
#include "framework/core/PoolableSceneObject.h"
#include "game/app/HueboxApp.h"

namespace Huebox {

void RegisterGameComponents() {
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine::ComponentRegistry::Register<TamberGameFramework::PoolableSceneObject>("PoolableSceneObject");
  engine::ComponentRegistry::Register<TamberGameFramework::PoolableParticleEffect>("PoolableParticleEffect");
  engine::ComponentRegistry::Register<HueboxApp>("HueboxApp");
}

}  // namespace Huebox
