/*
 * Answers questions about the other object by asking its collider, so collider must be set before
 * any of these calls.
 */
#include "engine/physics/Collision.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

SceneObject& Collision::GetSceneObject() const { return collider->GetSceneObject(); }

Transform& Collision::GetTransform() const { return collider->GetTransform(); }

const std::string& Collision::Tag() const { return collider->GetSceneObject().Tag(); }

}  // namespace engine
