// A template of scene objects stored as data: one root object with its
// components and children, in the format SceneBuilder documents. The data
// never changes; a prefab that is edited or reloaded is a new Prefab.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct CompiledPrefab;

class Prefab {
 public:
  Prefab(std::string name, nlohmann::json data);
  ~Prefab();
  Prefab(const Prefab&) = delete;
  Prefab& operator=(const Prefab&) = delete;

  const std::string& Name() const { return name; }
  const nlohmann::json& Data() const { return data; }
  // The data as SceneBuilder reads it for every clone, read once on first use
  // (from any thread).
  const CompiledPrefab& Compiled() const;

 private:
  std::string name;
  nlohmann::json data;
  mutable std::once_flag compileOnce;
  mutable std::unique_ptr<const CompiledPrefab> compiled;
};

using PrefabPtr = std::shared_ptr<const Prefab>;

}  // namespace engine
