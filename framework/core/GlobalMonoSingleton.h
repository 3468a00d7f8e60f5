// A component singleton that survives scene changes. Get finds an active
// instance in the loaded scenes or makes one on a new scene object named after
// the class ("TamberGameFramework.PoolManager"). Once an instance has existed,
// every later one destroys itself on waking; releasing any instance clears the
// record, and the next Get searches again.
#pragma once

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/MonoExtension.h"
#include "framework/core/TypeName.h"

namespace TamberGameFramework {

template <class T>
class GlobalMonoSingleton : public MonoExtension {
 public:
  // Null when there is no engine world (or the new instance was a duplicate).
  static T* Get() {
    if (T* recorded = State().singleton.Get()) return recorded;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    if (T* found = world->FindObjectOfType<T>()) {
      State().singleton = found;
      return found;
    }
    engine::SceneObject* object = world->CreateObject(TypeName<T>());
    T* created = object->AddComponent<T>();
    State().singleton = created;
    return State().singleton.Get();
  }
  static bool IsNull() { return !State().singleton; }

 protected:
  virtual void BeforeStart() {}
  virtual void OnDelete() {}

  void OnAwake() override {
    auto& state = State();
    if (state.existed) {
      engine::Debug::Log("Destroy the new monoSingleton." + GetSceneObject().Name());
      engine::SceneObject::DestroyImmediate(&GetSceneObject());
      return;
    }
    state.existed = true;
    if (!state.singleton) {
      state.singleton = static_cast<T*>(this);
      engine::SceneObject::DontDestroyOnLoad(&GetSceneObject());
      BeforeStart();
    }
  }

  // Events stay subscribed until the component's memory goes.
  void OnRelease() override {
    OnDelete();
    State().singleton.Reset();
    engine::SceneObject::Destroy(&GetSceneObject());
  }

 private:
  struct Shared {
    bool existed = false;
    engine::WeakRef<T> singleton;
  };
  // One record per class, forgotten when the world ends.
  static Shared& State() {
    static Shared shared;
    static const bool resetRegistered = [] {
      engine::World::AtWorldEnd([] { shared = Shared{}; });
      return true;
    }();
    (void)resetRegistered;
    return shared;
  }
};

}  // namespace TamberGameFramework
