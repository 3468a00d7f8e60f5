/*
 * Owns the scene objects, components' lifecycle, services and scene loading, and drives them all
 * through Step, one frame at a time. Attaching or activating a component leads to Activate, which
 * wakes it and queues its Start; RunPendingStarts then hands it to the per-frame hook lists that
 * RunFrameHook walks. Destruction first only marks things, since many lists hold plain pointers to
 * them. CompactLists must drop those pointers before the graveyard, which holds the last
 * references of the world, is cleared. Hooks can re-enter nearly every method here, so flags are
 * set before a hook is called and lists are copied or swapped before being walked.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

#include <fmt/format.h>

#include "engine/core/ContentFiles.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/SceneBuilder.h"

namespace engine {
namespace {

// Read from other threads too (plain singletons and providers made there).
std::atomic<World*> currentWorld = nullptr;
std::vector<World*> liveWorlds;  // in the order they were made
// One counter for all worlds, so no two of them ever hold the same service generation.
std::atomic<std::uint64_t> lastServiceGeneration = 0;

// The components of an object as they were when a pass over them began, so
// that the pass does not reach components that its hooks add. Plain pointers
// are enough: a component destroyed meanwhile is only marked (its memory goes
// at the end of the frame, with the graveyard), and the pass skips it.
class ComponentSnapshot {
 public:
  // Up to 8 components fit in the inline array, so the usual pass allocates nothing; a ninth moves
  // the whole list to the vector.
  explicit ComponentSnapshot(const std::vector<std::shared_ptr<Component>>& list) : count(list.size()) {
    if (count > held.size()) {
      spilled.resize(count);
      items = spilled.data();
    }
    for (std::size_t i = 0; i < count; ++i) items[i] = list[i].get();
  }
  // items may point into this object's own array, so a copy would point into the original.
  ComponentSnapshot(const ComponentSnapshot&) = delete;
  ComponentSnapshot& operator=(const ComponentSnapshot&) = delete;
  Component* const* begin() const { return items; }
  Component* const* end() const { return items + count; }

 private:
  std::array<Component*, 8> held;
  std::vector<Component*> spilled;
  Component** items = held.data();
  std::size_t count;
};

// Parents come before their children in the result, and the callers' hooks run in that order.
void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.GetTransform().Children()) CollectSubtree(child->GetSceneObject(), out);
}

}  // namespace

World::World() : pool(std::make_unique<ObjectPool>(*this)), serviceGeneration(++lastServiceGeneration) {
  liveWorlds.push_back(this);
  if (!currentWorld) currentWorld = this;
  sceneSource = DefaultSceneSource();
  prefabSource = DefaultPrefabSource();
}

World::~World() {
  // Objects kept alive past the world must not reach back into its list.
  for (Transform* t : watchedChanges) t->changeListed = false;
  watchedChanges.clear();
  World* previous = currentWorld;
  // Hooks and end actions that run below and ask for the current world must get the one that is
  // ending. The order also matters: objects go first, while the pool and the services still exist
  // for their OnDestroy, then the pool, then the services.
  currentWorld = this;
  for (SceneObject* root : RootObjects()) DestroyNow(*root);
  CompactLists();
  graveyard.clear();
  pool.reset();
  EndServices();
  std::erase(liveWorlds, this);
  // When the current world ends, the one made last before it carries on.
  currentWorld = previous != this ? previous : liveWorlds.empty() ? nullptr : liveWorlds.back();
}

void World::EndServices() {
  std::vector<std::function<void()>> actions;
  {
    std::lock_guard guard(endActionsLock);
    // Swapped out so that the actions run without the lock; one that calls AtEnd would otherwise
    // deadlock.
    actions.swap(endActions);
  }
  for (auto& action : actions) action();
  // A pass further up the call stack may still be walking this list, so it is kept alive instead
  // of being released with the last reference.
  if (systemPasses > 0) retiredSystemOrders.push_back(systemOrder);
  systemOrder = std::make_shared<std::vector<EngineSystem*>>();
  // A service that asks for another while it ends gets a new one, which ends
  // in a later round.
  while (!services.empty()) {
    serviceGeneration = ++lastServiceGeneration;
    // The newest service ends first, so those made before it are still there for its destructor.
    // It leaves both the list and the index before it is destroyed, so a lookup meanwhile cannot
    // return a half-destroyed service.
    std::unique_ptr<WorldService> last = std::move(services.back());
    services.pop_back();
    for (auto it = serviceIndex.begin(); it != serviceIndex.end(); ++it) {
      if (it->second == last.get()) {
        serviceIndex.erase(it);
        break;
      }
    }
    last.reset();
  }
}

World& World::Current() {
  if (!currentWorld) throw Exception("No engine world exists. Forgot to create an engine::World?");
  return *currentWorld.load();
}

World* World::CurrentOrNull() { return currentWorld; }

void World::MakeCurrent() { currentWorld = this; }

void World::AtEnd(std::function<void()> action) {
  std::lock_guard guard(endActionsLock);
  endActions.push_back(std::move(action));
}

ObjectPool& World::Pool() { return *pool; }

// --- lifecycle ---

template <class Hook>
void World::Invoke(Component& component, Hook&& hook) {
  // An exception ends only this one hook: it is logged, and the pass goes on with the other
  // components.
  try {
    hook();
  } catch (const std::exception& error) {
    Debug::LogException(error);
  } catch (...) {
    Debug::LogError(fmt::format("Unknown exception in a component of '{}'", component.GetSceneObject().Name()));
  }
}

void World::OnComponentAttached(Component& component) {
  components.push_back(&component);
  // Numbers only grow, and RunFrameHook sorts by them, so hooks run in order of attachment
  // whatever the order of the Starts.
  component.attachOrder = ++attachedCount;
  // While suspended, a component is only recorded; WakeSubtree can activate it afterwards.
  if (lifecycleSuspended) return;
  if (component.GetSceneObject().ActiveInHierarchy()) Activate(component);
}

// Brings a component as far as its state allows, and may be called again at any time: each step
// has a flag that keeps it from running twice. Awake runs even for a disabled component, OnEnable
// does not. Start is only queued here.
void World::Activate(Component& c) {
  if (!c.awoken) {
    c.awoken = true;
    Invoke(c, [&] { c.Awake(); });
    // Awake may have destroyed the component or switched its object off. The rest then waits for a
    // later activation, which skips Awake.
    if (c.IsDestroyed() || !c.owner->ActiveInHierarchy()) return;
  }
  if (c.enabled && !c.enableNotified) {
    c.enableNotified = true;
    Invoke(c, [&] { c.OnEnable(); });
  }
  if (!c.started && !c.startQueued) {
    c.startQueued = true;
    pendingStart.push_back(&c);
  }
}

void World::Deactivate(Component& c) {
  // OnDisable answers only an OnEnable that ran, so a component that was never enabled hears
  // nothing.
  if (c.enableNotified) {
    c.enableNotified = false;
    Invoke(c, [&] { c.OnDisable(); });
  }
  // Routines stop when the object goes inactive or the component is destroyed; merely disabling
  // the component, in OnComponentEnabledChanged, leaves them running.
  routines.StopAll(&c);
}

void World::OnActiveInHierarchyChanged(SceneObject& object, bool active) {
  if (lifecycleSuspended) return;
  for (Component* c : ComponentSnapshot(object.components)) {
    if (c->IsDestroyed()) continue;
    if (active) {
      Activate(*c);
    } else {
      Deactivate(*c);
    }
  }
  // A copy, since the hooks may reparent or destroy children during the walk.
  const auto children = object.GetTransform().Children();
  for (Transform* child : children) {
    // A child switched off by itself was inactive before and stays so, and with it everything
    // below it.
    if (child->GetSceneObject().ActiveSelf()) OnActiveInHierarchyChanged(child->GetSceneObject(), active);
  }
}

void World::OnComponentEnabledChanged(Component& c) {
  // Under an inactive object nothing happens now; Activate reads the enabled flag when the object
  // comes back.
  if (lifecycleSuspended || !c.owner->ActiveInHierarchy()) return;
  if (c.enabled) {
    Activate(c);
  } else if (c.enableNotified) {
    c.enableNotified = false;
    Invoke(c, [&] { c.OnDisable(); });
  }
}

void World::WakeSubtree(SceneObject& root) {
  // Under an inactive root (a pool's clone) nothing is active in hierarchy.
  if (!root.ActiveInHierarchy()) return;
  std::vector<SceneObject*> subtree;
  CollectSubtree(root, subtree);
  for (SceneObject* object : subtree) {
    // Checked again for each object, because the hooks of those before it may have destroyed it or
    // switched it off.
    if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
    for (Component* c : ComponentSnapshot(object->components)) {
      if (!c->IsDestroyed()) Activate(*c);
    }
  }
}

void World::TakeWatchedChanges(std::vector<Transform*>& into) {
  into.clear();
  // The caller gets the list and the world keeps the caller's emptied buffer, so a vector passed
  // in every time saves allocations. Clearing the flags lets later changes be listed anew.
  into.swap(watchedChanges);
  for (Transform* t : into) t->changeListed = false;
}

void World::RunPendingStarts() {
  // Components found disabled or inactive are set aside and looked at again only once this flag is
  // raised, not on every call.
  if (startsMayWake) {
    startsMayWake = false;
    // The waiting ones come first, as they were queued before the rest.
    pendingStart.insert(pendingStart.begin(), waitingStart.begin(), waitingStart.end());
    waitingStart.clear();
  }
  // A Start may attach further components. They go to pendingStart while startBatch is walked, and
  // run in the next round of this same call.
  while (!pendingStart.empty()) {
    startBatch.swap(pendingStart);
    for (Component* c : startBatch) {
      if (c->IsDestroyed()) continue;
      if (!c->IsActiveAndEnabled()) {
        waitingStart.push_back(c);
        continue;
      }
      // Set before Start runs, so a component whose Start throws still counts as started and gets
      // its frame hooks.
      c->started = true;
      for (auto& list : startedForHooks) list.push_back(c);
      Invoke(*c, [&] { c->Start(); });
    }
    startBatch.clear();
  }
}

// Runs one per-frame hook over the started components that may have it. The
// ones started since the last pass join first, in their places by attachment;
// components added during the pass wait for the next one (they have not
// started yet); removed ones are only marked, and leave the list when it is
// compacted.
void World::RunFrameHook(FrameHook hook) {
  auto& list = frameHookLists[std::size_t(hook)];
  if (auto& joining = startedForHooks[std::size_t(hook)]; !joining.empty()) {
    const auto byAttachment = [](const Component* a, const Component* b) { return a->attachOrder < b->attachOrder; };
    std::sort(joining.begin(), joining.end(), byAttachment);
    const auto middle = list.insert(list.end(), joining.begin(), joining.end());
    // Both halves are sorted, so a merge is enough: attachments 1, 4, 7 joined by 5 and 2 become
    // 1, 2, 4, 5, 7.
    std::inplace_merge(list.begin(), middle, list.end(), byAttachment);
    joining.clear();
  }
  const unsigned bit = 1u << unsigned(hook);
  bool sawEmpty = false;
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c->emptyFrameHooks & bit) {
      sawEmpty = true;
      continue;
    }
    if (c->IsDestroyed() || !c->started || !c->IsActiveAndEnabled()) continue;
    Invoke(*c, [&] {
      switch (hook) {
        case FrameHook::FixedUpdate: c->FixedUpdate(); break;
        case FrameHook::Update: c->Update(); break;
        case FrameHook::LateUpdate: c->LateUpdate(); break;
      }
    });
    // Tested again after the call, so a component whose bit was set during it leaves the list at
    // the end of this pass.
    sawEmpty = sawEmpty || (c->emptyFrameHooks & bit);
  }
  if (sawEmpty) std::erase_if(list, [bit](Component* c) { return (c->emptyFrameHooks & bit) != 0; });
}

void World::SendApplicationPause(bool paused) {
  const std::size_t count = components.size();  // components added by a handler wait for the next notice
  // By index, since a handler that attaches a component may make the vector move its storage.
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components[i];
    if (c->IsDestroyed() || !c->awoken || !c->IsActiveAndEnabled()) continue;
    Invoke(*c, [&] { c->OnApplicationPause(paused); });
  }
}

// --- frame ---

void World::Step(float realDelta) {
  World* previous = currentWorld;
  currentWorld = this;
  inFrame = true;
  clock.BeginFrame(realDelta);
  // Before any hook of the frame, so that a requested load never replaces the scene halfway
  // through an update.
  RunPendingSceneLoad();
  ForEachSystem(EngineSystem::kFrameBegin, [](EngineSystem& s) { s.OnFrameBegin(); });
  const int steps = clock.TakeFixedSteps();
  // With 2 steps due, this runs twice before the single Update; with 0 it is skipped. Starts run
  // ahead of each step, so a component created in the first step gets its FixedUpdate in the
  // second.
  for (int i = 0; i < steps; ++i) {
    clock.SetInFixedStep(true);
    RunPendingStarts();
    RunFrameHook(FrameHook::FixedUpdate);
    ForEachSystem(EngineSystem::kFixedStep, [](EngineSystem& s) { s.OnFixedStep(Clock::kFixedDeltaTime); });
    clock.SetInFixedStep(false);
  }
  RunPendingStarts();
  RunFrameHook(FrameHook::Update);
  routines.ResumeFrameWaiters();
  pool->ProcessDelayed();
  ForEachSystem(EngineSystem::kAfterUpdate, [](EngineSystem& s) { s.OnAfterUpdate(); });
  RunFrameHook(FrameHook::LateUpdate);
  ForEachSystem(EngineSystem::kRender, [](EngineSystem& s) { s.OnRender(); });
  routines.ResumeEndOfFrameWaiters();
  ForEachSystem(EngineSystem::kEndOfFrame, [](EngineSystem& s) { s.OnEndOfFrame(); });
  // Last, so objects queued by Destroy during the frame remain usable through LateUpdate and
  // rendering.
  FlushDestroyed();
  inFrame = false;
  // If no world was current before, this one stays current.
  currentWorld = previous ? previous : this;
}

// --- objects ---

SceneObject* World::CreateObject(std::string name) {
  auto object = std::make_shared<SceneObject>(*this, std::move(name));
  SceneObject* raw = object.get();
  objects.push_back(std::move(object));
  return raw;
}

std::vector<SceneObject*> World::RootObjects() const {
  std::vector<SceneObject*> roots;
  for (const auto& object : objects) {
    if (!object->IsDestroyed() && !object->GetTransform().Parent()) roots.push_back(object.get());
  }
  return roots;
}

std::vector<SceneObject*> World::AllObjects() const {
  std::vector<SceneObject*> all;
  all.reserve(objects.size());
  for (const auto& object : objects) {
    if (!object->IsDestroyed()) all.push_back(object.get());
  }
  return all;
}

void World::Destroy(SceneObject* object) {
  // The flag keeps an object from being queued twice. The queue holds weak references, so one
  // destroyed by other means before the flush is skipped.
  if (!object || object->IsDestroyed() || object->destroyQueued) return;
  object->destroyQueued = true;
  destroyQueue.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  // The queue shares ownership. The same component can be queued twice; FlushDestroyed finds it
  // destroyed the second time and passes over it.
  destroyQueueComponents.push_back(std::static_pointer_cast<Component>(component->shared_from_this()));
}

void World::DestroyImmediate(SceneObject* object) {
  if (object && !object->IsDestroyed()) DestroyNow(*object);
}

void World::DestroyImmediate(Component* component) {
  if (component && !component->IsDestroyed()) DestroyComponentNow(*component);
}

void World::DestroyNow(SceneObject& root) {
  if (root.IsDestroyed()) return;
  std::vector<SceneObject*> subtree;
  CollectSubtree(root, subtree);
  // Unlinked directly instead of through SetParent, so no new pose is worked out for an object
  // about to go.
  if (Transform* parent = root.GetTransform().Parent()) std::erase(parent->children, &root.GetTransform());
  root.GetTransform().parent = nullptr;
  root.RefreshActiveInHierarchy();
  // Two passes: the whole subtree gets OnDisable before its first OnDestroy. The copied lists hold
  // shared pointers, which keep the components alive while hooks alter the originals.
  for (SceneObject* object : subtree) {
    const auto snapshot = object->components;
    for (const auto& c : snapshot) {
      if (!c->IsDestroyed()) Deactivate(*c);
    }
  }
  for (SceneObject* object : subtree) {
    const auto snapshot = object->components;
    for (const auto& c : snapshot) {
      if (c->IsDestroyed()) continue;
      if (c->awoken) Invoke(*c, [&] { c->OnDestroy(); });
      // Stopped again, as OnDestroy may have started new routines.
      routines.StopAll(c.get());
      c->destroyed = true;
    }
    object->destroyed = true;
  }
  needsCompaction = true;
}

void World::DestroyComponentNow(Component& c) {
  Deactivate(c);
  if (c.awoken) Invoke(c, [&] { c.OnDestroy(); });
  routines.StopAll(&c);
  c.destroyed = true;
  auto& list = c.owner->components;
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    // The graveyard takes its reference before the owner's list drops its own. The plain pointers
    // in the world's lists thus stay valid until CompactLists removes them.
    graveyard.push_back(*it);
    list.erase(it);
  }
  needsCompaction = true;
}

void World::FlushDestroyed() {
  // OnDestroy may queue more. Each batch is exchanged for an empty queue before it is walked, and
  // the loop runs until nothing is left, so an object destroyed by another's OnDestroy goes in the
  // same flush.
  while (!destroyQueue.empty() || !destroyQueueComponents.empty()) {
    for (auto& ref : std::exchange(destroyQueue, {})) {
      if (SceneObject* object = ref.Get()) DestroyNow(*object);
    }
    for (auto& c : std::exchange(destroyQueueComponents, {})) {
      if (!c->IsDestroyed()) DestroyComponentNow(*c);
    }
  }
  CompactLists();
  graveyard.clear();
}

void World::CompactLists() {
  if (!needsCompaction) return;
  needsCompaction = false;
  std::erase_if(components, [](Component* c) { return c->IsDestroyed(); });
  for (auto& list : frameHookLists) std::erase_if(list, [](Component* c) { return c->IsDestroyed(); });
  for (auto& list : startedForHooks) std::erase_if(list, [](Component* c) { return c->IsDestroyed(); });
  std::erase_if(pendingStart, [](Component* c) { return c->IsDestroyed(); });
  std::erase_if(waitingStart, [](Component* c) { return c->IsDestroyed(); });
  // Stable, so the survivors keep their order of creation. The dead move to the graveyard, and
  // their destructors run only when it is cleared, after every list here has been cleaned.
  auto dead = std::stable_partition(objects.begin(), objects.end(), [](const auto& o) { return !o->IsDestroyed(); });
  for (auto it = dead; it != objects.end(); ++it) graveyard.push_back(*it);
  objects.erase(dead, objects.end());
}

// --- systems ---

void World::AddService(std::type_index type, std::unique_ptr<WorldService> service) {
  serviceIndex[type] = service.get();
  auto* system = dynamic_cast<EngineSystem*>(service.get());
  services.push_back(std::move(service));
  if (!system) return;
  // A changed copy replaces the list, so a pass under way finishes on the old one and the new
  // system joins from the next pass. The stable sort puts a system after those already there with
  // an equal Order.
  auto order = std::make_shared<std::vector<EngineSystem*>>(*systemOrder);
  order->push_back(system);
  std::stable_sort(order->begin(), order->end(),
                   [](const EngineSystem* a, const EngineSystem* b) { return a->Order() < b->Order(); });
  if (systemPasses > 0) retiredSystemOrders.push_back(systemOrder);  // a pass under way still walks it
  systemOrder = std::move(order);
}

// --- scenes ---

PrefabPtr World::FindPrefab(const std::string& name) const { return prefabSource ? prefabSource(name) : nullptr; }

bool World::HasScene(const std::string& name) const { return sceneSource && sceneSource(name).has_value(); }

std::shared_ptr<AsyncOperation> World::LoadScene(const std::string& name) {
  // Only noted here; Step carries it out at the start of a frame. A second request before then
  // replaces the first.
  pendingSceneLoad = name;
  pendingSceneOperation = std::make_shared<AsyncOperation>();
  return pendingSceneOperation;
}

void World::RunPendingSceneLoad() {
  if (!pendingSceneLoad) return;
  // Held at 0.9 and tried again each frame until activation is allowed.
  if (pendingSceneOperation && !pendingSceneOperation->allowSceneActivation) {
    pendingSceneOperation->progress = 0.9f;
    return;
  }
  // The request is cleared before loading, so a LoadScene call made by a hook or listener during
  // the load is kept for the next frame.
  const std::string name = *std::exchange(pendingSceneLoad, std::nullopt);
  auto operation = std::exchange(pendingSceneOperation, nullptr);
  LoadSceneNow(name);
  if (operation) {
    operation->progress = 1.0f;
    operation->isDone = true;
  }
}

bool World::LoadSceneNow(const std::string& name) {
  auto data = sceneSource ? sceneSource(name) : std::nullopt;
  // Checked before anything is destroyed, so an unknown name leaves the present scene untouched.
  if (!data) {
    Debug::LogError(fmt::format("Scene '{}' couldn't be loaded: no scene of that name exists", name));
    return false;
  }
  World* previous = currentWorld;
  currentWorld = this;
  for (SceneObject* root : RootObjects()) {
    if (!root->SurvivesSceneLoads()) DestroyNow(*root);
  }
  // The handle grows with each load, so reloading a scene of the same name can be told apart from
  // the earlier load.
  activeScene = SceneInfo{name, activeScene.handle + 1};
  SceneBuilder(*this).BuildScene(*data, name);
  // Copies: a listener may add or remove listeners, or load another scene, without disturbing this
  // round. One removed during the round is still called.
  const auto listeners = sceneLoadedListeners;
  const SceneInfo loaded = activeScene;
  for (const auto& [id, listener] : listeners) listener(loaded);
  currentWorld = previous ? previous : this;
  return true;
}

int World::AddSceneLoadedListener(SceneLoadedListener listener) {
  const int id = nextListenerId++;
  sceneLoadedListeners.emplace_back(id, std::move(listener));
  return id;
}

void World::RemoveSceneLoadedListener(int id) {
  std::erase_if(sceneLoadedListeners, [id](const auto& entry) { return entry.first == id; });
}

SceneObject* World::Instantiate(const PrefabPtr& prefab, Transform* parent, bool worldPositionStays) {
  if (!prefab) {
    Debug::LogError("The object you want to instantiate is null.");
    return nullptr;
  }
  return SceneBuilder(*this).BuildPrefab(prefab, parent, worldPositionStays);
}

SceneObject* World::Instantiate(const PrefabPtr& prefab, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
  if (!prefab) {
    Debug::LogError("The object you want to instantiate is null.");
    return nullptr;
  }
  // The pointers refer to the caller's arguments, so they are good only during this call.
  return SceneBuilder(*this).BuildPrefab(prefab, parent, true, &position, &rotation);
}

}  // namespace engine
