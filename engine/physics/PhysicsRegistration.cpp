/*
 * Binds each concrete physics component type to a string key.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void RegisterPhysicsComponents() {
  // Scene and prefab data store this string, so changing it breaks them.
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
}

}  // namespace engine
