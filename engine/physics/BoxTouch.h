// Internal to engine/physics: whether two boxes touch, by the separating
// axes of two oriented boxes (the three face normals of each and the nine
// cross products of their edges). Boxes whose faces just meet touch, as a
// contact point at distance 0 counts as touching in the physics world.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

struct PhysicsBox {
  btTransform pose;
  btVector3 half;  // half extents along the pose's axes
};

bool BoxesTouch(const PhysicsBox& a, const PhysicsBox& b);

// The world-aligned bounds of a box: its origin less and plus its extent.
void BoxBounds(const PhysicsBox& box, btVector3& low, btVector3& high);
btVector3 BoxExtent(const PhysicsBox& box);

}  // namespace engine
