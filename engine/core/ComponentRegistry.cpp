/*
 * Keeps the factories in one process-wide map, which registration fills and scene or prefab
 * readers query by type name.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>

#include "engine/core/Component.h"

namespace engine {
namespace {
// Built on first call, so registering during static initialisation works whatever the order of the
// source files.
std::map<std::string, ComponentRegistry::Factory>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory> factories;
  return factories;
}
}  // namespace

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
  // Assigning replaces the factory inside its map node, so a pointer from Find stays valid and
  // makes the new type.
  Factories()[typeName] = std::move(factory);
}

std::shared_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
  const auto it = Factories().find(typeName);
  return it == Factories().end() ? nullptr : it->second();
}

const ComponentRegistry::Factory* ComponentRegistry::Find(const std::string& typeName) {
  const auto it = Factories().find(typeName);
  return it == Factories().end() ? nullptr : &it->second;
}

bool ComponentRegistry::Has(const std::string& typeName) { return Factories().contains(typeName); }

std::vector<std::string> ComponentRegistry::TypeNames() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Factories()) names.push_back(name);
  return names;
}

}  // namespace engine
