/*
 * Keeps each object's cached active state in step with its own flag and its ancestors, and passes
 * lookups, destruction and lifecycle notices to the world. Activation and parent changes both go
 * through RefreshActiveInHierarchy, which updates the subtree before the world is told. Scene
 * survival is instead stored on the topmost object and looked up by climbing.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world(&world), name(std::move(name)) {}

SceneObject* SceneObject::Create(std::string name) { return World::Current().CreateObject(std::move(name)); }

// "Root/Child/Leaf" is split into "Root", matched against object names, and "Child/Leaf", searched
// below it. If the path fails under one match, the search goes on with the next object of that
// name.
SceneObject* SceneObject::Find(std::string_view nameOrPath) {
  const auto slash = nameOrPath.find('/');
  const std::string_view rootName = nameOrPath.substr(0, slash);
  for (SceneObject* object : World::Current().AllObjects()) {
    if (!object->ActiveInHierarchy() || object->Name() != rootName) continue;
    if (slash == std::string_view::npos) return object;
    Transform* found = object->GetTransform().Find(nameOrPath.substr(slash + 1));
    if (found && found->GetSceneObject().ActiveInHierarchy()) return &found->GetSceneObject();
  }
  return nullptr;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
  auto found = FindObjectsWithTag(tag);
  return found.empty() ? nullptr : found.front();
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> found;
  for (SceneObject* object : World::Current().AllObjects()) {
    if (object->ActiveInHierarchy() && object->CompareTag(tag)) found.push_back(object);
  }
  return found;
}

void SceneObject::Destroy(SceneObject* object) {
  if (object) object->GetWorld().Destroy(object);
}

void SceneObject::Destroy(Component* component) {
  if (component) component->GetSceneObject().GetWorld().Destroy(component);
}

void SceneObject::DestroyImmediate(SceneObject* object) {
  if (object) object->GetWorld().DestroyImmediate(object);
}

void SceneObject::DestroyImmediate(Component* component) {
  if (component) component->GetSceneObject().GetWorld().DestroyImmediate(component);
}

void SceneObject::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  // The mark goes on the topmost ancestor, even when a child is passed, because SurvivesSceneLoads
  // reads it there.
  object->GetTransform().Root()->GetSceneObject().survivesSceneLoads = true;
}

// Relies on the parent's cached state being current, so this object's state is stored before the
// children are refreshed.
void SceneObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform.Parent();
  const bool now = activeSelf && (!parent || parent->GetSceneObject().activeInHierarchy);
  if (now == activeInHierarchy) return;  // the children's state follows from an unchanged one
  activeInHierarchy = now;
  if (now) {
    // A component of this object waiting for its start may be due now.
    for (const auto& c : components) {
      if (c->startQueued && !c->started) {
        // One waiting component is enough to raise the world's flag, so the loop stops there.
        world->startsMayWake = true;
        break;
      }
    }
  }
  for (Transform* child : transform.Children()) child->GetSceneObject().RefreshActiveInHierarchy();
}

bool SceneObject::SurvivesSceneLoads() const {
  const Transform* t = &transform;
  while (t->Parent()) t = t->Parent();
  return t->GetSceneObject().survivesSceneLoads;
}

void SceneObject::SetActive(bool value) {
  if (activeSelf == value || IsDestroyed()) return;
  const bool before = activeInHierarchy;
  activeSelf = value;
  RefreshActiveInHierarchy();
  // Under an inactive parent, switching `activeSelf` leaves the hierarchy state as it was, and the
  // world isn't told.
  if (before != activeInHierarchy) world->OnActiveInHierarchyChanged(*this, activeInHierarchy);
}

// The caller passes the state from before the move, since the refresh overwrites the cached one.
void SceneObject::OnParentChanged(bool wasActiveInHierarchy) {
  RefreshActiveInHierarchy();
  const bool now = activeInHierarchy;
  if (now != wasActiveInHierarchy && !IsDestroyed()) world->OnActiveInHierarchyChanged(*this, now);
}

Component* SceneObject::AddComponent(std::shared_ptr<Component> component) {
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

void SceneObject::Attach(std::shared_ptr<Component> component) {
  component->owner = this;
  // Taken before the move below empties the pointer. The component itself stays at its address
  // when the vector grows.
  Component& ref = *component;
  components.push_back(std::move(component));
  // Comes last, so the world sees a component that already has its owner and is in the list.
  world->OnComponentAttached(ref);
}

}  // namespace engine
