// What the component singletons of one world remember: per class, whether an
// instance has existed and which one is recorded. A world service, so the
// records end with their world.
#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/WeakRef.h"
#include "engine/core/World.h"
#include "engine/core/WorldService.h"

namespace TamberGameFramework {

class SingletonRecords final : public engine::WorldService {
 public:
  template <class T>
  struct Record {
    bool existed = false;
    engine::WeakRef<T> singleton;
  };

  template <class T>
  Record<T>& Of() {
    auto& slot = records[typeid(T)];
    if (!slot) slot = std::make_unique<Slot<T>>();
    return static_cast<Slot<T>&>(*slot).record;
  }

  // The records of the current world; null outside any world.
  template <class T>
  static Record<T>* InCurrentWorld() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? &In<T>(*world) : nullptr;
  }
  // A record, once made, lasts as long as its world's services: it is
  // remembered per thread under the world's service generation.
  template <class T>
  static Record<T>& In(engine::World& world) {
    thread_local std::uint64_t foundIn = 0;
    thread_local Record<T>* found = nullptr;
    if (foundIn != world.ServiceGeneration()) {
      found = &world.GetOrAddSystem<SingletonRecords>().Of<T>();
      foundIn = world.ServiceGeneration();
    }
    return *found;
  }

 private:
  struct AnySlot {
    virtual ~AnySlot() = default;
  };
  template <class T>
  struct Slot final : AnySlot {
    Record<T> record;
  };
  std::unordered_map<std::type_index, std::unique_ptr<AnySlot>> records;
};

}  // namespace TamberGameFramework
