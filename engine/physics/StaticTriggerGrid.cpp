/*
 * Answers which filed boxes touch a query box by sorting them into one-unit squares of the x-y
 * plane. A box's slot indexes two parallel arrays: hot holds what a query reads first, cold the
 * full box and its square range. Each filed box is either listed in every square its bounds cover
 * or, when too wide or out of range, kept in the large list. Squares live in one dense rectangle
 * or, outside it, in the outlying map, never in both. Moves refile a box only when its squares
 * change, and queries stamp the slots they visit so that a box is tested once.
 */
#include "engine/physics/StaticTriggerGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsEntries.h"

namespace engine {
namespace {

// A box over more squares than this is checked by every query instead.
constexpr long long kMostSquares = 64;

// The dense rectangle never grows past this many squares (128 KB of lists);
// boxes beyond it go to the outlying squares.
constexpr long long kMostDenseSquares = 1 << 14;

// Squares added beyond a box that widens the dense rectangle, so that a board
// filed cell by cell widens it a few times only.
constexpr int kLeastPadding = 8;

// Room made on the first insertion: a large level's cells and their squares.
constexpr std::size_t kFirstSlots = 512;

// Rounds down, not toward zero: -0.25 belongs to square -1, where a plain cast would give 0. A
// bound lying exactly on 2.0 falls in square 2.
int SquareOf(btScalar v) { return int(std::floor(v)); }

// Tests and changes nothing: true for a finite value within a million units of zero. SquareOf
// needs this first, as converting NaN or a huge value to int is undefined.
bool Clamped(btScalar v) { return std::isfinite(v) && std::fabs(v) < btScalar(1e6); }

// The parameters are long long so that int sides widen before the multiplication; a query two
// million squares wide each way would overflow an int.
long long Area(long long width, long long height) { return width * height; }

}  // namespace

// Takes the most recently freed slot, or else grows both arrays together, so hot and cold stay the
// same length. The slot is written to the entry, and Move, Shift and Remove find the box by it;
// they must be called only while the entry is in the grid.
void StaticTriggerGrid::Insert(PhysicsColliderEntry& entry, const PhysicsBox& box) {
  int slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    if (hot.empty()) {
      hot.reserve(kFirstSlots);
      cold.reserve(kFirstSlots);
    }
    slot = int(hot.size());
    hot.emplace_back();
    cold.emplace_back();
  }
  hot[std::size_t(slot)].entry = &entry;
  cold[std::size_t(slot)].box = box;
  entry.gridSlot = slot;
  File(slot);
}

// True when the new bounds cover exactly the squares the box is filed in. A box in the large list
// has x1 below x0 and always gives false, so it is refiled.
bool StaticTriggerGrid::SameSquares(const Cold& c, const btVector3& low, const btVector3& high) const {
  return c.x1 >= c.x0 && Clamped(low.x()) && Clamped(low.y()) && Clamped(high.x()) && Clamped(high.y()) &&
         SquareOf(low.x()) == c.x0 && SquareOf(low.y()) == c.y0 && SquareOf(high.x()) == c.x1 &&
         SquareOf(high.y()) == c.y1;
}

// Takes a whole new box, so rotation and size may change and the extent is computed again.
void StaticTriggerGrid::Move(PhysicsColliderEntry& entry, const PhysicsBox& box) {
  Hot& h = hot[std::size_t(entry.gridSlot)];
  Cold& c = cold[std::size_t(entry.gridSlot)];
  const btVector3 extent = BoxExtent(box);
  const btVector3 low = box.pose.getOrigin() - extent, high = box.pose.getOrigin() + extent;
  if (SameSquares(c, low, high)) {  // a cell that rises or sinks stays filed where it is
    c.box = box;
    c.extent = extent;
    for (int axis = 0; axis < 3; ++axis) {
      h.low[axis] = low[axis];
      h.high[axis] = high[axis];
    }
    return;
  }
  // The old square range must still be in cold here: Unfile walks it to find the lists, and File
  // overwrites it.
  Unfile(entry.gridSlot);
  c.box = box;
  File(entry.gridSlot);
}

// Moves a box without turning or resizing it, which is why the stored extent can be reused. Use
// Move when anything but the origin changes.
void StaticTriggerGrid::Shift(PhysicsColliderEntry& entry, const btVector3& origin) {
  Hot& h = hot[std::size_t(entry.gridSlot)];
  Cold& c = cold[std::size_t(entry.gridSlot)];
  const btVector3 low = origin - c.extent, high = origin + c.extent;
  // Only its height changed (a cell rising or sinking): the same bounds in x and y.
  const bool level = origin.x() == c.box.pose.getOrigin().x() && origin.y() == c.box.pose.getOrigin().y();
  // Written only after the comparison with the old origin, and before File, which reads the pose
  // from cold.
  c.box.pose.setOrigin(origin);
  if (c.x1 >= c.x0 && level) {
    h.low[2] = low.z();
    h.high[2] = high.z();
    return;
  }
  if (SameSquares(c, low, high)) {
    for (int axis = 0; axis < 3; ++axis) {
      h.low[axis] = low[axis];
      h.high[axis] = high[axis];
    }
    return;
  }
  Unfile(entry.gridSlot);
  File(entry.gridSlot);
}

void StaticTriggerGrid::Remove(PhysicsColliderEntry& entry) {
  Unfile(entry.gridSlot);
  // The null entry marks the slot as free; the full scan in FindTouching skips such slots.
  hot[std::size_t(entry.gridSlot)].entry = nullptr;
  freeSlots.push_back(entry.gridSlot);
  entry.gridSlot = -1;
}

// The dense rectangle is stored column by column, y running fastest. With x0 = -5, y0 = -3 and
// height 17, square (-4, 0) is at 1 * 17 + 3 = 20. An empty dense square gives null, just like a
// missing outlying one.
const StaticTriggerGrid::Square* StaticTriggerGrid::Find(int x, int y) const {
  if (InRegion(x, y)) {
    const Square& square =
        dense[std::size_t(x - region.x0) * std::size_t(region.height) + std::size_t(y - region.y0)];
    return square.Empty() ? nullptr : &square;
  }
  if (outlying.empty()) return nullptr;
  const auto it = outlying.find(Key(x, y));
  return it == outlying.end() ? nullptr : &it->second;
}

// Adds to the end of the square's list: the inline places first, then a chain of nodes. The chain
// is used only while the inline places are full, a rule Detach keeps. Links are indices, so they
// survive the growth of nodes.
void StaticTriggerGrid::Append(Square& square, int slot) {
  ++filings;
  if (square.count < kInline) {
    square.first[square.count++] = slot;
    return;
  }
  int node;
  if (freeNodes >= 0) {
    node = freeNodes;
    freeNodes = nodes[std::size_t(node)].next;
  } else {
    node = int(nodes.size());
    nodes.emplace_back();
  }
  nodes[std::size_t(node)] = Node{slot, -1};
  if (square.tail >= 0) {
    nodes[std::size_t(square.tail)].next = node;
  } else {
    square.head = node;
  }
  square.tail = node;
}

void StaticTriggerGrid::Detach(Square& square, int slot) {
  for (int i = 0; i < square.count; ++i) {
    if (square.first[i] != slot) continue;
    std::copy(square.first + i + 1, square.first + square.count, square.first + i);
    --square.count;
    --filings;
    // Refilling the freed inline place keeps both the rule that a chain implies full inline places
    // and the order of filing.
    if (square.head >= 0) {  // the chain's first box moves up into the square
      const int node = square.head;
      square.first[square.count++] = nodes[std::size_t(node)].slot;
      square.head = nodes[std::size_t(node)].next;
      if (square.head < 0) square.tail = -1;
      nodes[std::size_t(node)] = Node{-1, freeNodes};
      freeNodes = node;
    }
    return;
  }
  int previous = -1;
  for (int node = square.head; node >= 0; previous = node, node = nodes[std::size_t(node)].next) {
    if (nodes[std::size_t(node)].slot != slot) continue;
    const int next = nodes[std::size_t(node)].next;
    if (previous >= 0) {
      nodes[std::size_t(previous)].next = next;
    } else {
      square.head = next;
    }
    // When the last node goes, the tail steps back to the one before it, or to -1 when the chain
    // is now empty.
    if (square.tail == node) square.tail = previous;
    nodes[std::size_t(node)] = Node{-1, freeNodes};
    freeNodes = node;
    --filings;
    return;
  }
}

// Widens the dense rectangle to hold squares x0..x1 by y0..y1, unless that
// would make it too large.
bool StaticTriggerGrid::Cover(int x0, int y0, int x1, int y1) {
  if (InRegion(x0, y0) && InRegion(x1, y1)) return true;
  Region next;
  if (filings == 0) {  // nothing filed: start afresh around this box
    // A box on squares 3..4 by 5..5 gives x0 = -5, y0 = -3, width 18 and height 17.
    next = Region{x0 - kLeastPadding, y0 - kLeastPadding, x1 - x0 + 1 + 2 * kLeastPadding,
                  y1 - y0 + 1 + 2 * kLeastPadding};
  } else {
    const bool any = region.width > 0;
    const long long ux0 = any ? std::min(x0, region.x0) : x0;
    const long long uy0 = any ? std::min(y0, region.y0) : y0;
    const long long ux1 = any ? std::max<long long>(x1, (long long)region.x0 + region.width - 1) : x1;
    const long long uy1 = any ? std::max<long long>(y1, (long long)region.y0 + region.height - 1) : y1;
    if (Area(ux1 - ux0 + 1, uy1 - uy0 + 1) > kMostDenseSquares) return false;
    // Grow by half again on each side that had to move, to widen rarely.
    const long long padX = std::max<long long>(kLeastPadding, (ux1 - ux0 + 1) / 2);
    const long long padY = std::max<long long>(kLeastPadding, (uy1 - uy0 + 1) / 2);
    // Only the sides the box passed are padded. Adding square (20, 5) to x -5..12, y -3..13 makes
    // the union 26 wide, so the right side gains 13 and ends at 33; the other three stay.
    long long px0 = ux0, py0 = uy0, px1 = ux1, py1 = uy1;
    if (!any || x0 < region.x0) px0 -= padX;
    if (!any || y0 < region.y0) py0 -= padY;
    if (!any || x1 >= region.x0 + region.width) px1 += padX;
    if (!any || y1 >= region.y0 + region.height) py1 += padY;
    // If the padding alone breaks the limit, the bare union is used, which has already passed it.
    if (Area(px1 - px0 + 1, py1 - py0 + 1) > kMostDenseSquares) {
      px0 = ux0, py0 = uy0, px1 = ux1, py1 = uy1;
    }
    next = Region{int(px0), int(py0), int(px1 - px0 + 1), int(py1 - py0 + 1)};
  }
  if (Area(next.width, next.height) > kMostDenseSquares) return false;

  std::vector<Square> squares(std::size_t(Area(next.width, next.height)));
  const auto at = [&](int x, int y) -> Square& {
    return squares[std::size_t(x - next.x0) * std::size_t(next.height) + std::size_t(y - next.y0)];
  };
  // A copied square keeps its chain, since head and tail are indices into the shared nodes. With
  // nothing filed every old square is empty, so none is written outside a fresh rectangle.
  for (int x = region.x0; x < region.x0 + region.width; ++x) {
    for (int y = region.y0; y < region.y0 + region.height; ++y) {
      const Square& old = DenseSquare(x, y);
      if (!old.Empty()) at(x, y) = old;
    }
  }
  // Outlying squares now inside the rectangle must move into it, because lookups there no longer
  // consult the map. The key holds x in its upper 32 bits and y in its lower; the casts bring back
  // negative values.
  for (auto it = outlying.begin(); it != outlying.end();) {
    const int x = int(std::uint32_t(it->first >> 32)), y = int(std::uint32_t(it->first));
    if (x >= next.x0 && y >= next.y0 && x - next.x0 < next.width && y - next.y0 < next.height) {
      at(x, y) = it->second;
      it = outlying.erase(it);
    } else {
      ++it;
    }
  }
  dense.swap(squares);
  region = next;
  return true;
}

void StaticTriggerGrid::File(int index) {
  Hot& h = hot[std::size_t(index)];
  Cold& c = cold[std::size_t(index)];
  c.extent = BoxExtent(c.box);
  const btVector3 low = c.box.pose.getOrigin() - c.extent, high = c.box.pose.getOrigin() + c.extent;
  for (int axis = 0; axis < 3; ++axis) {
    h.low[axis] = low[axis];
    h.high[axis] = high[axis];
  }
  const bool finite = Clamped(low.x()) && Clamped(low.y()) && Clamped(high.x()) && Clamped(high.y());
  if (finite) {
    c.x0 = SquareOf(low.x());
    c.y0 = SquareOf(low.y());
    c.x1 = SquareOf(high.x());
    c.y1 = SquareOf(high.y());
  }
  // An 8 by 8 box, 64 squares, is still filed; 9 by 8, 72 squares, goes to the large list. The
  // reversed range 0..-1 marks such a box for Unfile and SameSquares.
  if (!finite || (long long)(c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) > kMostSquares) {
    c.x0 = c.y0 = 0;
    c.x1 = c.y1 = -1;
    large.push_back(index);
    return;
  }
  if (Cover(c.x0, c.y0, c.x1, c.y1)) {
    for (int x = c.x0; x <= c.x1; ++x) {
      for (int y = c.y0; y <= c.y1; ++y) Append(DenseSquare(x, y), index);
    }
    return;
  }
  // The rectangle could not be widened, so the box may straddle its edge; each square is filed on
  // the side it belongs to.
  for (int x = c.x0; x <= c.x1; ++x) {
    for (int y = c.y0; y <= c.y1; ++y) Append(InRegion(x, y) ? DenseSquare(x, y) : outlying[Key(x, y)], index);
  }
}

void StaticTriggerGrid::Unfile(int index) {
  const Cold& c = cold[std::size_t(index)];
  if (c.x1 < c.x0) {
    std::erase(large, index);
    return;
  }
  for (int x = c.x0; x <= c.x1; ++x) {
    for (int y = c.y0; y <= c.y1; ++y) {
      if (InRegion(x, y)) {
        Detach(DenseSquare(x, y), index);
        continue;
      }
      const auto it = outlying.find(Key(x, y));
      if (it == outlying.end()) continue;
      Detach(it->second, index);
      // Dropping emptied squares keeps the map's size honest for FindTouching, which uses it to
      // choose its path.
      if (it->second.Empty()) outlying.erase(it);
    }
  }
}

// The stamp is set before the bounds test, so a rejected box is also skipped at once in its other
// squares. Bounds that merely meet pass on to BoxesTouch, and cold is read only then.
inline void StaticTriggerGrid::Consider(int index, const btVector3& low, const btVector3& high, const PhysicsBox& box,
                                        std::vector<PhysicsColliderEntry*>& found) {
  Hot& h = hot[std::size_t(index)];
  if (h.seen == query) return;
  h.seen = query;
  for (int axis = 0; axis < 3; ++axis) {
    if (h.low[axis] > high[axis] || h.high[axis] < low[axis]) return;
  }
  if (BoxesTouch(cold[std::size_t(index)].box, box)) found.push_back(h.entry);
}

inline void StaticTriggerGrid::ConsiderList(const Square& square, const btVector3& low, const btVector3& high,
                                            const PhysicsBox& box, std::vector<PhysicsColliderEntry*>& found) {
  for (int i = 0; i < square.count; ++i) Consider(square.first[i], low, high, box, found);
  for (int node = square.head; node >= 0; node = nodes[std::size_t(node)].next) {
    Consider(nodes[std::size_t(node)].slot, low, high, box, found);
  }
}

// Appends to found without clearing it. The order follows the walk, large boxes first and then
// squares, not the order of insertion.
void StaticTriggerGrid::FindTouching(const PhysicsBox& box, std::vector<PhysicsColliderEntry*>& found) {
  if (Size() == 0) return;
  if (++query == 0) {  // the count wrapped: old marks could read as this query's
    for (Hot& h : hot) h.seen = 0;
    query = 1;
  }
  btVector3 low, high;
  BoxBounds(box, low, high);
  for (int index : large) Consider(index, low, high, box, found);
  if (!(Clamped(low.x()) && Clamped(low.y()) && Clamped(high.x()) && Clamped(high.y()))) {
    // The query's bounds cannot be turned into squares, so every used slot is tried; the stamps
    // keep the large boxes from being tested again.
    for (std::size_t i = 0; i < hot.size(); ++i) {
      if (hot[i].entry) Consider(int(i), low, high, box, found);
    }
    return;
  }
  const int x0 = SquareOf(low.x()), x1 = SquareOf(high.x());
  const int y0 = SquareOf(low.y()), y1 = SquareOf(high.y());
  const long long area = Area(x1 - x0 + 1, y1 - y0 + 1);
  // Looks squares up one by one only while that takes no more steps than there are squares to
  // walk: with an 18 by 17 rectangle and 4 outlying squares, up to 310.
  if (!outlying.empty() && area <= Area(region.width, region.height) + (long long)(outlying.size())) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        if (const Square* square = Find(x, y)) ConsiderList(*square, low, high, box, found);
      }
    }
    return;
  }
  // Only the dense squares can hold boxes here (or the query covers more
  // squares than there are lists): the dense part of the query, then every
  // outlying square.
  const int cx0 = std::max(x0, region.x0), cx1 = std::min(x1, region.x0 + region.width - 1);
  const int cy0 = std::max(y0, region.y0), cy1 = std::min(y1, region.y0 + region.height - 1);
  // The cy0 <= cy1 test comes before DenseSquare, so a query that misses the rectangle in y never
  // forms an index outside it.
  for (int x = cx0; cy0 <= cy1 && x <= cx1; ++x) {
    const Square* column = &DenseSquare(x, cy0);
    for (int y = cy0; y <= cy1; ++y, ++column) {
      if (!column->Empty()) ConsiderList(*column, low, high, box, found);
    }
  }
  for (const auto& [key, square] : outlying) ConsiderList(square, low, high, box, found);
}

}  // namespace engine
