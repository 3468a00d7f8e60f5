// An object of the scene hierarchy: a name, tag, layer, active flag, a
// transform node and components. Created, found and destroyed through the
// current world; destruction takes effect at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakRef.h"

namespace engine {

class World;
class Prefab;

class SceneObject final : public Object {
 public:
  explicit SceneObject(World& world, std::string name);

  // A new, active, root object in the current world.
  static SceneObject* Create(std::string name = "New Game Object");
  // The first active object with this name, or with this path of names
  // ("Root/Child") when the name holds a '/'.
  static SceneObject* Find(std::string_view nameOrPath);
  static SceneObject* FindWithTag(std::string_view tag);
  static std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
  // Destroys the object (and its children) at the end of the frame.
  static void Destroy(SceneObject* object);
  static void Destroy(Component* component);
  // Destroys at once; used where waiting for the end of the frame is wrong.
  static void DestroyImmediate(SceneObject* object);
  static void DestroyImmediate(Component* component);
  // Marks a root object (and its subtree) as surviving scene loads.
  static void DontDestroyOnLoad(SceneObject* object);

  World& GetWorld() const { return *world; }
  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  const std::string& Tag() const { return tag; }
  void SetTag(std::string value) { tag = std::move(value); }
  bool CompareTag(std::string_view value) const { return tag == value; }
  int Layer() const { return layer; }
  void SetLayer(int value) { layer = value; }

  bool ActiveSelf() const { return activeSelf; }
  // Active itself and under active parents; kept up to date on every
  // activation and parent change, so asking costs nothing.
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);
  bool SurvivesSceneLoads() const;
  // The prefab this object was instantiated from, if any.
  const std::shared_ptr<const Prefab>& SourcePrefab() const { return sourcePrefab; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  Component* AddComponent(std::shared_ptr<Component> component);
  // Room for `count` more components, for a builder that knows how many come.
  void ReserveComponents(std::size_t count) { components.reserve(components.size() + count); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components) {
      if (c->IsDestroyed()) continue;
      if (auto* match = dynamic_cast<T*>(c.get())) return match;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components) {
      if (c->IsDestroyed()) continue;
      if (auto* match = dynamic_cast<T*>(c.get())) found.push_back(match);
    }
    return found;
  }
  // Searches this object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform.Children()) {
      if (T* found = child->GetSceneObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->Parent()) {
      if (T* found = t->GetSceneObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& Components() const { return components; }

 private:
  friend class World;
  friend class Transform;
  friend class SceneBuilder;

  void Attach(std::shared_ptr<Component> component);
  void OnParentChanged(bool wasActiveInHierarchy);
  // Recomputes the cached hierarchy state here and, where it changed, below.
  void RefreshActiveInHierarchy();
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (T* c : GetComponents<T>()) found.push_back(c);
    for (Transform* child : transform.Children()) child->GetSceneObject().CollectInChildren(found, includeInactive);
  }

  World* world;
  Transform transform{*this};
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool survivesSceneLoads = false;
  bool destroyQueued = false;
  std::shared_ptr<const Prefab> sourcePrefab;
  std::vector<std::shared_ptr<Component>> components;
};

}  // namespace engine
