/*
 * Ties component names to C++ types so that objects described in content can be built from text.
 * The engine's own groups come first, then the framework and game classes one by one, and the
 * editor's components last. One call does all of it, and it has to come before any content that
 * uses these names is loaded.
 */
#include "game/app/GameComponents.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderComponents.h"
#include "framework/core/PoolableParticleEffect.h"
#include "framework/core/PoolableSceneObject.h"
#include "framework/ui/CameraBlurEffect.h"
#include "game/app/CameraAdjuster.h"
#include "game/app/GameScene.h"
#include "game/app/HueboxApp.h"
#include "game/shared/lighting/LightEffectBreath.h"
#include "game/shared/lighting/LightingLayer.h"
#include "game/editor/EditorComponents.h"
#include "game/level/BombEffect.h"
#include "game/level/EnemyActor.h"
#include "game/level/FillActor.h"
#include "game/level/PlayerActor.h"
#include "game/showcase/FrameworkShowcase.h"
#include "services/device/FPSDisplay.h"
#include "services/device/ObjectOcclusionEffect.h"
// Last: inside the namespace its class name hides the namespace's in qualified names.
#include "game/app/Huebox.h"

namespace huebox {

// A negative answer from NameToLayer means the name is still undefined, so a repeated call does
// not define the layer again. If the name already exists, it keeps the number it has.
void RegisterGameComponents() {
  // The darkness overlay of dark levels has a layer and a camera of its own.
  if (engine::Layers::NameToLayer(kLightingLayerName) < 0) engine::Layers::Define(kLightingLayer, kLightingLayerName);
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterAnimationComponents();
  using engine::ComponentRegistry;
  // The text is the key that content uses, and the compiler does not check it against the type.
  // Renaming a class leaves content working as long as its text stays the same; changing the text
  // breaks content that names it.
  ComponentRegistry::Register<TamberGameFramework::PoolableSceneObject>("PoolableSceneObject");
  ComponentRegistry::Register<TamberGameFramework::PoolableParticleEffect>("PoolableParticleEffect");
  ComponentRegistry::Register<HueboxApp>("HueboxApp");
  ComponentRegistry::Register<FrameworkShowcase>("FrameworkShowcase");
  ComponentRegistry::Register<TamberGameFramework::CameraBlurEffect>("CameraBlurEffect");
  ComponentRegistry::Register<TamberGameFramework::LightingLayer>("LightingLayer");
  ComponentRegistry::Register<TamberGameFramework::LightEffectBreath>("LightEffectBreath");
  ComponentRegistry::Register<CameraAdjuster>("CameraAdjuster");
  ComponentRegistry::Register<GameScene>("GameScene");
  ComponentRegistry::Register<Huebox>("Huebox");
  ComponentRegistry::Register<FillActor>("FillActor");
  ComponentRegistry::Register<WallActor>("WallActor");
  ComponentRegistry::Register<PlayerActor>("PlayerActor");
  ComponentRegistry::Register<EnemyActor>("EnemyActor");
  ComponentRegistry::Register<BombEffect>("BombEffect");
  ComponentRegistry::Register<TamberGameFramework::FPSDisplay>("FPSDisplay");
  ComponentRegistry::Register<TamberGameFramework::ObjectOcclusionEffect>("ObjectOcclusionEffect");
  RegisterEditorComponents();
}

}  // namespace huebox
