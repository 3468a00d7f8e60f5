// Internal to engine/physics: the colliders in the physics world of each
// scene object, found by the object.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsEntries.h"

namespace engine {

// The colliders in the world of each owner: an open-addressed table from the
// owner to the first of them, the others linked through nextOfOwner in the
// order they came. No allocation per owner.
class CollidersByOwner {
 public:
  PhysicsColliderEntry* First(const SceneObject* owner) const {
    if (count == 0) return nullptr;
    for (std::size_t i = Home(owner);; i = (i + 1) & mask) {
      if (slots[i].owner == owner) return slots[i].first;
      if (!slots[i].owner) return nullptr;
    }
  }

  void Add(PhysicsColliderEntry& entry) {
    entry.nextOfOwner = nullptr;
    if ((count + 1) * 2 > slots.size()) Grow();
    std::size_t i = Home(entry.owner);
    for (; slots[i].owner; i = (i + 1) & mask) {
      if (slots[i].owner != entry.owner) continue;
      PhysicsColliderEntry* last = slots[i].first;
      while (last->nextOfOwner) last = last->nextOfOwner;
      last->nextOfOwner = &entry;
      return;
    }
    slots[i] = Slot{entry.owner, &entry};
    ++count;
  }

  void Remove(PhysicsColliderEntry& entry) {
    if (count == 0) return;
    std::size_t i = Home(entry.owner);
    for (; slots[i].owner != entry.owner; i = (i + 1) & mask) {
      if (!slots[i].owner) return;
    }
    PhysicsColliderEntry** link = &slots[i].first;
    while (*link && *link != &entry) link = &(*link)->nextOfOwner;
    if (*link) *link = entry.nextOfOwner;
    entry.nextOfOwner = nullptr;
    if (slots[i].first) return;
    // The owner's last collider left: close the gap, so that no search for
    // an owner filed after it stops there.
    slots[i] = Slot{};
    --count;
    for (std::size_t j = (i + 1) & mask; slots[j].owner; j = (j + 1) & mask) {
      const std::size_t home = Home(slots[j].owner);
      if (((j - home) & mask) >= ((j - i) & mask)) {  // its home is not between the gap and it
        slots[i] = slots[j];
        slots[j] = Slot{};
        i = j;
      }
    }
  }

 private:
  struct Slot {
    const SceneObject* owner = nullptr;
    PhysicsColliderEntry* first = nullptr;
  };

  std::size_t Home(const SceneObject* owner) const {
    return std::size_t((std::uint64_t(std::uintptr_t(owner)) * 0x9E3779B97F4A7C15ull) >> (64 - bits)) & mask;
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots);
    bits = std::max(bits + 1, 6);
    slots.assign(std::size_t(1) << bits, Slot{});
    mask = slots.size() - 1;
    for (const Slot& slot : old) {
      if (!slot.owner) continue;
      std::size_t i = Home(slot.owner);
      while (slots[i].owner) i = (i + 1) & mask;
      slots[i] = slot;
    }
  }

  std::vector<Slot> slots;
  std::size_t mask = 0;
  int bits = 0;
  std::size_t count = 0;
};

}  // namespace engine
