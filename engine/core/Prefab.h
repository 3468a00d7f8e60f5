// A template of scene objects stored as data: one root object with its
// components and children, in the format SceneBuilder documents.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Prefab {
 public:
  Prefab(std::string name, nlohmann::json data) : name(std::move(name)), data(std::move(data)) {}
  const std::string& Name() const { return name; }
  const nlohmann::json& Data() const { return data; }

 private:
  std::string name;
  nlohmann::json data;
};

using PrefabPtr = std::shared_ptr<const Prefab>;

}  // namespace engine
