/*
 * Finds the first scene object that also implements LevelServices, by a cast from the framework's
 * Scene.
 */
#include "game/level/LevelServices.h"

namespace huebox {

LevelServices* FindLevelServices(engine::World& world) {
  for (TamberGameFramework::Scene* scene : world.FindObjectsOfType<TamberGameFramework::Scene>()) {
    if (auto* services = dynamic_cast<LevelServices*>(scene)) return services;
  }
  return nullptr;
}

}  // namespace huebox
