// The table of each owner's colliders against a plain map, through many
// owners coming and going (the table grows, and closes the gaps that owners
// leave in runs of neighbours), each owner's colliders in the order they came.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/CollidersByOwner.h"

namespace {

using engine::CollidersByOwner;
using engine::PhysicsColliderEntry;
using engine::SceneObject;

std::vector<PhysicsColliderEntry*> ListOf(const CollidersByOwner& table, const SceneObject* owner) {
  std::vector<PhysicsColliderEntry*> list;
  for (PhysicsColliderEntry* entry = table.First(owner); entry; entry = entry->nextOfOwner) list.push_back(entry);
  return list;
}

TEST(CollidersByOwnerTest, FindsEachOwnersCollidersInOrderAsOwnersComeAndGo) {
  // Stand-in owners: only their addresses are used, 16 bytes apart as
  // objects in one block would be, which crowds their homes together.
  std::vector<char> block(16 * 600);
  const auto owner = [&](int i) { return reinterpret_cast<const SceneObject*>(block.data() + 16 * i); };
  CollidersByOwner table;
  std::map<int, std::vector<PhysicsColliderEntry*>> model;
  std::vector<std::unique_ptr<PhysicsColliderEntry>> entries;
  std::mt19937 random(3);
  for (int round = 0; round < 6000; ++round) {
    const int who = int(random() % 600);
    auto& list = model[who];
    if (random() % 5 < 3 || list.empty()) {
      entries.push_back(std::make_unique<PhysicsColliderEntry>());
      entries.back()->owner = const_cast<SceneObject*>(owner(who));
      table.Add(*entries.back());
      list.push_back(entries.back().get());
    } else {
      // Drops one of its colliders (the first, a middle or the last).
      PhysicsColliderEntry* leaving = list[random() % list.size()];
      table.Remove(*leaving);
      std::erase(list, leaving);
    }
    if (round % 500 == 499 || round < 50) {
      for (int i = 0; i < 600; ++i) {
        const auto it = model.find(i);
        const std::vector<PhysicsColliderEntry*> none;
        ASSERT_EQ(ListOf(table, owner(i)), it == model.end() ? none : it->second)
            << "owner " << i << " after round " << round;
      }
    }
  }
  // Everyone leaves; the table is empty and takes owners again.
  for (auto& [who, list] : model) {
    for (PhysicsColliderEntry* entry : list) table.Remove(*entry);
  }
  for (int i = 0; i < 600; ++i) ASSERT_TRUE(ListOf(table, owner(i)).empty());
  PhysicsColliderEntry again;
  again.owner = const_cast<SceneObject*>(owner(7));
  table.Add(again);
  EXPECT_EQ(ListOf(table, owner(7)), (std::vector<PhysicsColliderEntry*>{&again}));
  table.Remove(again);
}

}  // namespace
