// The running engine: every scene object, the frame loop, frame routines,
// services, scene loading and deferred destruction. One world is current at a
// time (tests make their own; when the current one ends, the live world made
// last before it is current again); static helpers such as
// SceneObject::Create and engine::Time use the current one. Everything a
// world fills while it runs (systems, caches, registries, singleton records)
// is one of its services, so a second world in the same process starts fresh.
//
// One frame (Step):
//   1. pending scene load           5. Update, frame routines, systems' OnAfterUpdate
//   2. systems' OnFrameBegin         6. LateUpdate, systems' OnRender
//   3. fixed steps of 0.02 s: Start, 7. end-of-frame routines, systems' OnEndOfFrame
//      FixedUpdate, OnFixedStep     8. destroyed objects are removed
//   4. Start of new components
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Prefab.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"

namespace engine {

class ObjectPool;

struct SceneInfo {
  std::string name;
  int handle = 0;  // grows with every load
};

struct AsyncOperation {
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;
};

using SceneSource = std::function<std::optional<nlohmann::json>(const std::string& name)>;
using PrefabSource = std::function<PrefabPtr(const std::string& name)>;
using SceneLoadedListener = std::function<void(const SceneInfo&)>;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();
  void MakeCurrent();
  // Runs when this world ends, after its objects and before its services go:
  // for state that is kept outside the world but was made for it. Callable
  // from any thread.
  void AtEnd(std::function<void()> action);

  // --- frame ---
  void Step(float realDelta);
  Clock& GetClock() { return clock; }
  const Clock& GetClock() const { return clock; }
  RoutineScheduler& Routines() { return routines; }
  ObjectPool& Pool();
  bool InFrame() const { return inFrame; }

  // --- objects ---
  SceneObject* CreateObject(std::string name);
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(SceneObject* object);
  void DestroyImmediate(Component* component);
  std::vector<SceneObject*> RootObjects() const;
  std::vector<SceneObject*> AllObjects() const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& object : objects) {
      if (object->IsDestroyed() || (!includeInactive && !object->ActiveInHierarchy())) continue;
      for (T* c : object->template GetComponents<T>()) found.push_back(c);
    }
    return found;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& object : objects) {
      if (object->IsDestroyed() || (!includeInactive && !object->ActiveInHierarchy())) continue;
      if (T* c = object->template GetComponent<T>()) return c;
    }
    return nullptr;
  }

  // --- watched transforms (see Transform::Watch) ---
  // Moves the transforms that changed since the last call into `into`
  // (cleared first), each once, in the order of their first change.
  void TakeWatchedChanges(std::vector<Transform*>& into);

  // --- services ---
  // The one way to find a service in a world. T is a WorldService; one that
  // is an EngineSystem also takes part in the frame. Services end with the
  // world, the last made first.
  // The service of type T, made with these arguments when there is none yet.
  template <class T, class... Args>
  T& GetOrAddSystem(Args&&... args) {
    static_assert(std::is_base_of_v<WorldService, T>);
    if (T* existing = GetSystem<T>()) return *existing;
    auto service = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *service;
    AddService(typeid(T), std::move(service));
    return ref;
  }
  // The service of type T, or null when the world has none. One found is
  // remembered per thread under the service generation (asked for many times
  // a frame: the UI stage, the render system).
  template <class T>
  T* GetSystem() const {
    thread_local std::uint64_t foundIn = 0;
    thread_local T* found = nullptr;
    if (foundIn == serviceGeneration) return found;
    const auto it = serviceIndex.find(typeid(T));
    if (it == serviceIndex.end()) return nullptr;
    found = static_cast<T*>(it->second);
    foundIn = serviceGeneration;
    return found;
  }
  // Unique across worlds, and new whenever one of this world's services may
  // have gone: a service found under one value is still there while it holds.
  std::uint64_t ServiceGeneration() const { return serviceGeneration; }

  // --- scenes and prefabs ---
  const SceneInfo& ActiveScene() const { return activeScene; }
  void SetSceneSource(SceneSource source) { sceneSource = std::move(source); }
  void SetPrefabSource(PrefabSource source) { prefabSource = std::move(source); }
  PrefabPtr FindPrefab(const std::string& name) const;
  bool HasScene(const std::string& name) const;
  // The load takes effect at the start of the next frame.
  std::shared_ptr<AsyncOperation> LoadScene(const std::string& name);
  // Loads at once: destroys the objects that do not survive, builds the new
  // scene, wakes it and reports it to the listeners. False when unknown.
  bool LoadSceneNow(const std::string& name);
  int AddSceneLoadedListener(SceneLoadedListener listener);
  void RemoveSceneLoadedListener(int id);
  SceneObject* Instantiate(const PrefabPtr& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
  SceneObject* Instantiate(const PrefabPtr& prefab, const glm::vec3& position, const glm::quat& rotation,
                           Transform* parent = nullptr);

  void SendApplicationPause(bool paused);

 private:
  friend class SceneObject;
  friend class Component;
  friend class SceneBuilder;

  template <class Hook>
  void Invoke(Component& component, Hook&& hook);
  void AddService(std::type_index type, std::unique_ptr<WorldService> service);
  void EndServices();
  void OnComponentAttached(Component& component);
  void OnActiveInHierarchyChanged(SceneObject& object, bool active);
  void OnComponentEnabledChanged(Component& component);
  void Activate(Component& component);
  void Deactivate(Component& component);
  void RunPendingStarts();
  void RunFrameHook(FrameHook hook);
  void FlushDestroyed();
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void CompactLists();
  void RunPendingSceneLoad();
  void SetLifecycleSuspended(bool value) { lifecycleSuspended = value; }
  friend class Transform;
  void ListWatchedChange(Transform& transform) { watchedChanges.push_back(&transform); }
  void ForgetWatchedChange(Transform& transform) { std::erase(watchedChanges, &transform); }
  void WakeSubtree(SceneObject& root);

  Clock clock;
  RoutineScheduler routines{clock};
  std::unique_ptr<ObjectPool> pool;
  std::vector<Transform*> watchedChanges;  // outlives the objects, whose transforms leave it as they go
  std::vector<std::shared_ptr<SceneObject>> objects;
  std::vector<Component*> components;  // all live components, in order of attachment
  // Per frame hook, the started components that may have it, in order of
  // attachment. A component joins them once it has started (until then no
  // hook runs on it), at the next pass of each hook: startedForHooks holds it
  // until then, so a pass under way keeps its list as it began.
  std::array<std::vector<Component*>, 3> frameHookLists;
  std::array<std::vector<Component*>, 3> startedForHooks;
  std::uint64_t attachedCount = 0;
  std::vector<Component*> pendingStart;
  // Queued components that were not active and enabled when their start was
  // due, in queue order. They are looked at again only after a component
  // queued and not yet started was enabled, or an object holding one turned
  // active (startsMayWake): only then can one of them be due.
  std::vector<Component*> waitingStart;
  std::vector<Component*> startBatch;  // reused by RunPendingStarts
  bool startsMayWake = false;
  std::vector<WeakRef<SceneObject>> destroyQueue;
  std::vector<std::shared_ptr<Component>> destroyQueueComponents;
  std::vector<std::shared_ptr<Object>> graveyard;       // destroyed this frame, freed at its end
  std::vector<std::unique_ptr<WorldService>> services;  // in the order they were made
  std::uint64_t serviceGeneration;
  std::unordered_map<std::type_index, WorldService*> serviceIndex;
  std::mutex endActionsLock;
  std::vector<std::function<void()>> endActions;
  // The systems in the order they run. A system added while systems run (a
  // contact handler that makes the world's first tween) replaces the list,
  // so a pass under way keeps the one it began with: the list it replaced is
  // kept in retiredSystemOrders until no pass runs.
  std::shared_ptr<const std::vector<EngineSystem*>> systemOrder = std::make_shared<std::vector<EngineSystem*>>();
  std::vector<std::shared_ptr<const std::vector<EngineSystem*>>> retiredSystemOrders;
  int systemPasses = 0;  // under way
  // One hook over the systems, leaving out those found not to have it.
  template <class Call>
  void ForEachSystem(unsigned char hook, Call&& call) {
    struct Pass {
      World& world;
      explicit Pass(World& w) : world(w) { ++world.systemPasses; }
      ~Pass() {
        if (--world.systemPasses == 0) world.retiredSystemOrders.clear();
      }
    } pass(*this);
    for (EngineSystem* system : *systemOrder.get()) {
      if (!(system->emptyHooks & hook)) call(*system);
    }
  }
  SceneInfo activeScene;
  SceneSource sceneSource;
  PrefabSource prefabSource;
  std::vector<std::pair<int, SceneLoadedListener>> sceneLoadedListeners;
  int nextListenerId = 1;
  std::optional<std::string> pendingSceneLoad;
  std::shared_ptr<AsyncOperation> pendingSceneOperation;
  bool inFrame = false;
  bool lifecycleSuspended = false;
  bool needsCompaction = false;
};

// The current world's service of type T, made on first use. Outside any world
// (a tool that reads content without running frames) the process keeps one.
template <class T>
T& CurrentWorldService() {
  World* world = World::CurrentOrNull();
  if (!world) {
    static T* const outsideAnyWorld = new T();  // never freed: may still be used while the process exits
    return *outsideAnyWorld;
  }
  // Asked for many times a frame (the screen's frame): remembered per thread.
  thread_local std::uint64_t foundIn = 0;
  thread_local T* found = nullptr;
  if (foundIn != world->ServiceGeneration()) {
    found = &world->GetOrAddSystem<T>();
    foundIn = world->ServiceGeneration();
  }
  return *found;
}

}  // namespace engine
