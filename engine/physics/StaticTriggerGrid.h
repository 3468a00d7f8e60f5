// Internal to engine/physics: the static trigger boxes, kept out of Bullet.
// A level holds hundreds of them (its cells) that never meet each other and
// are met only by the few objects on bodies; rather than a broadphase proxy
// and a pair algorithm for each, those objects ask this grid once per step
// which triggers they touch. Boxes are filed under the unit squares of the
// x-y plane that their bounds cover.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/BoxTouch.h"

namespace engine {

struct PhysicsColliderEntry;

class StaticTriggerGrid {
 public:
  void Insert(PhysicsColliderEntry& entry, const PhysicsBox& box);
  void Move(PhysicsColliderEntry& entry, const PhysicsBox& box);
  void Remove(PhysicsColliderEntry& entry);
  std::size_t Size() const { return slots.size() - freeSlots.size(); }

  // Every static trigger that touches `box`, each once, in no set order.
  void FindTouching(const PhysicsBox& box, std::vector<PhysicsColliderEntry*>& found);

 private:
  struct Slot {
    PhysicsColliderEntry* entry = nullptr;
    PhysicsBox box;
    btVector3 low, high;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // squares covered; empty for a box in `large`
    std::uint32_t seen = 0;
  };
  static std::uint64_t Key(int x, int y) { return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(y); }
  void File(int slot);
  void Unfile(int slot);

  std::vector<Slot> slots;
  std::vector<int> freeSlots;
  std::unordered_map<std::uint64_t, std::vector<int>> squares;
  std::vector<int> large;  // boxes too big to file square by square
  std::uint32_t query = 0;
};

}  // namespace engine
