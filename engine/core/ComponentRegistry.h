// Maps component type names, as scene and prefab data name them, to factories.
// Each layer registers its own components at start-up.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Component>()>;

  static void Register(const std::string& typeName, Factory factory);
  template <class T>
  static void Register(const std::string& typeName) {
    Register(typeName, [] { return std::make_shared<T>(); });
  }
  // Null when no factory has that name.
  static std::shared_ptr<Component> Create(const std::string& typeName);
  // The factory of that name, or null. It stays where it is for the life of
  // the process (a later Register of the name replaces what it makes), so a
  // reader may keep it instead of looking the name up again.
  static const Factory* Find(const std::string& typeName);
  static bool Has(const std::string& typeName);
  static std::vector<std::string> TypeNames();
};

}  // namespace engine
