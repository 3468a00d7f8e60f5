// The scene-object pool: clones of prefabs are handed out active and, when
// handed back, deactivated and kept under the pool's root for the next spawn of
// the same prefab. Clones destroyed elsewhere simply drop out of the pool.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Prefab.h"
#include "engine/core/WeakRef.h"

namespace engine {

class World;
class SceneObject;
class Transform;

class ObjectPool {
 public:
  explicit ObjectPool(World& world) : world(world) {}

  // Under parent; the clone keeps the prefab's local pose unless worldPositionStays.
  SceneObject* Spawn(const PrefabPtr& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
  // At a world position and rotation, then parented (keeping that world pose).
  SceneObject* Spawn(const PrefabPtr& prefab, const glm::vec3& position, const glm::quat& rotation,
                     Transform* parent = nullptr, bool worldPositionStays = true);
  // Back to the pool after delay seconds of game time (0: at once). A clone
  // that is already back is left alone; an object the pool did not make is destroyed.
  void Despawn(SceneObject* clone, float delay = 0.0f);
  bool IsSpawned(const SceneObject* clone) const;
  std::size_t IdleCount(const PrefabPtr& prefab) const;
  // Hands back the clones whose delay has run out; the world calls it each frame.
  void ProcessDelayed();

 private:
  struct Origin {
    WeakRef<SceneObject> clone;
    const Prefab* prefab;
    glm::vec3 localPosition;
    glm::quat localRotation;
    glm::vec3 localScale;
    bool idle;
  };
  struct Delayed {
    WeakRef<SceneObject> clone;
    double due;
  };

  // An idle clone or a new one, inactive in hierarchy under the pool's root,
  // so that it wakes only once it has been placed.
  SceneObject* Take(const PrefabPtr& prefab);
  SceneObject* TakeIdle(const PrefabPtr& prefab);
  SceneObject* MakeClone(const PrefabPtr& prefab);
  Transform& Root();
  void ForgetDestroyedClones();

  World& world;
  WeakRef<SceneObject> root;
  std::unordered_map<const Prefab*, std::deque<WeakRef<SceneObject>>> idle;
  std::unordered_map<std::uint64_t, Origin> origins;  // by instance id
  std::size_t originsAfterSweep = 0;
  std::vector<Delayed> delayed;
  std::vector<PrefabPtr> prefabsInUse;  // keeps the keys of `idle` alive
};

}  // namespace engine
