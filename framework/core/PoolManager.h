// The one place where objects are recycled: pools of plain poolable objects
// (one list per exact class, handed out oldest first) and the engine's pool of
// scene-object clones, which this only wraps.
#pragma once

#include <deque>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Prefab.h"
#include "framework/core/GlobalMonoSingleton.h"
#include "framework/core/PoolableClass.h"

namespace TamberGameFramework {

class PoolManager : public GlobalMonoSingleton<PoolManager> {
 public:
  // An idle T (the one handed back earliest) or a new one; OnReuse runs either way.
  template <class T>
  std::unique_ptr<T> Spawn() {
    std::unique_ptr<T> obj;
    auto it = cachedClasses.find(typeid(T));
    if (it != cachedClasses.end() && !it->second.empty()) {
      obj.reset(static_cast<T*>(it->second.front().release()));
      it->second.pop_front();
    } else {
      obj = std::make_unique<T>();
    }
    obj->OnReuse();
    return obj;
  }
  // From the pool when there is one (a world exists), else a new object.
  template <class T>
  static std::unique_ptr<T> SpawnOrCreate() {
    if (PoolManager* pool = Get()) return pool->Spawn<T>();
    auto obj = std::make_unique<T>();
    obj->OnReuse();
    return obj;
  }
  // Keeps obj, after OnRecycle, in the list of its exact run-time class.
  void Despawn(std::unique_ptr<PoolableClass> obj);
  std::size_t IdleCount(const std::type_info& type) const;

  engine::SceneObject* Spawn(const engine::PrefabPtr& prefab, engine::Transform* parent = nullptr,
                             bool worldPositionStays = false);
  engine::SceneObject* Spawn(const engine::PrefabPtr& prefab, const glm::vec3& position, const glm::quat& rotation,
                             engine::Transform* parent = nullptr, bool worldPositionStays = true);
  void Despawn(engine::SceneObject* clone, float delay = 0.0f);
  void Despawn(engine::Component* clone, float delay = 0.0f);
  // Hands the clone back after frames ends of frame (0: inside the call).
  void DespawnFrameDelay(engine::SceneObject* clone, int frames = 1);

 private:
  std::unordered_map<std::type_index, std::deque<std::unique_ptr<PoolableClass>>> cachedClasses;
};

}  // namespace TamberGameFramework
