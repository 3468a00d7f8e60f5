// Internal to engine/physics: the static trigger boxes, kept out of Bullet.
// A level holds hundreds of them (its cells) that never meet each other and
// are met only by the few objects on bodies; rather than a broadphase proxy
// and a pair algorithm for each, those objects ask this grid once per step
// which triggers they touch. Boxes are filed under the unit squares of the
// x-y plane that their bounds cover.
//
// The squares near the boxes form one dense rectangle that grows to take in
// new boxes (a level's board is a few hundred squares); a box too far from
// the others to widen it is filed in a map of outlying squares instead. Each
// square holds a list of its boxes in the order they were filed there: the
// first few in the square itself, any more linked through one vector of nodes.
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
  // Moves a box to a new centre without turning it: as Move with the box's own
  // axes and half extents.
  void Shift(PhysicsColliderEntry& entry, const btVector3& origin);
  void Remove(PhysicsColliderEntry& entry);
  std::size_t Size() const { return hot.size() - freeSlots.size(); }

  // Every static trigger that touches `box`, each once: the boxes too large to
  // file first, then square by square (x, then y), each square's in the order
  // they were filed there.
  void FindTouching(const PhysicsBox& box, std::vector<PhysicsColliderEntry*>& found);

  // The rectangle of dense squares, for tests: x0, y0, width, height.
  struct Region {
    int x0 = 0, y0 = 0, width = 0, height = 0;
  };
  Region DenseRegion() const { return region; }
  std::size_t OutlyingSquares() const { return outlying.size(); }
  // Sets the query count, so that tests can make it wrap.
  void SetQueryCount(std::uint32_t value) { query = value; }

 private:
  // What each query reads of every candidate, packed together.
  struct Hot {
    btScalar low[3], high[3];
    std::uint32_t seen = 0;
    PhysicsColliderEntry* entry = nullptr;
  };
  // What only a candidate whose bounds touch the query, or a move, reads.
  struct Cold {
    PhysicsBox box;
    btVector3 extent;  // of the bounds about the centre
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // squares covered; empty for a box in `large`
  };
  // A square's boxes: the first few inline, the rest in a chain of nodes.
  static constexpr int kInline = 4;  // a square under a board's corner lies in four cells
  struct Square {
    int first[kInline] = {};
    int count = 0;             // inline; kInline whenever the chain holds any
    int head = -1, tail = -1;  // nodes
    bool Empty() const { return count == 0; }
  };
  struct Node {
    int slot = -1;
    int next = -1;
  };

  static std::uint64_t Key(int x, int y) { return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(y); }
  bool InRegion(int x, int y) const {
    return x >= region.x0 && y >= region.y0 && x - region.x0 < region.width && y - region.y0 < region.height;
  }
  Square& DenseSquare(int x, int y) {
    return dense[std::size_t(x - region.x0) * std::size_t(region.height) + std::size_t(y - region.y0)];
  }
  // The list of square (x, y), or null when it has none.
  const Square* Find(int x, int y) const;
  void File(int slot);
  bool SameSquares(const Cold& cold, const btVector3& low, const btVector3& high) const;
  void Unfile(int slot);
  bool Cover(int x0, int y0, int x1, int y1);
  void Append(Square& square, int slot);
  void Detach(Square& square, int slot);
  void Consider(int slot, const btVector3& low, const btVector3& high, const PhysicsBox& box,
                std::vector<PhysicsColliderEntry*>& found);
  void ConsiderList(const Square& square, const btVector3& low, const btVector3& high, const PhysicsBox& box,
                    std::vector<PhysicsColliderEntry*>& found);

  std::vector<Hot> hot;
  std::vector<Cold> cold;
  std::vector<int> freeSlots;
  std::vector<Node> nodes;
  int freeNodes = -1;  // a chain through Node::next
  std::size_t filings = 0;  // of boxes under squares
  Region region;
  std::vector<Square> dense;  // by (x - x0) * height + (y - y0)
  std::unordered_map<std::uint64_t, Square> outlying;
  std::vector<int> large;  // boxes too big to file square by square
  std::uint32_t query = 0;
};

}  // namespace engine
