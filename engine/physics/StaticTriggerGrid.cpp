/*
 * Finds the static triggers touching a box without testing them all. Each trigger owns a slot, and
 * the slot's index is listed under every unit square its bounds cover, or in large when it covers
 * too many. Unfile relies on the square range that File stored, so the two must stay paired.
 * FindTouching gathers candidates from those lists, then narrows them by bounds and an exact box
 * test. Insert must precede Move and Remove, which find the slot through entry.gridSlot.
 */
#include "engine/physics/StaticTriggerGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsEntries.h"

namespace engine {
namespace {

// A box over more squares than this is checked by every query instead.
constexpr long long kMostSquares = 64;

// Floor keeps squares even across zero: -0.2 falls in square -1, where a plain cast would give 0.
int SquareOf(btScalar v) { return int(std::floor(v)); }

// Tests without changing the value; the limit keeps the casts to int in range and rejects NaN and
// infinity.
bool Clamped(btScalar v) { return std::isfinite(v) && std::fabs(v) < btScalar(1e6); }

}  // namespace

void StaticTriggerGrid::Insert(PhysicsColliderEntry& entry, const PhysicsBox& box) {
  int slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = int(slots.size());
    slots.emplace_back();
  }
  slots[std::size_t(slot)].entry = &entry;
  slots[std::size_t(slot)].box = box;
  entry.gridSlot = slot;
  File(slot);
}

void StaticTriggerGrid::Move(PhysicsColliderEntry& entry, const PhysicsBox& box) {
  Slot& slot = slots[std::size_t(entry.gridSlot)];
  btVector3 low, high;
  BoxBounds(box, low, high);
  // The first test rules out a box in large, whose range is empty. Height is not compared, as
  // squares ignore z.
  const bool sameSquares = slot.x1 >= slot.x0 && Clamped(low.x()) && Clamped(low.y()) && Clamped(high.x()) &&
                           Clamped(high.y()) && SquareOf(low.x()) == slot.x0 && SquareOf(low.y()) == slot.y0 &&
                           SquareOf(high.x()) == slot.x1 && SquareOf(high.y()) == slot.y1;
  if (sameSquares) {  // a cell that rises or sinks stays filed where it is
    slot.box = box;
    slot.low = low;
    slot.high = high;
    return;
  }
  // Must run before File overwrites the range that tells where the index is listed.
  Unfile(entry.gridSlot);
  slot.box = box;
  File(entry.gridSlot);
}

void StaticTriggerGrid::Remove(PhysicsColliderEntry& entry) {
  Unfile(entry.gridSlot);
  // A null entry marks the slot as free for the full scan in FindTouching.
  slots[std::size_t(entry.gridSlot)].entry = nullptr;
  freeSlots.push_back(entry.gridSlot);
  entry.gridSlot = -1;
}

void StaticTriggerGrid::File(int index) {
  Slot& slot = slots[std::size_t(index)];
  BoxBounds(slot.box, slot.low, slot.high);
  const bool finite = Clamped(slot.low.x()) && Clamped(slot.low.y()) && Clamped(slot.high.x()) && Clamped(slot.high.y());
  if (finite) {
    slot.x0 = SquareOf(slot.low.x());
    slot.y0 = SquareOf(slot.low.y());
    slot.x1 = SquareOf(slot.high.x());
    slot.y1 = SquareOf(slot.high.y());
  }
  // Bounds from 0.5 to 8.5 on both axes cover 9 x 9 = 81 squares and go to large; 8 x 8 = 64 are
  // still filed. The product can exceed an int, hence the cast.
  if (!finite || (long long)(slot.x1 - slot.x0 + 1) * (slot.y1 - slot.y0 + 1) > kMostSquares) {
    slot.x0 = slot.y0 = 0;
    slot.x1 = slot.y1 = -1;
    large.push_back(index);
    return;
  }
  for (int x = slot.x0; x <= slot.x1; ++x) {
    for (int y = slot.y0; y <= slot.y1; ++y) squares[Key(x, y)].push_back(index);
  }
}

void StaticTriggerGrid::Unfile(int index) {
  const Slot& slot = slots[std::size_t(index)];
  if (slot.x1 < slot.x0) {
    std::erase(large, index);
    return;
  }
  for (int x = slot.x0; x <= slot.x1; ++x) {
    for (int y = slot.y0; y <= slot.y1; ++y) {
      const auto it = squares.find(Key(x, y));
      if (it == squares.end()) continue;
      std::erase(it->second, index);
      // Dropping empty lists keeps squares.size() equal to the occupied squares, which
      // FindTouching compares against.
      if (it->second.empty()) squares.erase(it);
    }
  }
}

void StaticTriggerGrid::FindTouching(const PhysicsBox& box, std::vector<PhysicsColliderEntry*>& found) {
  if (Size() == 0) return;
  if (++query == 0) {  // the count wrapped: old marks could read as this query's
    for (Slot& slot : slots) slot.seen = 0;
    query = 1;
  }
  btVector3 low, high;
  BoxBounds(box, low, high);
  const auto consider = [&](int index) {
    Slot& slot = slots[std::size_t(index)];
    // A box filed under four squares can come up four times; the mark lets it be tested once per
    // query.
    if (slot.seen == query) return;
    slot.seen = query;
    for (int axis = 0; axis < 3; ++axis) {
      if (slot.low[axis] > high[axis] || slot.high[axis] < low[axis]) return;
    }
    if (BoxesTouch(slot.box, box)) found.push_back(slot.entry);
  };
  for (int index : large) consider(index);
  // Such bounds cannot be turned into squares, so every used slot is considered; large ones are
  // already marked.
  if (!(Clamped(low.x()) && Clamped(low.y()) && Clamped(high.x()) && Clamped(high.y()))) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].entry) consider(int(i));
    }
    return;
  }
  const int x0 = SquareOf(low.x()), x1 = SquareOf(high.x());
  const int y0 = SquareOf(low.y()), y1 = SquareOf(high.y());
  // Walks whichever is fewer: a query over 100 squares with 40 occupied visits the 40 lists.
  if ((long long)(x1 - x0 + 1) * (y1 - y0 + 1) > (long long)(squares.size())) {
    for (const auto& [key, list] : squares) {
      for (int index : list) consider(index);
    }
    return;
  }
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) {
      const auto it = squares.find(Key(x, y));
      if (it == squares.end()) continue;
      for (int index : it->second) consider(index);
    }
  }
}

}  // namespace engine
