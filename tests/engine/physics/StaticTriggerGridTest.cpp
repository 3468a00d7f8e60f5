// The static trigger grid against a plain model of it: a map from each unit
// square to the boxes filed there, in filing order. Whatever the grid keeps
// dense, outlying or too large to file, a query finds what the model finds,
// in the same order, each box once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/StaticTriggerGrid.h"

namespace {

using engine::PhysicsBox;
using engine::PhysicsColliderEntry;
using engine::StaticTriggerGrid;

PhysicsBox Box(btVector3 centre, btVector3 half, btScalar turnAboutZ = 0) {
  return {btTransform(btQuaternion(btVector3(0, 0, 1), turnAboutZ), centre), half};
}

PhysicsBox Cube(btScalar x, btScalar y, btScalar z = 2) { return Box({x, y, z}, {0.5f, 0.5f, 0.5f}); }

// Files boxes as the grid promises to: under every square their bounds cover,
// unless they cover more than 64 squares or reach past a million.
class Model {
 public:
  void Insert(int id, const PhysicsBox& box) {
    boxes[id] = box;
    File(id);
  }
  // A box that stays in the squares it covers keeps its place in them.
  void Move(int id, const PhysicsBox& box) {
    const bool filed = std::find(large.begin(), large.end(), id) == large.end();
    if (filed && Squares(box) == Squares(boxes[id])) {
      boxes[id] = box;
      return;
    }
    Unfile(id);
    boxes[id] = box;
    File(id);
  }
  void Remove(int id) {
    Unfile(id);
    boxes.erase(id);
  }

  std::vector<int> Find(const PhysicsBox& query) const {
    std::vector<int> out;
    btVector3 low, high;
    engine::BoxBounds(query, low, high);
    const auto consider = [&](int id) {
      if (std::find(out.begin(), out.end(), id) != out.end()) return;
      btVector3 l, h;
      engine::BoxBounds(boxes.at(id), l, h);
      for (int axis = 0; axis < 3; ++axis) {
        if (l[axis] > high[axis] || h[axis] < low[axis]) return;
      }
      if (engine::BoxesTouch(boxes.at(id), query)) out.push_back(id);
    };
    for (int id : large) consider(id);
    for (int x = Square(low.x()); x <= Square(high.x()); ++x) {
      for (int y = Square(low.y()); y <= Square(high.y()); ++y) {
        const auto it = squares.find({x, y});
        if (it == squares.end()) continue;
        for (int id : it->second) consider(id);
      }
    }
    return out;
  }

  // Every box that touches the query, whatever the filing.
  std::vector<int> Touching(const PhysicsBox& query) const {
    std::vector<int> out;
    btVector3 low, high;
    engine::BoxBounds(query, low, high);
    for (const auto& [id, box] : boxes) {
      btVector3 l, h;
      engine::BoxBounds(box, l, h);
      bool apart = false;
      for (int axis = 0; axis < 3; ++axis) apart = apart || l[axis] > high[axis] || h[axis] < low[axis];
      if (!apart && engine::BoxesTouch(box, query)) out.push_back(id);
    }
    return out;
  }

 private:
  static int Square(btScalar v) { return int(std::floor(v)); }
  static std::vector<int> Squares(const PhysicsBox& box) {
    btVector3 low, high;
    engine::BoxBounds(box, low, high);
    return {Square(low.x()), Square(low.y()), Square(high.x()), Square(high.y())};
  }
  void File(int id) {
    btVector3 low, high;
    engine::BoxBounds(boxes[id], low, high);
    const long long cover =
        (long long)(Square(high.x()) - Square(low.x()) + 1) * (Square(high.y()) - Square(low.y()) + 1);
    const bool reachable = std::max({std::fabs(low.x()), std::fabs(low.y()), std::fabs(high.x()), std::fabs(high.y())}) < 1e6f;
    if (cover > 64 || !reachable) {
      large.push_back(id);
      return;
    }
    for (int x = Square(low.x()); x <= Square(high.x()); ++x) {
      for (int y = Square(low.y()); y <= Square(high.y()); ++y) squares[{x, y}].push_back(id);
    }
  }
  void Unfile(int id) {
    std::erase(large, id);
    for (auto it = squares.begin(); it != squares.end();) {
      std::erase(it->second, id);
      it = it->second.empty() ? squares.erase(it) : std::next(it);
    }
  }

  std::map<int, PhysicsBox> boxes;
  std::map<std::pair<int, int>, std::vector<int>> squares;
  std::vector<int> large;
};

class StaticTriggerGridTest : public ::testing::Test {
 protected:
  int Insert(const PhysicsBox& box) {
    const int id = int(entries.size());
    entries.push_back(std::make_unique<PhysicsColliderEntry>());
    entries.back()->index = std::size_t(id);
    grid.Insert(*entries.back(), box);
    model.Insert(id, box);
    boxes[id] = box;
    live.push_back(id);
    return id;
  }
  void Move(int id, const PhysicsBox& box) {
    grid.Move(*entries[std::size_t(id)], box);
    model.Move(id, box);
    boxes[id] = box;
  }
  void Remove(int id) {
    grid.Remove(*entries[std::size_t(id)]);
    model.Remove(id);
    std::erase(live, id);
  }
  std::vector<int> Found(const PhysicsBox& query) {
    std::vector<PhysicsColliderEntry*> found;
    grid.FindTouching(query, found);
    std::vector<int> ids;
    for (PhysicsColliderEntry* entry : found) ids.push_back(int(entry->index));
    return ids;
  }
  // The grid's answer holds every box that touches, each once, and for a
  // query over a few squares (as a body's is) in the model's order.
  void ExpectSameAsModel(const PhysicsBox& query, const std::string& what) {
    const std::vector<int> found = Found(query);
    btVector3 low, high;
    engine::BoxBounds(query, low, high);
    const bool small = (high - low).x() < 8 && (high - low).y() < 8 && std::fabs(low.x()) < 1e5f;
    if (small) {
      EXPECT_EQ(found, model.Find(query)) << what;
    }
    std::vector<int> sorted = found, touching = model.Touching(query);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, touching) << what << ": not each touching box once";
  }

  StaticTriggerGrid grid;
  Model model;
  std::vector<std::unique_ptr<PhysicsColliderEntry>> entries;
  std::vector<int> live;
  std::map<int, PhysicsBox> boxes;
};

TEST_F(StaticTriggerGridTest, FindsWhatTheModelFindsWhereverTheBoxesLie) {
  // A board of cells around the origin, some at negative squares.
  for (int x = -3; x < 14; ++x) {
    for (int y = -2; y < 23; ++y) Insert(Cube(btScalar(x), btScalar(y)));
  }
  const StaticTriggerGrid::Region board = grid.DenseRegion();
  EXPECT_EQ(grid.OutlyingSquares(), 0u);
  // Boxes too far off to widen the dense squares, one too large to file, and
  // one beyond the grid's reach.
  const int far = Insert(Cube(30000.5f, -30000.25f));
  const int farther = Insert(Cube(-40000, 40000));
  Insert(Box({5, 5, 2}, {20, 0.5f, 0.5f}));
  Insert(Box({2e6f, 0, 2}, {0.5f, 0.5f, 0.5f}));
  EXPECT_GT(grid.OutlyingSquares(), 0u);

  struct QueryCase {
    const char* name;
    PhysicsBox box;
  };
  const QueryCase cases[] = {
      {"a cube on a cell", Cube(4, 4, 1.8f)},
      {"a cube between cells", Cube(4.5f, 4.25f, 1.8f)},
      {"a cube at negative squares", Cube(-2.5f, -1.5f, 1.8f)},
      {"a cube at the board's edge", Cube(13.6f, 22.9f, 2.2f)},
      {"a cube off the board", Cube(-20, -20)},
      {"a turned cube", Box({6.3f, 7.7f, 2}, {0.48f, 0.48f, 0.48f}, 0.4f)},
      {"the far cell", Cube(30000, -30000)},
      {"the farther cell's corner", Cube(-40000.9f, 39999.1f)},
      {"a cube above the board", Cube(4, 4, 10)},
      {"a slab over the board", Box({5, 10, 2}, {12, 15, 0.5f})},
      {"a slab over everything", Box({0, 0, 2}, {50000, 50000, 1})},
      {"beyond reach", Cube(2e6f, 0)},
  };
  for (const QueryCase& c : cases) ExpectSameAsModel(c.box, c.name);

  // The outlying cells move back next to the board and away again.
  Move(far, Cube(15, 3));
  Move(farther, Cube(-1e5f, 7));
  for (const QueryCase& c : cases) ExpectSameAsModel(c.box, std::string(c.name) + ", after moves");
  EXPECT_EQ(grid.DenseRegion().width, board.width);
  EXPECT_EQ(grid.DenseRegion().height, board.height);
}

TEST_F(StaticTriggerGridTest, RandomFilingMovingAndRemovingMatchesTheModel) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> near(-12.0f, 12.0f), size(0.05f, 2.5f), turn(-0.8f, 0.8f);
  std::uniform_int_distribution<int> action(0, 9);
  const auto someBox = [&] {
    btVector3 centre(near(random), near(random), near(random) / 6);
    if (action(random) == 0) centre *= 3000;  // now and then, far out
    const btScalar angle = action(random) < 3 ? turn(random) : 0;
    return Box(centre, {size(random), size(random), size(random)}, angle);
  };
  for (int i = 0; i < 60; ++i) Insert(someBox());
  for (int round = 0; round < 400; ++round) {
    const int pick = live.empty() ? -1 : live[std::size_t(random() % live.size())];
    switch (action(random)) {
      case 0:
      case 1:
        Insert(someBox());
        break;
      case 2:
        if (pick >= 0) Remove(pick);
        break;
      case 3:
      case 4:  // a cell rising or sinking within its squares
        if (pick >= 0) {
          PhysicsBox box = boxes[pick];
          box.pose.getOrigin().setZ(box.pose.getOrigin().z() + near(random) / 24);
          Move(pick, box);
        }
        break;
      case 5:
        if (pick >= 0) Move(pick, someBox());
        break;
      default:
        break;
    }
    ExpectSameAsModel(someBox(), "round " + std::to_string(round));
    if (HasFailure()) return;
  }
}

TEST_F(StaticTriggerGridTest, BoxesSharingSquaresKeepTheirOrderWhenOneLeavesOrMoves) {
  // Four cells around the corner of squares (0, 0): each covers it, and two
  // more boxes over it, past the few a square holds itself.
  const int a = Insert(Cube(0, 0)), b = Insert(Cube(1, 0)), c = Insert(Cube(0, 1)), d = Insert(Cube(1, 1));
  const int g = Insert(Cube(0.5f, 0.5f)), h = Insert(Cube(0.4f, 0.6f));
  const PhysicsBox query = Box({0.5f, 0.5f, 2}, {0.1f, 0.1f, 0.1f});
  EXPECT_EQ(Found(query), (std::vector<int>{a, b, c, d, g, h}));
  Remove(b);
  EXPECT_EQ(Found(query), (std::vector<int>{a, c, d, g, h}));
  Move(a, Cube(0, 0, 2.3f));  // rises, staying in its squares and its place in them
  EXPECT_EQ(Found(query), (std::vector<int>{a, c, d, g, h}));
  Move(c, Cube(5, 5));  // leaves
  Move(c, Cube(1, 0));  // and comes back last
  EXPECT_EQ(Found(query), (std::vector<int>{a, d, g, h, c}));
  const int e = Insert(Cube(0.2f, 0.2f));  // in the freed slot, filed last
  EXPECT_EQ(Found(query), (std::vector<int>{a, d, g, h, c, e}));
  Remove(h);
  EXPECT_EQ(Found(query), (std::vector<int>{a, d, g, c, e}));
  for (int id : {a, c, d, e, g}) Remove(id);
  EXPECT_TRUE(Found(query).empty());
  EXPECT_EQ(grid.Size(), 0u);
  // An empty grid starts afresh around the next box, wherever it is.
  const int f = Insert(Cube(-9000, 9000));
  EXPECT_EQ(Found(Cube(-9000, 9000)), (std::vector<int>{f}));
  EXPECT_EQ(grid.OutlyingSquares(), 0u);
}

TEST_F(StaticTriggerGridTest, QueryCountThatWrapsStillFindsEveryBox) {
  const int a = Insert(Cube(0, 0)), b = Insert(Cube(1, 0));
  Insert(Box({0, 0, 2}, {40, 40, 0.5f}));  // a large box, checked by every query
  const PhysicsBox query = Cube(0.5f, 0, 2);
  grid.SetQueryCount(0);
  const std::vector<int> first = Found(query);  // marks the boxes with query 1
  EXPECT_EQ(first.size(), 3u);
  grid.SetQueryCount(UINT32_MAX);  // the next query wraps round to 1
  EXPECT_EQ(Found(query), first);
  EXPECT_EQ(Found(query), first);
  EXPECT_EQ(Found(Cube(-0.2f, 0, 2)), (std::vector<int>{2, a}));
  EXPECT_EQ(Found(Cube(1.2f, 0, 2)), (std::vector<int>{2, b}));
}

}  // namespace

namespace {

// Shifting a box to a new centre files and finds it exactly as moving it there does.
TEST(StaticTriggerGridShiftTest, ShiftIsAMoveThatKeepsTheAxes) {
  StaticTriggerGrid moved, shifted;
  std::vector<std::unique_ptr<PhysicsColliderEntry>> a, b;
  const btScalar turn = 0.3f;
  for (int i = 0; i < 6; ++i) {
    a.push_back(std::make_unique<PhysicsColliderEntry>());
    b.push_back(std::make_unique<PhysicsColliderEntry>());
    a.back()->index = b.back()->index = std::size_t(i);
    const PhysicsBox box = Box({btScalar(i), btScalar(-i), 2}, {0.5f, 0.5f, 0.5f}, i % 2 ? turn : 0);
    moved.Insert(*a.back(), box);
    shifted.Insert(*b.back(), box);
  }
  // Heights only (up out of every query and back), then across squares and far off.
  const btVector3 steps[] = {{0, 0, 0.25f},       {0, 0, 3.5f},    {0, 0, 0.25f},  {0.3f, 0, 0},
                             {0, -2.5f, -0.25f}, {-40000, 0, 0}, {40003, 7, 1}};
  for (const btVector3& step : steps) {
    for (int i = 0; i < 6; ++i) {
      const btVector3 origin = btVector3(btScalar(i), btScalar(-i), 2) + step;
      moved.Move(*a[std::size_t(i)], Box(origin, {0.5f, 0.5f, 0.5f}, i % 2 ? turn : 0));
      shifted.Shift(*b[std::size_t(i)], origin);
    }
    for (int x = -3; x < 12; ++x) {
      const PhysicsBox query = Box({btScalar(x) + 0.5f, btScalar(2 - x), 2}, {0.7f, 3, 1});
      std::vector<PhysicsColliderEntry*> fromMoved, fromShifted;
      moved.FindTouching(query, fromMoved);
      shifted.FindTouching(query, fromShifted);
      ASSERT_EQ(fromMoved.size(), fromShifted.size());
      for (std::size_t k = 0; k < fromMoved.size(); ++k) EXPECT_EQ(fromMoved[k]->index, fromShifted[k]->index);
    }
  }
}

}  // namespace
