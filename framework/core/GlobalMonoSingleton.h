// A component singleton that survives scene changes. Get finds an active
// instance in the loaded scenes or makes one on a new scene object named after
// the class ("TamberGameFramework.PoolManager"). Once an instance has existed,
// every later one destroys itself on waking; releasing any instance clears the
// record, and the next Get searches again. The records belong to the world
// (SingletonRecords), so a new world starts without any.
#pragma once

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/MonoExtension.h"
#include "framework/core/SingletonRecords.h"
#include "framework/core/TypeName.h"

namespace TamberGameFramework {

template <class T>
class GlobalMonoSingleton : public MonoExtension {
 public:
  // Null when there is no engine world (or the new instance was a duplicate).
  static T* Get() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    auto& record = SingletonRecords::In<T>(*world);
    if (T* recorded = record.singleton.Get()) return recorded;
    if (T* found = world->FindObjectOfType<T>()) {
      record.singleton = found;
      return found;
    }
    engine::SceneObject* object = world->CreateObject(TypeName<T>());
    T* created = object->AddComponent<T>();
    record.singleton = created;
    return record.singleton.Get();
  }
  static bool IsNull() {
    const auto* record = SingletonRecords::InCurrentWorld<T>();
    return !record || !record->singleton;
  }

 protected:
  virtual void BeforeStart() {}
  virtual void OnDelete() {}

  void OnAwake() override {
    auto& state = SingletonRecords::In<T>(GetSceneObject().GetWorld());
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
    SingletonRecords::In<T>(GetSceneObject().GetWorld()).singleton.Reset();
    engine::SceneObject::Destroy(&GetSceneObject());
  }
};

}  // namespace TamberGameFramework
