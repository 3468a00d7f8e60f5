// A component singleton bound to the current scene: Get finds an active
// instance or makes one on "_" + the class name; it ends with its scene.
#pragma once

#include "engine/core/World.h"
#include "framework/core/MonoExtension.h"
#include "framework/core/TypeName.h"

namespace TamberGameFramework {

template <class T>
class MonoSingleton : public MonoExtension {
 public:
  static T* Get() {
    if (T* recorded = Singleton().Get()) return recorded;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    if (T* found = world->FindObjectOfType<T>()) {
      Singleton() = found;
      return found;
    }
    engine::SceneObject* object = world->CreateObject("_" + TypeName<T>());
    T* created = object->AddComponent<T>();
    Singleton() = created;
    return Singleton().Get();
  }
  static bool IsNull() { return !Singleton(); }

 protected:
  virtual void BeforeStart() {}
  virtual void OnDelete() {}

  // BeforeStart runs for every instance, the first one is recorded.
  void OnAwake() override {
    if (!Singleton()) Singleton() = static_cast<T*>(this);
    BeforeStart();
  }

  void OnRelease() override {
    OnDelete();
    Singleton().Reset();
    MonoExtension::OnRelease();
  }

 private:
  static engine::WeakRef<T>& Singleton() {
    static engine::WeakRef<T> singleton;
    return singleton;
  }
};

}  // namespace TamberGameFramework
