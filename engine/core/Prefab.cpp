/*
 * Holds a prefab's data and compiles it on first demand.
 */
#include "engine/core/Prefab.h"

#include "engine/core/SceneBuilder.h"

namespace engine {

Prefab::Prefab(std::string name, nlohmann::json data) : name(std::move(name)), data(std::move(data)) {}

// Defined here because deleting the compiled data needs its complete type.
Prefab::~Prefab() = default;

const CompiledPrefab& Prefab::Compiled() const {
  // If compiling throws, the flag stays unset and the next call tries again.
  std::call_once(compileOnce, [this] { compiled = CompilePrefab(data); });
  return *compiled;
}

}  // namespace engine
