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

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Prefab.h"

namespace engine {

class World;
class SceneObject;
class Transform;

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
  void ApplyFields(SceneObject& object, const nlohmann::json& node, const std::string& context);
  void AddComponents(SceneObject& object, const nlohmann::json& list, const std::string& context, bool clean);

  World& world;
};

}  // namespace engine
