// A plain singleton, created on first use under a lock (safe from several
// threads at once). T may keep its constructor private and befriend
// TSingleton<T>. Disposing the instance forgets it; the next Get makes a new one.
// An instance made while a world runs is disposed when that world ends, so the
// next world starts with a fresh one; one made outside any world lives until
// it is disposed.
#pragma once

#include <memory>
#include <mutex>
#include <type_traits>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/Base.h"

namespace TamberGameFramework {

template <class T>
class TSingleton : public Base {
 public:
  // Null when T cannot be made (abstract, or its constructor threw); the error is logged.
  static T* Get() {
    std::lock_guard lock(LockObject());
    if (!Instance()) {
      Instance() = Create();
      if (engine::World* world = engine::World::CurrentOrNull(); world && Instance()) DisposeAtEndOf(*world);
    }
    return Instance().get();
  }
  // The instance if one exists; never creates.
  static T* Existing() {
    std::lock_guard lock(LockObject());
    return Instance().get();
  }

 protected:
  virtual void OnDelete() {}

  void DisposeUnmanaged() override {
    OnDelete();
    std::lock_guard lock(LockObject());
    // The disposed instance is still running this call: keep its memory until
    // the next dispose or the end of the process.
    if (Instance().get() == this) Retired() = std::move(Instance());
  }

 private:
  static void DisposeAtEndOf(engine::World& world) {
    world.AtEnd([made = Instance().get()] {
      std::lock_guard lock(LockObject());
      if (Instance().get() == made) made->Dispose();
    });
  }
  static std::unique_ptr<T> Create() {
    try {
      if constexpr (std::is_abstract_v<T>) {
        throw engine::Exception("Class type must be instantiated. Don't use abstract or interface.");
      } else {
        return std::unique_ptr<T>(new T());
      }
    } catch (const std::exception& error) {
      engine::Debug::LogException(error);
    }
    return nullptr;
  }
  static std::recursive_mutex& LockObject() {
    static std::recursive_mutex lock;
    return lock;
  }
  static std::unique_ptr<T>& Instance() {
    static std::unique_ptr<T> singleton;
    return singleton;
  }
  static std::unique_ptr<T>& Retired() {
    static std::unique_ptr<T> retired;
    return retired;
  }
};

}  // namespace TamberGameFramework
