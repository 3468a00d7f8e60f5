// Builds scene objects from scene and prefab data. An object is
//
//   { "name": "Cell", "tag": "Cell", "layer": 0 or "UI", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "BoxCollider", "isTrigger": true, ... } ],
//     "children": [ object, ... ],
//     "prefab": "Objects/Cell" }
//
// Every field is optional. "prefab" starts from that prefab's object and then
// applies the fields given beside it (its components and children are added).
// A scene is { "objects": [ object, ... ] }. The whole tree is built before any
// component wakes, so Awake can find every object of the scene.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefab.h"

namespace engine {

class World;
class SceneObject;
class Transform;

// A prefab's data as it is read for every clone: each object's fields already
// taken out of the JSON and checked, each component's factory found. An
// object, or its component list, whose data is not of the expected shape is
// marked so and read from the JSON at each build instead, which gives the
// same result and the same warnings.
struct CompiledComponent {
  const std::string* type;
  const nlohmann::json* entry;
  const ComponentRegistry::Factory* factory;  // null: looked up again at each build
};

struct CompiledNode {
  const nlohmann::json* source;
  // False: the object is built from `source` by the general reading.
  bool direct = false;
  const std::string* prefab = nullptr;  // the prefab it starts from
  const std::string* name = nullptr;
  const std::string* tag = nullptr;
  const std::string* layerName = nullptr;
  std::optional<int> layer;
  std::optional<glm::vec3> position, rotation, scale;
  std::optional<bool> active;
  // False: the "components" list is read from the JSON at each build.
  bool directComponents = true;
  const nlohmann::json* componentList = nullptr;
  std::vector<CompiledComponent> components;
  std::vector<CompiledNode> children;
};

struct CompiledPrefab {
  bool clean = true;  // no oversized number anywhere in the data
  CompiledNode root;
};

std::unique_ptr<const CompiledPrefab> CompilePrefab(const nlohmann::json& data);

class SceneBuilder {
 public:
  explicit SceneBuilder(World& world) : world(world) {}

  void BuildScene(const nlohmann::json& scene, const std::string& sceneName);
  SceneObject* BuildPrefab(const PrefabPtr& prefab, Transform* parent, bool worldPositionStays,
                           const glm::vec3* position = nullptr, const glm::quat* rotation = nullptr);

 private:
  // `clean`: the node is part of a prefab known to hold no oversized number,
  // so its entries need no look for one.
  SceneObject* Build(const nlohmann::json& node, Transform* parent, int depth, const std::string& context,
                     bool clean = false);
  SceneObject* Build(const CompiledNode& node, Transform* parent, int depth, const std::string& context, bool clean);
  SceneObject* BuildFromPrefab(const std::string& prefabName, Transform* parent, int depth,
                               const std::string& context);
  void ApplyFields(SceneObject& object, const CompiledNode& node, const std::string& context);
  void AddComponents(SceneObject& object, const CompiledNode& node, const std::string& context);
  void ApplyFields(SceneObject& object, const nlohmann::json& node, const std::string& context);
  void AddComponents(SceneObject& object, const nlohmann::json& list, const std::string& context, bool clean);

  World& world;
};

}  // namespace engine
