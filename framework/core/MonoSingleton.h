// A component singleton bound to the current scene: Get finds an active
// instance or makes one on "_" + the class name; it ends with its scene. The
// record belongs to the world (SingletonRecords).
#pragma once

#include "engine/core/World.h"
#include "framework/core/MonoExtension.h"
#include "framework/core/SingletonRecords.h"
#include "framework/core/TypeName.h"

namespace TamberGameFramework {

template <class T>
class MonoSingleton : public MonoExtension {
 public:
  static T* Get() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    auto& singleton = SingletonRecords::In<T>(*world).singleton;
    if (T* recorded = singleton.Get()) return recorded;
    if (T* found = world->FindObjectOfType<T>()) {
      singleton = found;
      return found;
    }
    engine::SceneObject* object = world->CreateObject("_" + TypeName<T>());
    T* created = object->AddComponent<T>();
    singleton = created;
    return singleton.Get();
  }
  static bool IsNull() {
    const auto* record = SingletonRecords::InCurrentWorld<T>();
    return !record || !record->singleton;
  }

 protected:
  virtual void BeforeStart() {}
  virtual void OnDelete() {}

  // BeforeStart runs for every instance, the first one is recorded.
  void OnAwake() override {
    auto& singleton = Singleton();
    if (!singleton) singleton = static_cast<T*>(this);
    BeforeStart();
  }

  void OnRelease() override {
    OnDelete();
    Singleton().Reset();
    MonoExtension::OnRelease();
  }

 private:
  engine::WeakRef<T>& Singleton() { return SingletonRecords::In<T>(GetSceneObject().GetWorld()).singleton; }
};

}  // namespace TamberGameFramework
