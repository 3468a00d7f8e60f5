/*
 * Makes the Animator component known to the component registry under its name.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAnimationComponents() { ComponentRegistry::Register<Animator>("Animator"); }

}  // namespace engine
