/*
 * Reuses prefab clones by moving them between spawned and idle. The origins table remembers each
 * clone's prefab, first local pose and current state, while idle queues the waiting clones by
 * prefab. Spawn takes the longest-waiting clone or instantiates one, places it and then activates
 * it; Despawn deactivates it and queues it again. Delayed returns wait in a list until
 * ProcessDelayed finds their game time reached.
 */
#include "engine/core/ObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// The root is inactive: clones under it are asleep, and leave it awake.
Transform& ObjectPool::Root() {
  // The reference is weak, so the root is made on first use and again if it has been destroyed.
  if (!root) {
    root = world.CreateObject("ObjectPool");
    root->SetActive(false);
  }
  return root->GetTransform();
}

SceneObject* ObjectPool::TakeIdle(const PrefabPtr& prefab) {
  auto it = idle.find(prefab.get());
  if (it == idle.end()) return nullptr;
  while (!it->second.empty()) {
    SceneObject* clone = it->second.front().Get();
    it->second.pop_front();
    if (!clone) continue;
    // The entry must exist: Despawn queues only clones listed in origins, and the sweep drops only
    // dead ones.
    Origin& origin = origins.at(clone->InstanceId());
    origin.idle = false;
    Transform& t = clone->GetTransform();
    // Undoes whatever the last user did to the local pose, so a reused clone starts like a new
    // one.
    t.SetLocalPosition(origin.localPosition);
    t.SetLocalRotation(origin.localRotation);
    t.SetLocalScale(origin.localScale);
    return clone;
  }
  return nullptr;
}

SceneObject* ObjectPool::MakeClone(const PrefabPtr& prefab) {
  // The tables key on the prefab's address. Were the prefab freed, a new one at the same address
  // could be given the old one's clones.
  if (std::find(prefabsInUse.begin(), prefabsInUse.end(), prefab) == prefabsInUse.end()) {
    prefabsInUse.push_back(prefab);
  }
  SceneObject* clone = world.Instantiate(prefab, &Root(), false);
  if (!clone) return nullptr;
  ForgetDestroyedClones();
  const Transform& t = clone->GetTransform();
  origins[clone->InstanceId()] =
      Origin{clone, prefab.get(), t.LocalPosition(), t.LocalRotation(), t.LocalScale(), false};
  return clone;
}

SceneObject* ObjectPool::Take(const PrefabPtr& prefab) {
  if (!prefab) {
    Debug::LogError("ObjectPool: cannot spawn a null prefab");
    return nullptr;
  }
  SceneObject* clone = TakeIdle(prefab);
  return clone ? clone : MakeClone(prefab);
}

SceneObject* ObjectPool::Spawn(const PrefabPtr& prefab, Transform* parent, bool worldPositionStays) {
  SceneObject* clone = Take(prefab);
  if (!clone) return nullptr;
  // Without a parent the flag is dropped, so the clone's local pose becomes its world pose.
  clone->GetTransform().SetParent(parent, worldPositionStays && parent);
  clone->SetActive(true);
  return clone;
}

SceneObject* ObjectPool::Spawn(const PrefabPtr& prefab, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent, bool worldPositionStays) {
  SceneObject* clone = Take(prefab);
  if (!clone) return nullptr;
  Transform& t = clone->GetTransform();
  t.SetPosition(position);  // the root sits at the origin, so this is the world pose
  t.SetRotation(rotation);
  t.SetParent(parent, worldPositionStays);
  clone->SetActive(true);
  return clone;
}

void ObjectPool::Despawn(SceneObject* clone, float delay) {
  if (!clone || clone->IsDestroyed()) return;
  if (delay > 0.0f) {
    delayed.push_back({clone, world.GetClock().GameTime() + delay});
    return;
  }
  const auto it = origins.find(clone->InstanceId());
  if (it == origins.end()) {
    Debug::LogWarning("ObjectPool: '" + clone->Name() + "' was not spawned by the pool; it is destroyed instead");
    world.Destroy(clone);
    return;
  }
  // Queueing a clone twice would hand the same object to two callers.
  if (it->second.idle) return;
  // Marked before deactivation, so a nested Despawn of this clone during SetActive returns at the
  // check above.
  it->second.idle = true;
  const Prefab* prefab = it->second.prefab;
  clone->SetActive(false);
  clone->GetTransform().SetParent(&Root(), false);
  idle[prefab].emplace_back(clone);
}

bool ObjectPool::IsSpawned(const SceneObject* clone) const {
  if (!clone || clone->IsDestroyed()) return false;
  const auto it = origins.find(clone->InstanceId());
  return it != origins.end() && !it->second.idle;
}

std::size_t ObjectPool::IdleCount(const PrefabPtr& prefab) const {
  const auto it = idle.find(prefab.get());
  if (it == idle.end()) return 0;
  // Clones destroyed while idle stay queued until TakeIdle reaches them, so they are left out of
  // the count.
  return std::size_t(std::count_if(it->second.begin(), it->second.end(), [](const auto& c) { return c.IsAlive(); }));
}

void ObjectPool::ProcessDelayed() {
  if (!delayed.empty()) {
    const double now = world.GetClock().GameTime();
    // Due clones are collected first, because a Despawn may run code that adds to the delayed list
    // while it is being filtered.
    std::vector<WeakRef<SceneObject>> due;
    std::erase_if(delayed, [&](const Delayed& d) {
      if (!d.clone) return true;
      // The small tolerance absorbs rounding in summed frame times, which could otherwise cost one
      // more frame.
      if (d.due > now + 1e-9) return false;
      due.push_back(d.clone);
      return true;
    });
    for (auto& clone : due) Despawn(clone.Get(), 0.0f);
  }
}

// Entries of destroyed clones are harmless (instance ids are never reused),
// so they are swept out only when the table has doubled since the last sweep.
void ObjectPool::ForgetDestroyedClones() {
  // The first sweep comes at 16 entries; if 20 survive a sweep, the next comes at 56.
  if (origins.size() < 2 * originsAfterSweep + 16) return;
  std::erase_if(origins, [](const auto& entry) { return !entry.second.clone; });
  originsAfterSweep = origins.size();
}

}  // namespace engine
