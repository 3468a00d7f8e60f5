// Registers the physics components with the component registry, so scene and
// prefab data can name "Rigidbody" and "BoxCollider".
#pragma once

namespace engine {

void RegisterPhysicsComponents();

}  // namespace engine
